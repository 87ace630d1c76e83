// SPDX-License-Identifier: MIT
#include "kiosk/skins/skin_loaders.h"
#include "kiosk/skins/skin_sets.h"
#include "kiosk/skins/tests/skin_fixture.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

using skin_fixture::sizeOf;
using skin_fixture::writeSet;

namespace {

// The path of `name` inside the temporary folder; writeSet creates it only when something is
// written, so the "missing folder" case leaves it absent.
QString sub(const QTemporaryDir& dir, const char* name) {
    return dir.filePath(QString::fromLatin1(name));
}

// Every numbered set of every folder, complete, into one folder.
void writeCompleteSkin(const QString& folder) {
    // Each table is iterated by copy; every set gets pictures 01..count of height 1.
    for (auto sets : {skins::mainButtonSets(), skins::urlButtonSets(), skins::keyboardFrameSets(),
                      skins::alphaNumSets(), skins::markSets()})
        for (const skins::NumberedSet& set : sets)
            writeSet(folder, set.prefix, 1, set.count);
    // A non-zero positionOffset marks a katakana group, so J (list index 0) gets height 19 and
    // group 1 gets height 1; the height then tells which group a picture came from.
    for (const skins::KanaSet& set : skins::kanaSets())
        writeSet(folder, set.prefix, 1, skins::kKanaGroupSize,
                 set.listIndex + 1 + (set.positionOffset ? 18 : 0)); // group 1 = 1 .. Z = 35
}

// A case's folder preparation and the expected counts of ilEnb, ilOn, ilDEnb and ilCur.
struct MainCase {
    const char* name;
    std::function<void(const QString& folder)> prepare;
    int enb, on, denb, cur;
};

// A complete main-button folder: every set from 01 to its count.
void completeMain(const QString& folder) {
    writeSet(folder, QStringLiteral("btnEnb"), 1, 16);
    writeSet(folder, QStringLiteral("btnOn"), 1, 16);
    writeSet(folder, QStringLiteral("btnDEnb"), 1, 16);
    writeSet(folder, QStringLiteral("curBtn"), 1, 8);
}

} // namespace

// Every case has its own temporary folder and fresh lists; the counts show that each set is read
// from 01 upward until the first number that is missing or cannot be loaded.
TEST(NumberedSets, MainButtonFolderGivesTheUnbrokenRunOfEachSet) {
    const std::vector<MainCase> cases = {
        {"complete", completeMain, 16, 16, 16, 8},
        {"gap at 03 keeps 01..02",
         [](const QString& f) {
             completeMain(f);
             // With 03 gone, btnEnb stops at 2 although 04..16 exist, and the other sets are
             // unaffected.
             QFile::remove(QDir(f).filePath(QStringLiteral("btnEnb03.bmp")));
         },
         2, 16, 16, 8},
        {"missing 01 gives nothing",
         [](const QString& f) {
             completeMain(f);
             // Without 01, none of curBtn is read.
             QFile::remove(QDir(f).filePath(QStringLiteral("curBtn01.bmp")));
         },
         16, 16, 16, 0},
        {"upper-case file names",
         [](const QString& f) {
             // Each prefix is spelled differently from the tables, so the counts show that names
             // are matched without regard to letter case.
             writeSet(f, QStringLiteral("BTNENB"), 1, 16);
             writeSet(f, QStringLiteral("BtnOn"), 1, 16);
             writeSet(f, QStringLiteral("BtnDenb"), 1, 16);
             writeSet(f, QStringLiteral("CURBTN"), 1, 8);
         },
         16, 16, 16, 8},
        {"only .bmp counts",
         [](const QString& f) {
             completeMain(f);
             QFile::remove(QDir(f).filePath(QStringLiteral("btnEnb01.bmp")));
             // Only .bmp names are looked up, so a JPEG under btnEnb01.jpg leaves btnEnb with 0.
             skin_fixture::writeJpeg(QDir(f).filePath(QStringLiteral("btnEnb01.jpg")), 1, 1);
         },
         0, 16, 16, 8},
        {"a file that is no picture ends the run",
         [](const QString& f) {
             completeMain(f);
             // Overwriting btnOn05 with text makes it unloadable, so btnOn ends at 04.
             skin_fixture::writeText(QDir(f).filePath(QStringLiteral("btnOn05.bmp")), "text");
         },
         16, 4, 16, 8},
        {"numbers past the set are never read",
         [](const QString& f) {
             completeMain(f);
             // Files 17..20 and 09 lie past the counts of 16 and 8.
             writeSet(f, QStringLiteral("btnEnb"), 17, 20);
             writeSet(f, QStringLiteral("curBtn"), 9, 9);
         },
         16, 16, 16, 8},
        {"missing folder", [](const QString&) {}, 0, 0, 0, 0},
    };
    for (const MainCase& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        // A "MainBtn" folder inside the temporary folder, existing only when prepare writes into
        // it.
        const QString folder = sub(dir, "MainBtn");
        c.prepare(folder);
        KioskSettings settings;
        settings.SkinPaths[skin_path::MainBtn] = folder;
        SkinLists lists;
        skins::LoadMainButtonImages(lists, settings);
        EXPECT_EQ(lists.ilEnb.count(), c.enb);
        EXPECT_EQ(lists.ilOn.count(), c.on);
        EXPECT_EQ(lists.ilDEnb.count(), c.denb);
        EXPECT_EQ(lists.ilCur.count(), c.cur);
        // Whatever landed sits at its own number.
        for (int p = 1; p <= lists.ilEnb.count(); ++p)
            EXPECT_EQ(lists.ilEnb.at(p).size(), sizeOf(p)) << "position " << p;
    }
}

