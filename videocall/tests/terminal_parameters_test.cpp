// SPDX-License-Identifier: MIT
#include "videocall/terminal_parameters.h"

#include "platform/cp932.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

// ASSERT_TRUE in a void helper only returns from the helper, so a failed open leaves the test
// running with no file written.
void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// A missing or unreadable file reads as empty bytes.
QByteArray readBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(TerminalParameters, ReadTable) {
    struct Case {
        const char* name;
        std::optional<QByteArray> file; // nothing: no file at all
        TerminalParameters before;
        QString folder;
        std::int16_t limit;
    };
    const QString kept = u"/kept"_s;
    // The first line is the folder, taken verbatim; the second is the limit. A number outside 60
    // to 600 becomes 60. Text, an overflow such as 99999 or a missing line keeps the previous
    // limit. A missing or empty file keeps everything, and a fresh TerminalParameters ends at 60.
    // Leading spaces and a fraction are dropped ("  90.4 " gives 90), and the number ends at a
    // comma.
    const Case cases[] = {
        {"missing file, fresh values", std::nullopt, {}, QString(), 60},
        {"missing file keeps folder", std::nullopt, {kept, 300}, kept, 300},
        {"both lines", "/var/log/calls\r\n300\r\n", {}, u"/var/log/calls"_s, 300},
        {"600 stays", "/f\r\n600\r\n", {}, u"/f"_s, 600},
        {"60 stays", "/f\r\n60\r\n", {}, u"/f"_s, 60},
        {"30 becomes 60", "/f\r\n30\r\n", {}, u"/f"_s, 60},
        {"700 becomes 60", "/f\r\n700\r\n", {}, u"/f"_s, 60},
        {"not a number keeps the previous limit", "/f\r\nabc\r\n", {kept, 120}, u"/f"_s, 120},
        {"not a number, fresh", "/f\r\nabc\r\n", {}, u"/f"_s, 60},
        {"overflow keeps the previous limit", "/f\r\n99999\r\n", {kept, 90}, u"/f"_s, 90},
        {"missing second line", "/f\r\n", {kept, 200}, u"/f"_s, 200},
        {"empty file keeps everything", "", {kept, 200}, kept, 200},
        {"spaces and fraction", "/f\r\n  90.4 \r\n", {}, u"/f"_s, 90},
        {"LF only", "/f\n240\n", {}, u"/f"_s, 240},
        {"value ends at comma", "/f\r\n180,x\r\n", {}, u"/f"_s, 180},
        {"empty folder line", "\r\n300\r\n", {kept, 60}, QString(), 300},
        {"folder line kept whole", "  /with space/ \r\n300\r\n", {}, u"  /with space/ "_s, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new temporary folder, so a file from one case never reaches the next.
        QTemporaryDir dir;
        if (c.file)
            writeBytes(dir.filePath(u"Parameter.txt"_s), *c.file);
        TerminalParameters p = c.before;
        ReadTerminalParameters(dir.path(), p);
        EXPECT_EQ(p.TvLogFolder, c.folder);
        EXPECT_EQ(p.IdleLimit, c.limit);
    }
}

// The file is found whatever the letter case of its name and is decoded from code page 932.
// Writing then reuses the existing name rather than adding a Parameter.txt, and encodes with CRLF
// line ends.
TEST(TerminalParameters, FileIsFoundWhateverItsCaseAndReadAsCodePage932) {
    QTemporaryDir dir;
    writeBytes(dir.filePath(u"PARAMETER.TXT"_s), platform::toCp932(u"/記録/通話\r\n90\r\n"_s));
    TerminalParameters p;
    ReadTerminalParameters(dir.path(), p);
    EXPECT_EQ(p.TvLogFolder, u"/記録/通話"_s);
    EXPECT_EQ(p.IdleLimit, 90);

    p.IdleLimit = 450;
    ASSERT_TRUE(WriteTerminalParameters(dir.path(), p));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{u"PARAMETER.TXT"_s});
    EXPECT_EQ(readBytes(dir.filePath(u"PARAMETER.TXT"_s)),
              platform::toCp932(u"/記録/通話\r\n450\r\n"_s));
}

TEST(TerminalParameters, WriteCreatesTheFileAndReadsBack) {
    QTemporaryDir dir;
    ASSERT_TRUE(WriteTerminalParameters(dir.path(), {u"/var/log/calls"_s, 300}));
    EXPECT_EQ(readBytes(dir.filePath(u"Parameter.txt"_s)), QByteArray("/var/log/calls\r\n300\r\n"));
    // Starting from other values shows that both fields come from the file.
    TerminalParameters back{u"x"_s, 0};
    ReadTerminalParameters(dir.path(), back);
    EXPECT_EQ(back.TvLogFolder, u"/var/log/calls"_s);
    EXPECT_EQ(back.IdleLimit, 300);
}

TEST(TerminalParameters, FolderTheFileCannotHoldIsRefusedAndTheOldFileKept) {
    QTemporaryDir dir;
    writeBytes(dir.filePath(u"Parameter.txt"_s), "/old\r\n120\r\n");
    // A line break in the folder would split the file's lines, and the last folder has a character
    // the file's code page cannot hold. Each write is refused and the old bytes stay.
    for (const QString& folder : {u"/a\r\n700"_s, u"/a\nb"_s, u"/café"_s}) {
        SCOPED_TRACE(folder.toStdString());
        EXPECT_FALSE(WriteTerminalParameters(dir.path(), {folder, 300}));
        EXPECT_EQ(readBytes(dir.filePath(u"Parameter.txt"_s)), QByteArray("/old\r\n120\r\n"));
    }
    // Writing into a folder that does not exist fails.
    EXPECT_FALSE(WriteTerminalParameters(dir.filePath(u"missing"_s), {u"/a"_s, 300}));
}

} // namespace

// A relative folder line is resolved against the folder the file was read from.
TEST(TerminalParameters, RelativeFolderIsTheProgramFoldersOwn) {
    QTemporaryDir dir;
    writeBytes(dir.filePath(u"Parameter.txt"_s), "log\r\n60\r\n");
    TerminalParameters p;
    ReadTerminalParameters(dir.path(), p);
    EXPECT_EQ(p.TvLogFolder, dir.path() + u"/log"_s);
}
