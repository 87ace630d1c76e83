// SPDX-License-Identifier: MIT
#include "videocall/protocol/call_log.h"

#include "platform/cp932.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace calllog;

namespace {

// A fixed start time keeps the expected date fields and the month in the file name predictable.
const QDateTime Start(QDate(2026, 12, 13), QTime(14, 5, 9));

// A file that cannot be opened reads as empty, so a missing log and an empty log compare alike.
QByteArray readBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(CallLog, LineFields) {
    // The fields are: own address, peer address, start, end, duration in seconds (125 = 2 min 5 s)
    // and the reason, whose half-width space is removed.
    CallRecord r{u"127.0.0.1"_s, u"10.0.0.5"_s, Start, Start.addSecs(125)};
    EXPECT_EQ(CallLogLine(r, u"相手側 無応答"_s),
              u"127.0.0.1,10.0.0.5,2026/12/13 14:05:09,2026/12/13 14:07:14,125,相手側無応答"_s);
    // A null end gives an empty end field and a duration of 0.
    r.end = {};
    EXPECT_EQ(CallLogLine(r, u"相手先通話中"_s),
              u"127.0.0.1,10.0.0.5,2026/12/13 14:05:09,,0,相手先通話中"_s);
    EXPECT_EQ(CallLogLine(CallRecord{u"a"_s, u"b"_s, {}, {}}, QString()), u"a,b,,,0,"_s);
}

// Spaces, full-width spaces, CR and LF are removed and a comma becomes an ideographic comma, so
// the reason cannot break the six-field CSV line.
TEST(CallLog, ReasonCleaning) {
    EXPECT_EQ(CleanReason(u"只今\u3000休憩中"_s), u"只今休憩中"_s);
    EXPECT_EQ(CleanReason(u"a b\r\nc"_s), u"abc"_s);
    EXPECT_EQ(CleanReason(u"a\nb\rc"_s), u"abc"_s);
    EXPECT_EQ(CleanReason(u"a,b"_s), u"a\u3001b"_s);
}

// The name is TVlog plus the year and month; a trailing slash is not doubled, and an empty folder
// gives a name at the root.
TEST(CallLog, PathAndFolder) {
    EXPECT_EQ(CallLogPath(u"/var/log/calls/"_s, QDate(2026, 1, 31)),
              u"/var/log/calls/TVlog202601.csv"_s);
    EXPECT_EQ(CallLogPath(u"/var/log/calls"_s, QDate(2026, 12, 1)),
              u"/var/log/calls/TVlog202612.csv"_s);
    EXPECT_EQ(CallLogPath(QString(), QDate(2026, 12, 1)), u"/TVlog202612.csv"_s);
}

TEST(CallLog, AppendsCp932LinesAndKeepsTheTrimmedFolder) {
    QTemporaryDir dir;
    QString folder = dir.path() + u'/';
    const CallRecord r{u"127.0.0.1"_s, u"127.0.0.2"_s, Start, {}};
    // The month of the file is the month of writing, not of the call.
    const QDateTime now(QDate(2027, 1, 1), QTime(0, 0, 1));
    ASSERT_EQ(WriteCallLog(folder, r, u"会議中"_s, now, {}), WriteResult::Written);
    // The folder is passed by reference and comes back without its trailing slash.
    EXPECT_EQ(folder, dir.path());
    ASSERT_EQ(WriteCallLog(folder, r, u"会議中"_s, now, {}), WriteResult::Written);
    const QByteArray line = platform::toCp932(CallLogLine(r, u"会議中"_s)) + "\r\n";
    // Both writes append, each line as CP932 bytes with CRLF, to the file for January 2027, the
    // month of writing.
    EXPECT_EQ(readBytes(dir.filePath(u"TVlog202701.csv"_s)), line + line);
}

TEST(CallLog, MissingFolderAbandonsTheLine) {
    QTemporaryDir dir;
    QString folder = dir.filePath(u"nowhere"_s);
    int waits = 0;
    // A folder that does not exist ends the write without calling the wait callback even once.
    EXPECT_EQ(WriteCallLog(folder, {}, {}, Start, [&](int) { ++waits; }), WriteResult::Abandoned);
    EXPECT_EQ(waits, 0);
}

// A lock held by another writer: the line waits, letting events run, and is written once
// the lock goes; a lock that stays gives the line up after the bound.
TEST(CallLog, LockedFileIsRetriedThenWrittenOnce) {
    QTemporaryDir dir;
    QString folder = dir.path();
    const QString path = CallLogPath(folder, Start.date());
    // A second descriptor holding an exclusive flock on the log file makes the writer's lock
    // attempt fail until that descriptor is closed.
    const int holder = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(::flock(holder, LOCK_EX), 0);
    int waits = 0;
    const auto wait = [&](int) {
        // Closing on the third wait releases the lock, so exactly three waits happen and the line
        // is written once.
        if (++waits == 3)
            ::close(holder);
    };
    EXPECT_EQ(WriteCallLog(folder, CallRecord{u"a"_s, u"b"_s, {}, {}}, u"r"_s, Start, wait),
              WriteResult::Written);
    EXPECT_EQ(waits, 3);
    EXPECT_EQ(readBytes(path), QByteArray("a,b,,,0,r\r\n"));
}

TEST(CallLog, LockHeldForeverGivesUpAfterTheBound) {
    QTemporaryDir dir;
    QString folder = dir.path();
    const QString path = CallLogPath(folder, Start.date());
    const int holder = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT, 0644);
    ASSERT_EQ(::flock(holder, LOCK_EX), 0);
    int waits = 0;
    // With the bound {100, 1000} the wait callback is called ten times, the lock never comes free,
    // and the result is GaveUp with nothing written.
    EXPECT_EQ(WriteCallLog(folder, {}, {}, Start, [&](int) { ++waits; }, {100, 1000}),
              WriteResult::GaveUp);
    EXPECT_EQ(waits, 10);
    ::close(holder);
    EXPECT_EQ(readBytes(path), QByteArray());
}

TEST(CallLog, PermissionRefusalCountsAsLocked) {
    // Root is not stopped by file permissions, so the refusal cannot be provoked.
    if (geteuid() == 0)
        GTEST_SKIP() << "root is never refused";
    QTemporaryDir dir;
    QString folder = dir.path();
    const QString path = CallLogPath(folder, Start.date());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // An owner-read-only file makes opening for writing fail, and the writer retries as if the
    // file were locked until write permission returns on the second wait.
    f.setPermissions(QFile::ReadOwner);
    int waits = 0;
    const auto wait = [&](int) {
        if (++waits == 2)
            f.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    };
    EXPECT_EQ(WriteCallLog(folder, {}, {}, Start, wait), WriteResult::Written);
    EXPECT_EQ(waits, 2);
}

} // namespace