// All skin keys point at one folder with every set, and LoadSkin runs once for each index from
// MainBtn to KanaBtn; every picture p should then be p wide.
TEST(NumberedSets, EveryFolderFillsItsListsAtTheirNumbers) {
    QTemporaryDir dir;
    writeCompleteSkin(dir.path());
    KioskSettings settings;
    for (QString& path : settings.SkinPaths)
        path = dir.path();
    SkinLists lists;
    for (int i = skin_path::MainBtn; i <= skin_path::KanaBtn; ++i)
        skins::LoadSkin(i, lists, settings);

    // The table holds references, so it reads the lists as left by the loaders.
    const struct {
        const char* name;
        const PictureList& list;
        int count;
    } expected[] = {
        {"ilEnb", lists.ilEnb, 16},           {"ilOn", lists.ilOn, 16},
        {"ilDEnb", lists.ilDEnb, 16},         {"ilCur", lists.ilCur, 8},
        {"urlilBtnSS", lists.urlilBtnSS, 12}, {"urlilBtnL", lists.urlilBtnL, 18},
        {"urlilBtnLL", lists.urlilBtnLL, 2},  {"kbdilBtnSS", lists.kbdilBtnSS, 18},
        {"kbdilBtnL", lists.kbdilBtnL, 14},   {"ilBtnSA", lists.ilBtnSA, 52},
        {"ilBtnSA2", lists.ilBtnSA2, 52},     {"ilBtnSN", lists.ilBtnSN, 20},
        {"ilBtnSK", lists.ilBtnSK, 64},
    };
    // ASSERT ends the case on a wrong count, so at(p) is never called past the end of a list.
    for (const auto& e : expected) {
        SCOPED_TRACE(e.name);
        ASSERT_EQ(e.list.count(), e.count);
        for (int p = 1; p <= e.count; ++p)
            EXPECT_EQ(e.list.at(p).size(), sizeOf(p));
    }
}

