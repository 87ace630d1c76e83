// SPDX-License-Identifier: MIT
#include "kiosk/skins/builtin_pictures.h"
#include "kiosk/skins/skin_loaders.h"
#include "kiosk/skins/tests/skin_fixture.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using skin_fixture::writeBmp;

namespace {
// The full path of `name`, read as UTF-8, inside the temporary folder.
QString at(const QTemporaryDir& dir, const char* name) {
    return dir.filePath(QString::fromUtf8(name));
}
} // namespace

// PictureList positions start at 1: a fresh SkinLists holds one 150 x 80 picture at position 1 of
// ilLogoErr and nothing else.
TEST(Logo, ListsStartEmptyButForTheReplacementLogo) {
    SkinLists lists;
    ASSERT_EQ(lists.ilLogoErr.count(), 1);
    EXPECT_EQ(lists.ilLogoErr.at(1).size(), QSize(150, 80));
    EXPECT_EQ(lists.ilLogo.count(), 0);
    EXPECT_TRUE(lists.logo.isNull());
}

// Each case uses fresh settings and lists; a logo is told apart only by its size, which says which
// file was read.
TEST(Logo, LogoFileOfEveryKindIsLoaded) {
    QTemporaryDir dir;
    writeBmp(at(dir, "Logo.BMP"), 12, 8);
    skin_fixture::writeJpeg(at(dir, "logo.jpg"), 20, 10);
    // writeGif writes a 1 x 1 picture, hence the size expected for "LOGO.GIF".
    skin_fixture::writeGif(at(dir, "logo.gif"));
    // JPEG content under a .bmp name, so a loader that chose the decoder by extension would fail
    // on it.
    skin_fixture::writeJpeg(at(dir, "jpeg-named.bmp"), 6, 5);

    const struct {
        const char* path;
        QSize size;
    } cases[] = {
        {"Logo.BMP", {12, 8}},      {"logo.bmp", {12, 8}}, // letter case ignored
        {"logo.jpg", {20, 10}},     {"LOGO.GIF", {1, 1}},
        {"jpeg-named.bmp", {6, 5}}, // the content decides, as on the original platform
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        KioskSettings settings;
        settings.SkinPaths[skin_path::LogoFile] = at(dir, c.path);
        SkinLists lists;
        skins::LoadLogoPicture(lists, settings);
        EXPECT_EQ(lists.logo.size(), c.size);
        // A loaded logo leaves the stored path exactly as given, even when its letter case differs
        // from the file on disk.
        EXPECT_EQ(settings.SkinPaths[skin_path::LogoFile], at(dir, c.path));
    }
}

// Three unloadable kinds: no file, a file starting like a BMP that is no picture, and a folder
// named like a picture; each gives the ilLogoErr picture and clears the stored path.
TEST(Logo, UnloadableLogoShowsTheReplacementAndIsForgotten) {
    QTemporaryDir dir;
    skin_fixture::writeText(at(dir, "broken.bmp"), "BM not really");
    QDir(dir.path()).mkdir(QStringLiteral("folder.bmp"));
    for (const char* name : {"missing.bmp", "broken.bmp", "folder.bmp"}) {
        SCOPED_TRACE(name);
        KioskSettings settings;
        settings.SkinPaths[skin_path::LogoFile] = at(dir, name);
        SkinLists lists;
        skins::LoadLogoPicture(lists, settings);
        EXPECT_EQ(lists.logo, lists.ilLogoErr.at(1));
        EXPECT_EQ(settings.SkinPaths[skin_path::LogoFile], QString());
    }
}

TEST(Logo, EmptyLogoPathGivesAnEmptyPicture) {
    KioskSettings settings;
    SkinLists lists;
    // Presetting a picture shows that an empty path clears the logo instead of leaving the earlier
    // one.
    lists.logo = skins::ReplacementLogo();
    skins::LoadLogoPicture(lists, settings);
    EXPECT_TRUE(lists.logo.isNull());
}

