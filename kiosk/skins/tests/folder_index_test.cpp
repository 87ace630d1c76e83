// SPDX-License-Identifier: MIT
#include "kiosk/skins/folder_index.h"
#include "kiosk/skins/tests/skin_fixture.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using skins::FolderIndex;

// The index returns the path as spelled on disk, so the mixed-case and the exact request both give
// the upper-case file, and a name with no file gives an empty text.
TEST(FolderIndex, FindsNamesRegardlessOfLetterCase) {
    QTemporaryDir dir;
    skin_fixture::writeText(dir.filePath(QStringLiteral("BTNENB01.BMP")), "x");
    const FolderIndex index(dir.path());

    const QString onDisk = dir.filePath(QStringLiteral("BTNENB01.BMP"));
    EXPECT_EQ(index.find(QStringLiteral("btnEnb01.bmp")), onDisk);
    EXPECT_EQ(index.find(QStringLiteral("BTNENB01.BMP")), onDisk);
    EXPECT_EQ(index.find(QStringLiteral("btnEnb02.bmp")), QString());
}

// An exact spelling is preferred over a case-only match; for an all-capitals request, which
// matches neither exactly, the test expects "Loading01.bmp".
TEST(FolderIndex, ExactSpellingWinsOverOtherCases) {
    QTemporaryDir dir;
    skin_fixture::writeText(dir.filePath(QStringLiteral("Loading01.bmp")), "a");
    skin_fixture::writeText(dir.filePath(QStringLiteral("loading01.bmp")), "b");
    const FolderIndex index(dir.path());

    EXPECT_EQ(index.find(QStringLiteral("loading01.bmp")),
              dir.filePath(QStringLiteral("loading01.bmp")));
    EXPECT_EQ(index.find(QStringLiteral("Loading01.bmp")),
              dir.filePath(QStringLiteral("Loading01.bmp")));
    // Neither spelling given: the choice is stable, not whatever readdir listed first.
    EXPECT_EQ(index.find(QStringLiteral("LOADING01.BMP")),
              dir.filePath(QStringLiteral("Loading01.bmp")));
}

// Letter case is ignored in the folder path as well: "mainbtn" and "MAINBTN/" with a trailing
// slash both reach the folder created as "MainBtn", and the result uses the on-disk spelling of
// folder and file.
TEST(FolderIndex, FolderNameItselfIsMatchedRegardlessOfCase) {
    QTemporaryDir dir;
    QDir(dir.path()).mkdir(QStringLiteral("MainBtn"));
    skin_fixture::writeText(dir.filePath(QStringLiteral("MainBtn/btnOn01.bmp")), "x");

    const FolderIndex index(dir.filePath(QStringLiteral("mainbtn")));
    EXPECT_EQ(index.find(QStringLiteral("BtnOn01.bmp")),
              dir.filePath(QStringLiteral("MainBtn/btnOn01.bmp")));
    const FolderIndex trailing(dir.filePath(QStringLiteral("MAINBTN/")));
    EXPECT_EQ(trailing.find(QStringLiteral("btnon01.BMP")),
              dir.filePath(QStringLiteral("MainBtn/btnOn01.bmp")));
}

// Each kind of unusable folder path gives an index that finds nothing, not an error.
TEST(FolderIndex, EmptyMissingOrFileFoldersGiveNothing) {
    QTemporaryDir dir;
    skin_fixture::writeText(dir.filePath(QStringLiteral("plain.bmp")), "x");
    QDir(dir.path()).mkdir(QStringLiteral("sub.bmp"));

    // An empty path must not fall back to the working directory.
    const QString previous = QDir::currentPath();
    // The working folder is moved to the one holding plain.bmp, so a lookup that fell back to it
    // would find the file; EXPECT keeps going after a failure, so the restore below always runs.
    QDir::setCurrent(dir.path());
    EXPECT_EQ(FolderIndex(QString()).find(QStringLiteral("plain.bmp")), QString());
    // A path of only spaces is treated like an empty one.
    EXPECT_EQ(FolderIndex(QStringLiteral("  ")).find(QStringLiteral("plain.bmp")), QString());
    QDir::setCurrent(previous);
    EXPECT_EQ(FolderIndex(dir.filePath(QStringLiteral("nowhere"))).find(QStringLiteral("x")),
              QString());
    // A path that names a regular file, not a folder, also gives an empty index.
    EXPECT_EQ(FolderIndex(dir.filePath(QStringLiteral("plain.bmp"))).find(QStringLiteral("x")),
              QString());
    // Folders are not pictures.
    EXPECT_EQ(FolderIndex(dir.path()).find(QStringLiteral("sub.bmp")), QString());
}