// BtnSA 201..252 writes the names that BtnSA2 01..52 use; height 7 tells them from BtnSA's
// height-1 pictures, and BtnSN has no files, so it stays empty.
TEST(NumberedSets, CapitalsAreTheFilesNumbered201To252) {
    QTemporaryDir dir;
    writeSet(dir.path(), QStringLiteral("BtnSA"), 1, 52);
    writeSet(dir.path(), QStringLiteral("BtnSA"), 201, 252, 7); // the same files as BtnSA2 01..52
    KioskSettings settings;
    settings.SkinPaths[skin_path::AlphaNumBtn] = dir.path();
    SkinLists lists;
    skins::LoadAlphaNumImages(lists, settings);

    ASSERT_EQ(lists.ilBtnSA.count(), 52);
    ASSERT_EQ(lists.ilBtnSA2.count(), 52);
    // BtnSA2 picture 01 is the file BtnSA201, hence width 201.
    EXPECT_EQ(lists.ilBtnSA2.at(1).size(), QSize(201, 7));
    EXPECT_EQ(lists.ilBtnSA2.at(52).size(), QSize(252, 7));
    EXPECT_EQ(lists.ilBtnSN.count(), 0);
}

TEST(NumberedSets, KanaGroupsFillTwoBlocksOfTen) {
    QTemporaryDir dir;
    writeCompleteSkin(dir.path());
    KioskSettings settings;
    settings.SkinPaths[skin_path::KanaBtn] = dir.path();
    SkinLists lists;
    skins::LoadKanaKeyImages(lists, settings);

    // Group k (1..9, A..I) is height k; J..Z are heights 19..35.
    for (int k = 0; k < 17; ++k) {
        SCOPED_TRACE(k + 1);
        // Lists 0..16 hold 20 pictures: positions 1..10 from the hiragana group at height k + 1,
        // and 11..20 from the katakana group at height k + 19.
        ASSERT_EQ(lists.ilKey[k].count(), 20);
        EXPECT_EQ(lists.ilKey[k].at(1).size(), sizeOf(1, k + 1));
        EXPECT_EQ(lists.ilKey[k].at(10).size(), sizeOf(10, k + 1));
        EXPECT_EQ(lists.ilKey[k].at(11).size(), sizeOf(1, k + 19));
        EXPECT_EQ(lists.ilKey[k].at(20).size(), sizeOf(10, k + 19));
    }
    ASSERT_EQ(lists.ilKey[17].count(), 10) << "group I has no katakana block";
    EXPECT_EQ(lists.ilKey[17].at(10).size(), sizeOf(10, 18));
}

// Removing BtnKey105 stops group 1 at 4 pictures, and J's block is not added; removing BtnKeyK08
// leaves group 2's ten plus seven katakana, 17; group 3 is complete with 20.
TEST(NumberedSets, KatakanaBlockLandsOnlyOnACompleteHiraganaBlock) {
    QTemporaryDir dir;
    writeCompleteSkin(dir.path());
    QFile::remove(dir.filePath(QStringLiteral("BtnKey105.bmp")));
    QFile::remove(dir.filePath(QStringLiteral("BtnKeyK08.bmp")));
    KioskSettings settings;
    settings.SkinPaths[skin_path::KanaBtn] = dir.path();
    SkinLists lists;
    skins::LoadKanaKeyImages(lists, settings);

    EXPECT_EQ(lists.ilKey[0].count(), 4); // BtnKeyJ.. present but cannot land
    EXPECT_EQ(lists.ilKey[1].count(), 17);
    EXPECT_EQ(lists.ilKey[2].count(), 20);
}

// After every list is filled, reloading UrlBtn from an empty folder empties only its three lists,
// and an empty KanaBtn path empties every ilKey list while ilBtnSK keeps its 64.
TEST(NumberedSets, ALoaderEmptiesItsOwnListsAndNoOthers) {
    QTemporaryDir full, empty;
    writeCompleteSkin(full.path());
    KioskSettings settings;
    for (QString& path : settings.SkinPaths)
        path = full.path();
    SkinLists lists;
    for (int i = skin_path::MainBtn; i <= skin_path::KanaBtn; ++i)
        skins::LoadSkin(i, lists, settings);

    settings.SkinPaths[skin_path::UrlBtn] = empty.path();
    skins::LoadSkin(skin_path::UrlBtn, lists, settings);
    EXPECT_EQ(lists.urlilBtnSS.count(), 0);
    EXPECT_EQ(lists.urlilBtnL.count(), 0);
    EXPECT_EQ(lists.urlilBtnLL.count(), 0);
    EXPECT_EQ(lists.ilEnb.count(), 16);
    EXPECT_EQ(lists.kbdilBtnL.count(), 14);

    settings.SkinPaths[skin_path::KanaBtn] = QString();
    skins::LoadSkin(skin_path::KanaBtn, lists, settings);
    for (const PictureList& list : lists.ilKey)
        EXPECT_EQ(list.count(), 0);
    EXPECT_EQ(lists.ilBtnSK.count(), 64);
}

