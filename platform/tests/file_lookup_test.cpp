// SPDX-License-Identifier: MIT
#include "platform/file_lookup.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Creates an empty file; a failed ASSERT here ends only this helper, not the test.
void touch(const QString& path) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}
} // namespace

TEST(FileLookup, FindsFilesAndFoldersRegardlessOfCase) {
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Skin")));
    touch(dir.filePath(QStringLiteral("Skin/btnEnb01.bmp")));
    touch(dir.filePath(QStringLiteral("cfgPath.dat")));

    // A lower-case query resolves to the name as it is spelled on disk.
    EXPECT_EQ(platform::resolvePathCase(dir.filePath(QStringLiteral("cfgpath.dat"))),
              dir.filePath(QStringLiteral("cfgPath.dat")));
    // Every part of the path is matched without regard to case, the folder as well as the file.
    EXPECT_EQ(platform::resolvePathCase(dir.filePath(QStringLiteral("SKIN/BTNENB01.BMP"))),
              dir.filePath(QStringLiteral("Skin/btnEnb01.bmp")));
    // fileExistsAnyCase applies the same matching to answer yes or no.
    EXPECT_TRUE(platform::fileExistsAnyCase(dir.filePath(QStringLiteral("skin/BtnEnb01.bmp"))));
}

TEST(FileLookup, MissingNamesAndFoldersAreNotFiles) {
    QTemporaryDir dir;
    touch(dir.filePath(QStringLiteral("a.txt")));
    const QString missing = dir.filePath(QStringLiteral("nope/a.txt"));
    // When a part does not exist, the path comes back unchanged.
    EXPECT_EQ(platform::resolvePathCase(missing), missing);
    EXPECT_FALSE(platform::fileExistsAnyCase(missing));
    EXPECT_FALSE(platform::fileExistsAnyCase(QString()));
    EXPECT_FALSE(platform::fileExistsAnyCase(dir.path())); // a folder is not a file
}

TEST(FileLookup, RelativePathsResolveInTheGivenFolder) {
    const struct {
        const char* path;
        const char* expected;
    } cases[] = {
        {"", ""},
        {"/var/log/kiosk", "/var/log/kiosk"},
        {"log", "/opt/kiosk/log"},
        {"skin/main/", "/opt/kiosk/skin/main"},
        {"./html/../html/a.htm", "/opt/kiosk/html/a.htm"},
    };
    // Absolute paths stay, relative ones join the folder, a trailing slash is dropped, dot
    // segments are collapsed, and an empty path stays empty.
    for (const auto& c : cases)
        EXPECT_EQ(
            platform::resolveInFolder(QStringLiteral("/opt/kiosk"), QString::fromUtf8(c.path)),
            QString::fromUtf8(c.expected))
            << c.path;
}
