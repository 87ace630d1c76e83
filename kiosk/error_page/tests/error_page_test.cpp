// SPDX-License-Identifier: MIT
// The notice page for unreachable addresses: its lines, the escaped address, the time
// stamp, the bytes on disk and the address it is shown under.
#include "kiosk/error_page/error_page.h"
#include "platform/cp932.h"
#include "tests/support/files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {
// One fixed moment shared by the tests; its month, day, hour, minute and second are below ten,
// which shows the zero padding.
const QDateTime when(QDate(2004, 7, 5), QTime(9, 5, 3));

using test_support::readFile;
} // namespace

// Checks the count and the entries at fixed indexes: 27 holds the address, 41 the unclosed comment
// opener and 42 the time stamp. No entry may carry its own line end, since Write adds them.
TEST(ErrorPage, FortyNineLinesWithAddressAndTimeStampInPlace) {
    const QStringList lines = error_page::Lines(u"http://example.com/a"_s, when);
    ASSERT_EQ(lines.size(), 49);
    EXPECT_EQ(lines[0], u"<html>"_s);
    EXPECT_EQ(lines[2], u"<meta http-equiv=\"; content - language; \" content=\"ja\">"_s);
    EXPECT_EQ(lines[5], u"<title>PellaroＷｅｂよりお知らせ</title>"_s);
    EXPECT_EQ(lines[14], u"        <p>　</td>"_s);
    EXPECT_EQ(
        lines[25],
        u"<p align=\"center\"><font size=\"4\">以下のＵＲＬにアクセスできませんでした。</font></p>"_s);
    EXPECT_EQ(lines[27], u"<p align=\"center\"><font size=\"5\">http://example.com/a</font></p>"_s);
    EXPECT_EQ(lines[41],
              u"<p align=\"right\"><font size=\"1\"><!--webbot bot=\"Timestamp\" startspan"_s);
    EXPECT_EQ(
        lines[42],
        u"<p align=\"right\"><font size=\"1\">2004年07月05日 09時05分03秒　PellaroＷｅｂ</font></p>"_s);
    EXPECT_EQ(lines[48], u"</html>"_s);
    for (const QString& line : lines)
        EXPECT_FALSE(line.contains(u'\r') || line.contains(u'\n')) << line.toStdString();
}

// The cases cover single-digit padding, the last second of a year and midnight.
TEST(ErrorPage, TimeStampPattern) {
    struct Case {
        QDateTime at;
        const char* text;
    } cases[] = {
        {when, "2004年07月05日 09時05分03秒"},
        {QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59)), "2026年12月31日 23時59分59秒"},
        {QDateTime(QDate(2000, 1, 1), QTime(0, 0, 0)), "2000年01月01日 00時00分00秒"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(error_page::TimeStamp(c.at), QString::fromUtf8(c.text));
}

// Each address is checked at index 27. An existing entity is escaped again, quotes become &quot;,
// non-ASCII passes unchanged, and an empty address leaves an empty font element.
TEST(ErrorPage, AddressCannotBecomeMarkup) {
    struct Case {
        const char* address;
        const char* line28;
    } cases[] = {
        {"http://a/?q=<script>alert(1)</script>",
         "http://a/?q=&lt;script&gt;alert(1)&lt;/script&gt;"},
        {"http://a/?x=1&y=2", "http://a/?x=1&amp;y=2"},
        {"http://a/\"onmouseover=\"x", "http://a/&quot;onmouseover=&quot;x"},
        {"http://a/&amp;", "http://a/&amp;amp;"},
        {"http://例え.jp/ページ", "http://例え.jp/ページ"},
        {"", ""},
    };
    for (const Case& c : cases) {
        const QStringList lines = error_page::Lines(QString::fromUtf8(c.address), when);
        EXPECT_EQ(lines[27], u"<p align=\"center\"><font size=\"5\">"_s +
                                 QString::fromUtf8(c.line28) + u"</font></p>"_s)
            << c.address;
    }
}

// The second Write replaces the first, so only the second address remains. The bytes must form
// valid code page 932, and the Japanese sentence must appear in its encoded form.
TEST(ErrorPage, WrittenInCodePage932WithCrLfAndRewrittenEachTime) {
    QTemporaryDir dir;
    ASSERT_TRUE(error_page::Write(dir.path(), u"http://first/"_s, when));
    ASSERT_TRUE(error_page::Write(dir.path(), u"http://second/ページ"_s, when));
    const QByteArray bytes = readFile(QDir(dir.path()).filePath(u"err_Page.htm"_s));
    EXPECT_TRUE(platform::isValidCp932(bytes));
    EXPECT_EQ(bytes.count("\r\n"), 49);
    // The count of LF equals the count of CR LF, so no line ends with a bare LF.
    EXPECT_EQ(bytes.count('\n'), 49);
    EXPECT_TRUE(bytes.endsWith("</html>\r\n"));
    EXPECT_TRUE(bytes.contains(platform::toCp932(u"以下のＵＲＬにアクセスできませんでした。"_s)));
    const QString text = platform::fromCp932(bytes);
    EXPECT_TRUE(text.contains(u"http://second/ページ"_s));
    EXPECT_FALSE(text.contains(u"http://first/"_s));
}

// Two ways to fail: a folder that does not exist, and a directory standing where the file must go.
TEST(ErrorPage, UnwritableFolderReportsFailure) {
    EXPECT_FALSE(error_page::Write(u"/nonexistent/folder"_s, u"http://a/"_s, when));
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(u"err_Page.htm"_s)); // a folder where the file goes
    EXPECT_FALSE(error_page::Write(dir.path(), u"http://a/"_s, when));
}

// Covers an absolute path, a trailing slash with a space kept unencoded, and a drive-letter path
// with a backslash.
TEST(ErrorPage, AddressKeepsSpacesAndUsesSlashes) {
    EXPECT_EQ(error_page::Address(u"/opt/kiosk"_s), u"file:///opt/kiosk/err_Page.htm"_s);
    EXPECT_EQ(error_page::Address(u"/opt/my kiosk/"_s), u"file:///opt/my kiosk/err_Page.htm"_s);
    EXPECT_EQ(error_page::Address(u"C:\\Kiosk"_s), u"file:///C:/Kiosk/err_Page.htm"_s);
}
