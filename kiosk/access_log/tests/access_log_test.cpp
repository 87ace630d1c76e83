// SPDX-License-Identifier: MIT
// The access log's line, file name, folder, duplicate check and bytes on disk.
#include "kiosk/access_log/access_log.h"
#include "platform/cp932.h"
#include "tests/support/files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {
using test_support::readFile;
// Builds a date-time from its parts; the same value drives both the stamp and the daily file name.
QDateTime at(int y, int mo, int d, int h, int mi, int s) {
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s));
}
} // namespace

TEST(AccessLog, LineAndFileName) {
    EXPECT_EQ(access_log::Line(at(2004, 7, 15, 9, 5, 3), u"印刷開始"_s),
              u"2004/07/15,09:05:03,印刷開始"_s);
    // Commas inside the text are kept as written, with no quoting.
    EXPECT_EQ(access_log::Line(at(2026, 12, 31, 23, 59, 59), u"http://a/?x=1,2"_s),
              u"2026/12/31,23:59:59,http://a/?x=1,2"_s);
    EXPECT_EQ(access_log::Line(at(2026, 1, 2, 0, 0, 0), QString()), u"2026/01/02,00:00:00,"_s);
    EXPECT_EQ(access_log::FileName(QDate(2004, 7, 15)), u"KL040715.log"_s);
    // Year 2100 shows the modulo-100 wrap to "00".
    EXPECT_EQ(access_log::FileName(QDate(2100, 1, 9)), u"KL000109.log"_s);
}

TEST(AccessLog, FolderFromLogPathOrProgramFolder) {
    struct Case {
        const char* logPath;
        const char* folder;
    } cases[] = {
        {"/var/log/kiosk", "/var/log/kiosk/"},
        {"/var/log/kiosk/", "/var/log/kiosk/"},
        {"  /var/log/kiosk  ", "/var/log/kiosk/"},
        {"", "/opt/kiosk/"},
        {"   ", "/opt/kiosk/"},
    };
    // Each log path is checked against the expected folder. The program folder "/opt/kiosk" has no
    // trailing slash, so the blank and all-space cases also show the slash being added.
    for (const Case& c : cases)
        EXPECT_EQ(access_log::Folder(QString::fromUtf8(c.logPath), u"/opt/kiosk"_s),
                  QString::fromUtf8(c.folder))
            << c.logPath;
}

// The second identical call in the same second is dropped with no sound and no attempt. The same
// text one second later, and other text in that same second, are both written.
TEST(AccessLog, DuplicateWithinOneSecondIsDroppedWholly) {
    QTemporaryDir dir;
    access_log::Writer writer;
    const access_log::Writer::Settings on{true, dir.path(), dir.path()};
    const auto first = writer.write(on, u"http://a/"_s, at(2026, 3, 1, 10, 0, 0));
    EXPECT_TRUE(first.playSound && first.written && !first.duplicate);
    const auto again = writer.write(on, u"http://a/"_s, at(2026, 3, 1, 10, 0, 0));
    EXPECT_TRUE(again.duplicate);
    EXPECT_FALSE(again.playSound || again.attempted);
    const auto later = writer.write(on, u"http://a/"_s, at(2026, 3, 1, 10, 0, 1));
    EXPECT_TRUE(later.playSound && later.written);
    const auto other = writer.write(on, u"http://b/"_s, at(2026, 3, 1, 10, 0, 1));
    EXPECT_TRUE(other.written);
    // All three lines share one day's file, so reading the first path shows exactly the written
    // lines in order.
    EXPECT_EQ(platform::fromCp932(readFile(first.path)),
              u"2026/03/01,10:00:00,http://a/\r\n2026/03/01,10:00:01,http://a/\r\n"
              u"2026/03/01,10:00:01,http://b/\r\n"_s);
}

// Each of the three identical calls plays the sound and none is a duplicate, because the last line
// is never stored while logging is off; no file is created.
TEST(AccessLog, OffWritesNothingButEveryCallPlaysTheSound) {
    QTemporaryDir dir;
    access_log::Writer writer;
    const access_log::Writer::Settings off{false, dir.path(), dir.path()};
    for (int i = 0; i < 3; ++i) {
        const auto o = writer.write(off, u"http://a/"_s, at(2026, 3, 1, 10, 0, 0));
        EXPECT_TRUE(o.playSound) << i;
        EXPECT_FALSE(o.attempted || o.duplicate) << i;
    }
    EXPECT_TRUE(writer.lastLine().isEmpty());
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

// The log path is empty, so the program folder is used. The lines stamped 23:59:59 and 00:00:00
// land in files named for their own days.
TEST(AccessLog, MidnightStartsTheNextDaysFile) {
    QTemporaryDir dir;
    access_log::Writer writer;
    const access_log::Writer::Settings on{true, QString(), dir.path()};
    const auto before = writer.write(on, u"a"_s, at(2026, 12, 31, 23, 59, 59));
    const auto after = writer.write(on, u"b"_s, at(2027, 1, 1, 0, 0, 0));
    EXPECT_EQ(QFileInfo(before.path).fileName(), u"KL261231.log"_s);
    EXPECT_EQ(QFileInfo(after.path).fileName(), u"KL270101.log"_s);
    // Raw bytes are compared directly because these lines hold only ASCII.
    EXPECT_EQ(readFile(before.path), QByteArray("2026/12/31,23:59:59,a\r\n"));
    EXPECT_EQ(readFile(after.path), QByteArray("2027/01/01,00:00:00,b\r\n"));
}

// A file that already exists is extended, not replaced. The program folder is empty here, so only
// the log path decides the folder. The Japanese text is checked against its code page 932 bytes.
TEST(AccessLog, JapaneseTextInCodePage932AndAppendedToExistingFile) {
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(u"KL260301.log"_s);
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("earlier\r\n");
    }
    access_log::Writer writer;
    const auto o = writer.write({true, dir.path(), QString()}, u"印刷エラー        MSG= 用紙切れ"_s,
                                at(2026, 3, 1, 8, 0, 0));
    ASSERT_TRUE(o.written);
    EXPECT_EQ(readFile(path), QByteArray("earlier\r\n") +
                                  platform::toCp932(u"2026/03/01,08:00:00,印刷エラー        "
                                                    u"MSG= 用紙切れ\r\n"_s));
}

// The folder does not exist. The call is attempted and plays the sound but is not written, yet the
// line is still stored, so an identical call next is reported as a duplicate.
TEST(AccessLog, UnwritableFolderStillCountsForTheDuplicateCheck) {
    access_log::Writer writer;
    const access_log::Writer::Settings bad{true, u"/nonexistent/logs"_s, QString()};
    const auto o = writer.write(bad, u"x"_s, at(2026, 3, 1, 8, 0, 0));
    EXPECT_TRUE(o.attempted && o.playSound);
    EXPECT_FALSE(o.written);
    EXPECT_EQ(writer.lastLine(), u"2026/03/01,08:00:00,x"_s);
    EXPECT_TRUE(writer.write(bad, u"x"_s, at(2026, 3, 1, 8, 0, 0)).duplicate);
}
