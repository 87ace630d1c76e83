// SPDX-License-Identifier: MIT
#include "kiosk/settings/file_errors.h"
#include "kiosk/settings/ui/settings_writer_dialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// shown stays false when no modal message box appeared during open().
struct SeenBox {
    bool shown = false;
    QString title;
    QString text;
    QMessageBox::StandardButtons buttons;
};

// Answers the next message box with `answer` once it is open, recording what it showed.
SeenBox answerNextBox(QMessageBox::StandardButton answer, const std::function<void()>& open) {
    SeenBox seen;
    QTimer poll;
    poll.setInterval(10);
    // exec blocks the caller, so this timer fires inside the modal loop that open() starts; it
    // records and answers the first active QMessageBox, then stops.
    QObject::connect(&poll, &QTimer::timeout, &poll, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        poll.stop();
        seen = {true, box->windowTitle(), box->text(), box->standardButtons()};
        // When the box lacks the requested button, reject ends it, and the code under test maps
        // that result.
        if (QAbstractButton* b = box->button(answer))
            b->click();
        else
            box->reject();
    });
    poll.start();
    open();
    // Stopping once open returns keeps the timer from answering a later box.
    poll.stop();
    return seen;
}

TEST(FileErrorDialog, ShowsTheTableAndMapsTheAnswer) {
    struct Case {
        int number;
        QMessageBox::StandardButton answer;
        QMessageBox::StandardButtons buttons;
        int result;
    };
    // 76 offers Yes/No, and Yes still ends without a dialog result; 61 offers Yes/No/Cancel; 71
    // offers only Ok, which maps to a retry.
    const Case cases[] = {
        {76, QMessageBox::Yes, QMessageBox::Yes | QMessageBox::No, settings::kEndNoDialog},
        {61, QMessageBox::Cancel, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
         settings::kEndOnCancel},
        {71, QMessageBox::Ok, QMessageBox::Ok, settings::kRetryStatement},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        int result = -1;
        const SeenBox seen =
            answerNextBox(c.answer, [&] { result = settings::FileErrorDialog(c.number); });
        ASSERT_TRUE(seen.shown);
        EXPECT_EQ(seen.title, u"ディスク エラー"_s);
        EXPECT_EQ(seen.text, settings::FileErrorPromptFor(c.number).text);
        EXPECT_EQ(seen.buttons, c.buttons);
        EXPECT_EQ(result, c.result);
    }
}

TEST(FileErrorDialog, NumbersWithoutATextShowNothing) {
    // No box may open here: there is no timer to answer one, so a shown box would block the test.
    EXPECT_EQ(settings::FileErrorDialog(53), settings::kEndNoDialog);
}

// Both answers see the same question text, and only Yes returns true.
TEST(MessageBoxWriterUi, OverwriteQuestionNamesTheFileAndOnlyYesAgrees) {
    settings::MessageBoxWriterUi ui;
    for (const auto answer : {QMessageBox::Yes, QMessageBox::No}) {
        bool agreed = false;
        const SeenBox seen =
            answerNextBox(answer, [&] { agreed = ui.confirmOverwrite(u"/srv/kiosk/本番.cfg"_s); });
        ASSERT_TRUE(seen.shown);
        EXPECT_EQ(seen.text, u"/srv/kiosk/本番.cfg を上書きしてよろしいですか？"_s);
        EXPECT_EQ(agreed, answer == QMessageBox::Yes);
    }
}

} // namespace