// A fresh SkinLists per index shows which lists that index alone fills; the test expects -1 and 8
// to fill nothing.
TEST(NumberedSets, LoadSkinDispatchesByIndex) {
    QTemporaryDir dir;
    writeCompleteSkin(dir.path());
    skin_fixture::writeBmp(dir.filePath(QStringLiteral("logo.bmp")), 3, 3);
    KioskSettings settings;
    for (QString& path : settings.SkinPaths)
        path = dir.path();
    // The LogoFile key names the logo file itself; every other key names the folder.
    settings.SkinPaths[skin_path::LogoFile] = dir.filePath(QStringLiteral("logo.bmp"));

    const struct {
        int index;
        QStringList filled;
    } cases[] = {
        {skin_path::LogoFile, {QStringLiteral("logo")}},
        {skin_path::LogoAC, {QStringLiteral("ilLogo")}},
        {skin_path::MainBtn,
         {QStringLiteral("ilEnb"), QStringLiteral("ilOn"), QStringLiteral("ilDEnb"),
          QStringLiteral("ilCur")}},
        {skin_path::UrlBtn,
         {QStringLiteral("urlilBtnSS"), QStringLiteral("urlilBtnL"), QStringLiteral("urlilBtnLL")}},
        {skin_path::KbdBtn, {QStringLiteral("kbdilBtnSS"), QStringLiteral("kbdilBtnL")}},
        {skin_path::AlphaNumBtn,
         {QStringLiteral("ilBtnSA"), QStringLiteral("ilBtnSA2"), QStringLiteral("ilBtnSN")}},
        {skin_path::MarkBtn, {QStringLiteral("ilBtnSK")}},
        {skin_path::KanaBtn, {QStringLiteral("ilKey")}},
        {-1, {}},
        {8, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        SkinLists lists;
        skins::LoadSkin(c.index, lists, settings);
        // ilKey is judged by ilKey[17], group I's list, alone.
        const std::pair<QString, int> counts[] = {
            {QStringLiteral("logo"), lists.logo.isNull() ? 0 : 1},
            {QStringLiteral("ilLogo"), lists.ilLogo.count()},
            {QStringLiteral("ilEnb"), lists.ilEnb.count()},
            {QStringLiteral("ilOn"), lists.ilOn.count()},
            {QStringLiteral("ilDEnb"), lists.ilDEnb.count()},
            {QStringLiteral("ilCur"), lists.ilCur.count()},
            {QStringLiteral("urlilBtnSS"), lists.urlilBtnSS.count()},
            {QStringLiteral("urlilBtnL"), lists.urlilBtnL.count()},
            {QStringLiteral("urlilBtnLL"), lists.urlilBtnLL.count()},
            {QStringLiteral("kbdilBtnSS"), lists.kbdilBtnSS.count()},
            {QStringLiteral("kbdilBtnL"), lists.kbdilBtnL.count()},
            {QStringLiteral("ilBtnSA"), lists.ilBtnSA.count()},
            {QStringLiteral("ilBtnSA2"), lists.ilBtnSA2.count()},
            {QStringLiteral("ilBtnSN"), lists.ilBtnSN.count()},
            {QStringLiteral("ilBtnSK"), lists.ilBtnSK.count()},
            {QStringLiteral("ilKey"), lists.ilKey[17].count()},
        };
        // Each list must be non-empty exactly when it is named for this index.
        for (const auto& [name, count] : counts)
            EXPECT_EQ(count > 0, c.filled.contains(name)) << name.toStdString();
        // Whatever index is loaded, ilLogoErr keeps its one picture.
        EXPECT_EQ(lists.ilLogoErr.count(), 1);
    }
}
