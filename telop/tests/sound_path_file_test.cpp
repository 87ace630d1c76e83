// SPDX-License-Identifier: MIT
#include "telop/sound_path_file.h"

#include "platform/cp932.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Tests for reading and writing the sound path file WaveFilePath.txt in a program folder, using
// temporary folders. Reading uses only the first line, decoded from CP932, and resolves relative
// paths against the folder. It keeps the previous path when the file is empty or unreadable, and
// recreates a missing file with folder/Telop.wav. Writing stores the path as CP932 with CRLF and
// refuses paths that would not read back the same.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// An ASSERT failure here returns only from this helper; the calling test goes on and fails on its
// own checks.
void writeRaw(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

// A missing file yields the default folder/Telop.wav rather than the path passed in, and writes
// that default back as CP932 followed by CRLF.
TEST(SoundPathFile, MissingFileIsRecreatedWithTheDefault) {
    QTemporaryDir dir;
    const QString folder = dir.path();
    const QString expected = folder + u"/Telop.wav"_s;
    EXPECT_EQ(telop::ReadSoundPath(folder, u"/old.wav"_s), expected);
    EXPECT_EQ(readAll(folder + u"/WaveFilePath.txt"_s), platform::toCp932(expected) + "\r\n");
    // A folder given with a trailing separator yields the same path, not "//Telop.wav".
    QFile::remove(folder + u"/WaveFilePath.txt"_s);
    // The file was removed so that the default is built again, this time from a folder ending in a
    // separator.
    EXPECT_EQ(telop::ReadSoundPath(folder + u'/'), expected);
}

struct ReadCase {
    const char* name;
    QByteArray content;
    QString expected; // "<current>" when the previous path must stay
};

// CR, LF or CRLF all end the first line. An empty first line gives an empty path, while an empty
// file keeps the previous one.
TEST(SoundPathFile, ReadsTheFirstLineOnly) {
    const QString current = u"/previous.wav"_s;
    const ReadCase cases[] = {
        {"crlf", "/snd/a.wav\r\n/snd/b.wav\r\n", u"/snd/a.wav"_s},
        {"cr only", "/snd/a.wav\r/snd/b.wav", u"/snd/a.wav"_s},
        {"lf only", "/snd/a.wav\n/snd/b.wav", u"/snd/a.wav"_s},
        {"no line end", "/snd/a.wav", u"/snd/a.wav"_s},
        {"cp932 japanese", platform::toCp932(u"/音/お知らせ.wav"_s) + "\r\n",
         u"/音/お知らせ.wav"_s},
        {"empty first line", "\r\n/snd/b.wav\r\n", QString()},
        {"empty file", QByteArray(), current},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        writeRaw(dir.filePath(u"WaveFilePath.txt"_s), c.content);
        EXPECT_EQ(telop::ReadSoundPath(dir.path(), current), c.expected);
        // Reading never rewrites an existing file.
        EXPECT_EQ(readAll(dir.filePath(u"WaveFilePath.txt"_s)), c.content);
    }
}

// The file's name is matched without regard to letter case, and a write goes to the existing file
// under its own name.
TEST(SoundPathFile, FileIsFoundWhateverTheLetterCase) {
    QTemporaryDir dir;
    writeRaw(dir.filePath(u"wavefilepath.TXT"_s), "/x.wav\r\n");
    EXPECT_EQ(telop::ReadSoundPath(dir.path()), u"/x.wav"_s);
    // Writing replaces that file rather than adding a second one beside it.
    EXPECT_TRUE(telop::WriteSoundPath(dir.path(), u"/y.wav"_s));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{u"wavefilepath.TXT"_s});
    EXPECT_EQ(telop::ReadSoundPath(dir.path()), u"/y.wav"_s);
}

// A folder in place of the file cannot be read, so the path passed in is kept.
TEST(SoundPathFile, UnreadableEntryKeepsThePreviousPath) {
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(u"WaveFilePath.txt"_s));
    EXPECT_EQ(telop::ReadSoundPath(dir.path(), u"/keep.wav"_s), u"/keep.wav"_s);
}

TEST(SoundPathFile, WriteThenReadRoundTrips) {
    QTemporaryDir dir;
    const QString path = u"/home/kiosk/サウンド/チャイム.wav"_s;
    ASSERT_TRUE(telop::WriteSoundPath(dir.path(), path));
    EXPECT_EQ(readAll(dir.filePath(u"WaveFilePath.txt"_s)), platform::toCp932(path) + "\r\n");
    EXPECT_EQ(telop::ReadSoundPath(dir.path()), path);
}

// Paths holding line breaks or é are refused, and the file keeps the last good path.
TEST(SoundPathFile, PathsThatWouldBeCorruptedAreRefused) {
    QTemporaryDir dir;
    ASSERT_TRUE(telop::WriteSoundPath(dir.path(), u"/good.wav"_s));
    for (const QString& bad : {u"/a.wav\r\n/b.wav"_s, u"/a\n.wav"_s, u"/café/é.wav"_s}) {
        SCOPED_TRACE(bad.toStdString());
        EXPECT_FALSE(telop::WriteSoundPath(dir.path(), bad));
        EXPECT_EQ(telop::ReadSoundPath(dir.path()), u"/good.wav"_s);
    }
}

// A missing folder makes writing fail, yet reading still returns the default path.
TEST(SoundPathFile, UnwritableFolderReportsFailure) {
    EXPECT_FALSE(telop::WriteSoundPath(u"/nonexistent-folder-for-telop-test"_s, u"/x.wav"_s));
    // Reading there still yields the default, so a telop can start.
    EXPECT_EQ(telop::ReadSoundPath(u"/nonexistent-folder-for-telop-test"_s),
              u"/nonexistent-folder-for-telop-test/Telop.wav"_s);
}

// A relative first line is resolved against the folder being read.
TEST(SoundPathFile, RelativePathNamesAFileOfTheProgramFolder) {
    QTemporaryDir dir;
    writeRaw(dir.filePath(u"WaveFilePath.txt"_s), "sound/chime.wav\r\n");
    EXPECT_EQ(telop::ReadSoundPath(dir.path()), dir.path() + u"/sound/chime.wav"_s);
}