TEST(LoadingFrames, FirstExtensionFoundPerNumberAppendedInOrder) {
    QTemporaryDir dir;
    writeBmp(at(dir, "logo.bmp"), 30, 30);
    skin_fixture::writeGif(at(dir, "loading01.gif"));
    writeBmp(at(dir, "Loading02.BMP"), 2, 2);
    skin_fixture::writeJpeg(at(dir, "loading02.jpg"), 22, 22); // the .bmp wins
    skin_fixture::writeJpeg(at(dir, "loading05.jpg"), 5, 5);
    writeBmp(at(dir, "loading40.bmp"), 40, 40);
    writeBmp(at(dir, "loading41.bmp"), 41, 41); // past the last number
    writeBmp(at(dir, "loading07.png"), 7, 7);   // not one of the three kinds

    KioskSettings settings;
    settings.SkinPaths[skin_path::LogoFile] = at(dir, "logo.bmp");
    settings.SkinPaths[skin_path::LogoAC] = dir.path();
    SkinLists lists;
    skins::LoadLoadingFrames(lists, settings);

    // Position 1 holds the 30 x 30 logo, then one frame per number found, in number order: 01 from
    // the GIF, 02 from the BMP, 05 and 40; missing numbers leave no hole, and 41 and the .png are
    // never read.
    const QSize expected[] = {{30, 30}, {1, 1}, {2, 2}, {5, 5}, {40, 40}};
    ASSERT_EQ(lists.ilLogo.count(), 5);
    for (int p = 1; p <= 5; ++p)
        EXPECT_EQ(lists.ilLogo.at(p).size(), expected[p - 1]) << "position " << p;
}

TEST(LoadingFrames, AMissingLogoStillKeepsTheFramesFromPositionTwo) {
    QTemporaryDir dir;
    writeBmp(at(dir, "loading01.bmp"), 1, 1);
    writeBmp(at(dir, "loading02.bmp"), 2, 2);

    // The settings file's order: a "LogoFile " naming a missing file, then "LogoAC ".
    KioskSettings settings;
    settings.SkinPaths[skin_path::LogoFile] = at(dir, "nowhere.bmp");
    settings.SkinPaths[skin_path::LogoAC] = dir.path();
    SkinLists lists;
    // The logo loader clears the missing path first, yet the frame loader still fills position 1
    // with the ilLogoErr picture.
    skins::LoadSkin(skin_path::LogoFile, lists, settings);
    skins::LoadSkin(skin_path::LogoAC, lists, settings);

    ASSERT_EQ(lists.ilLogo.count(), 3);
    EXPECT_EQ(lists.ilLogo.at(1), lists.ilLogoErr.at(1));
    EXPECT_EQ(lists.ilLogo.at(2).size(), QSize(1, 1));
    EXPECT_EQ(lists.ilLogo.at(3).size(), QSize(2, 2));
}

TEST(LoadingFrames, ReloadReplacesTheOldFrames) {
    QTemporaryDir first, second;
    for (int n = 1; n <= 12; ++n)
        writeBmp(first.filePath(QStringLiteral("loading%1.bmp").arg(n, 2, 10, QLatin1Char('0'))), n,
                 n);
    writeBmp(second.filePath(QStringLiteral("loading03.bmp")), 3, 3);
    KioskSettings settings;
    settings.SkinPaths[skin_path::LogoAC] = first.path();
    SkinLists lists;
    skins::LoadLoadingFrames(lists, settings);
    // No logo path is set, yet position 1 is still filled, so twelve frames give 13 entries.
    EXPECT_EQ(lists.ilLogo.count(), 13);

    settings.SkinPaths[skin_path::LogoAC] = second.path();
    // The list is emptied before refilling, so none of the first folder's twelve frames remain.
    skins::LoadLoadingFrames(lists, settings);
    ASSERT_EQ(lists.ilLogo.count(), 2); // a gap before 03 is no reason to stop
    EXPECT_EQ(lists.ilLogo.at(2).size(), QSize(3, 3));
}

TEST(LoadingFrames, PreviewHookRunsBeforeEachOfTheFortyNumbers) {
    QTemporaryDir dir;
    writeBmp(at(dir, "loading01.bmp"), 1, 1);
    PictureList preview;
    int calls = 0;
    int countAtFirstCall = -1;
    // With an empty logo path the given picture goes to position 1 before any number is tried, so
    // the hook first sees a count of 1; it runs for all 40 numbers whether or not a file exists.
    skins::FillLoadingFrames(preview, QString(), dir.path(), skins::ReplacementLogo(), [&] {
        if (calls++ == 0)
            countAtFirstCall = preview.count();
    });
    EXPECT_EQ(calls, 40);
    EXPECT_EQ(countAtFirstCall, 1);
    EXPECT_EQ(preview.count(), 2);
}
