// SPDX-License-Identifier: MIT
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

namespace {

// The folder is the compile-time macro LUMIKIO_PAGES_DIR, read as UTF-8, so the test looks at
// pages in place rather than at a copy.
QString pagesFolder() {
    return QString::fromUtf8(LUMIKIO_PAGES_DIR);
}

QString readPage(const QString& name) {
    QFile file(QDir(pagesFolder()).filePath(name));
    // A page that cannot be opened reads as an empty string, which the test below turns into a
    // hard failure through ASSERT_FALSE(page.isEmpty()).
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QStringList hrefs(const QString& page) {
    QStringList found;
    // Captures the value between the double quotes of every href="..." attribute; single-quoted or
    // unquoted attributes are not found. It is static so the pattern is built once.
    static const QRegularExpression href(QStringLiteral(R"re(href="([^"]*)")re"));
    for (auto it = href.globalMatch(page); it.hasNext();)
        found << it.next().captured(1);
    return found;
}

} // namespace

TEST(ProgramFolderPages, EveryPageDeclaresItsEncodingAndLocalLinksResolve) {
    // setup.exe is meant to be missing: it demonstrates the blocked-content screen.
    const QSet<QString> intendedMissing = {QStringLiteral("setup.exe")};
    for (const char* name : {"blank.htm", "sample.htm", "page2.htm", "help.htm"}) {
        // Adds the page name to every failure reported inside this iteration.
        SCOPED_TRACE(name);
        const QString page = readPage(QString::fromLatin1(name));
        ASSERT_FALSE(page.isEmpty());
        EXPECT_TRUE(page.contains(QStringLiteral(R"(<meta charset="UTF-8">)")));
        for (const QString& link : hrefs(page)) {
            // Links with a colon (schemes such as "EVENT:GOHOME" or "http:") and in-page anchors
            // such as "#top" are not files and are skipped. A link such as "page2.htm" must exist
            // as a file in the pages folder.
            if (link.contains(u':') || link.startsWith(u'#') || intendedMissing.contains(link))
                continue;
            // The link is resolved against the pages folder, not against the working directory.
            EXPECT_TRUE(QFile::exists(QDir(pagesFolder()).filePath(link))) << link.toStdString();
        }
    }
}

TEST(ProgramFolderPages, StartPageExercisesTheKiosksRules) {
    const QString page = readPage(QStringLiteral("sample.htm"));
    const QStringList links = hrefs(page);
    // QStringList::contains compares whole entries, so each command must be an exact href value:
    // "EVENT:GOHOME" inside a longer href does not count.
    for (const char* command :
         {"EVENT:MENULEFT", "EVENT:MENURIGHT", "EVENT:MENUOFF", "EVENT:GOHOME", "EVENT:GOHELP"})
        EXPECT_TRUE(links.contains(QString::fromLatin1(command))) << command;
    EXPECT_TRUE(links.contains(QStringLiteral("http://127.0.0.1:59999/")));
    // These are plain substring checks on the page text, so the markup must be written exactly as
    // shown, including the quotes.
    EXPECT_TRUE(page.contains(QStringLiteral(R"(target="_blank")")));
    EXPECT_TRUE(page.contains(QStringLiteral("window.open(")));
    EXPECT_TRUE(page.contains(QStringLiteral(R"(type="text")")));
    EXPECT_TRUE(page.contains(QStringLiteral("<textarea")));
    const QString second = readPage(QStringLiteral("page2.htm"));
    // The back and close scripts live on the second page and are checked with the exact spelling,
    // with no spaces.
    EXPECT_TRUE(second.contains(QStringLiteral("history.back();return false;")));
    EXPECT_TRUE(second.contains(QStringLiteral("window.close()")));
}
