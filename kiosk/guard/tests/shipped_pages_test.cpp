// SPDX-License-Identifier: MIT
// The pages shipped in the program folder are seen by visitors: none of them may offer a
// session command that ends the kiosk or the session (closing, powering off, restarting,
// logging off). Staff use the maintenance buttons or their own pages. A call link to the
// operator station is what the sample page is for.
#include "kiosk/guard/page_command.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

TEST(ShippedPages, OfferVisitorsNoSessionCommand) {
    const QDir pages(QStringLiteral(SHIPPED_PAGES));
    const QStringList names = pages.entryList({QStringLiteral("*.htm")}, QDir::Files);
    ASSERT_FALSE(names.isEmpty());
    static const QRegularExpression address(QStringLiteral(R"(["'](event:[^"']*)["'])"),
                                            QRegularExpression::CaseInsensitiveOption);
    for (const QString& name : names) {
        QFile file(pages.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        const QString html = QString::fromUtf8(file.readAll());
        for (auto it = address.globalMatch(html); it.hasNext();) {
            const QString url = it.next().captured(1);
            const auto command = guard::ParsePageCommand(url);
            ASSERT_TRUE(command) << url.toStdString();
            if (command->command == guard::PageCommand::Call)
                continue;
            EXPECT_FALSE(guard::IsSessionCommand(command->command))
                << name.toStdString() << ": " << url.toStdString();
        }
    }
}
