// SPDX-License-Identifier: MIT
#include "input/keyboard/key_pictures.h"
#include "input/keyboard/key_tables.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace keyboard;

namespace {
// Every source picture is tagged by its size: width = position, height = list.
enum Tag { SmallTag = 1, CapitalTag, DigitTag, SymbolTag, KanaTag, EmptyNormal, EmptyPressed };

// Builds a white picture whose size identifies it: the width is its 1-based place in its source
// list and the height is the Tag of that list, so comparing sizes tells which source picture a key
// ended up showing.
QImage tagged(int position, int tag) {
    QImage image(position, tag, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// Appends count tagged pictures numbered 1..count, so before BuildKeyPictures runs, a list's at(i)
// has width i+1.
void fill(PictureList& list, int count, int tag) {
    for (int p = 1; p <= count; ++p)
        list.append(tagged(p, tag));
}

class KeyPictures : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        QDir(folder.path()).mkpath(QStringLiteral("pic"));
        // The program folder's empty keys, named in another letter case than looked up.
        ASSERT_TRUE(
            tagged(100, EmptyNormal).save(folder.filePath(QStringLiteral("pic/Dummy01.bmp"))));
        ASSERT_TRUE(
            tagged(100, EmptyPressed).save(folder.filePath(QStringLiteral("pic/dummy02.BMP"))));
        // The capital and small letter lists hold 52 pictures each. In the cases below, capital A
        // shows picture 1 normal and picture 27 pressed, so the second 26 are the pressed forms.
        fill(lists.ilBtnSA, 52, SmallTag);
        fill(lists.ilBtnSA2, 52, CapitalTag);
        // Digits (20) and symbols (64) split the same way: digit 0 shows picture 1 and 11 pressed,
        // and a symbol at 21 presses to 53, which is 32 further on.
        fill(lists.ilBtnSN, 20, DigitTag);
        fill(lists.ilBtnSK, 64, SymbolTag);
        // Columns 1..17 get 20 kana pictures and column 18 only 10, which is why column 18 ends
        // with 40 pictures after the build instead of 50.
        for (int c = 1; c <= ColumnCount; ++c)
            fill(lists.ilKey[c - 1], c == 18 ? 10 : 20, KanaTag);
    }
    // Returns the size tag of the picture a key shows on the given page, read from its column's
    // list at the index the key tables give, so the cases can name source pictures instead of
    // indices.
    QSize shown(int page, int column, int row, bool pressed = false) const {
        const int p =
            pressed ? PressedPicture(page, column, row) : NormalPicture(page, column, row);
        return lists.ilKey[column - 1].at(p).size();
    }
    QTemporaryDir folder;
    SkinLists lists;
};

// Checks the list sizes after one build: the skin's kana pictures stay in place and the letter,
// symbol and digit pages are added after them.
TEST_F(KeyPictures, EveryListGetsThreeBlocks) {
    BuildKeyPictures(lists, folder.path());
    for (int c = 1; c <= 17; ++c)
        EXPECT_EQ(lists.ilKey[c - 1].count(), 50) << c;
    EXPECT_EQ(lists.ilKey[17].count(), 40);
    // The kana pictures stay where the skin put them.
    EXPECT_EQ(lists.ilKey[0].at(20).size(), QSize(20, KanaTag));
    // Page 4 starts right behind them: capital A in column 1.
    EXPECT_EQ(lists.ilKey[0].at(21).size(), QSize(1, CapitalTag));
}

TEST_F(KeyPictures, KeysShowWhatTheyType) {
    BuildKeyPictures(lists, folder.path());
    struct Case {
        int page, column, row;
        bool pressed;
        QSize picture;
    };
    // Each case names its source picture by place and tag. Keys that type nothing on a page get
    // the program folder's empty pictures, which are found although the files are named
    // Dummy01.bmp and dummy02.BMP.
    const Case cases[] = {
        {4, 1, 0, false, {1, CapitalTag}},
        {4, 1, 0, true, {27, CapitalTag}},
        {4, 8, 1, false, {26, CapitalTag}},
        {4, 18, 3, false, {18, SmallTag}},
        {4, 8, 4, true, {52, SmallTag}},
        {4, 9, 1, false, {100, EmptyNormal}},
        {4, 3, 2, true, {100, EmptyPressed}},
        {5, 1, 0, false, {100, EmptyNormal}},
        // Columns 11..13 of page 5 type symbols behind empty pictures.
        {5, 11, 0, false, {100, EmptyNormal}},
        {5, 13, 4, true, {100, EmptyPressed}},
        {5, 14, 0, false, {21, SymbolTag}},
        {5, 14, 0, true, {53, SymbolTag}},
        {5, 15, 1, false, {10, SymbolTag}},
        {5, 16, 1, false, {2, DigitTag}},
        {5, 17, 4, false, {1, DigitTag}},
        {5, 17, 4, true, {11, DigitTag}},
        {5, 18, 4, false, {12, SymbolTag}},
        {5, 16, 4, false, {2, SymbolTag}},
        {6, 13, 1, false, {26, CapitalTag}},
        {6, 1, 1, false, {14, CapitalTag}},
        {6, 13, 4, true, {52, SmallTag}},
        {6, 5, 2, false, {100, EmptyNormal}},
        {6, 15, 3, true, {35, SymbolTag}},
        {6, 18, 2, false, {7, DigitTag}},
        {6, 17, 0, true, {38, SymbolTag}},
        {2, 1, 0, false, {1, KanaTag}},
        {3, 18, 4, true, {10, KanaTag}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(shown(c.page, c.column, c.row, c.pressed), c.picture)
            << "page " << c.page << " column " << c.column << " row " << c.row
            << (c.pressed ? " pressed" : "");
}

// Building twice must give the same counts as building once, so a build cannot append to lists it
// has already extended.
TEST_F(KeyPictures, SecondBuildReplacesTheFirst) {
    BuildKeyPictures(lists, folder.path());
    BuildKeyPictures(lists, folder.path());
    EXPECT_EQ(lists.ilKey[0].count(), 50);
    EXPECT_EQ(lists.ilKey[17].count(), 40);
    EXPECT_EQ(shown(6, 13, 1), QSize(26, CapitalTag));
}

// Kana list 1 is cut to 4 pictures, the capitals are emptied and the normal empty picture is
// deleted. Every block still keeps its size and index, so later pages still find their pictures.
TEST_F(KeyPictures, MissingPicturesKeepTheBlocksInPlace) {
    lists.ilKey[0].clear();
    fill(lists.ilKey[0], 4, KanaTag); // kana skin broken after picture 4
    lists.ilBtnSA2.clear();           // no capitals at all
    QFile::remove(folder.filePath(QStringLiteral("pic/Dummy01.bmp")));
    BuildKeyPictures(lists, folder.path());
    EXPECT_EQ(lists.ilKey[0].count(), 50);
    EXPECT_EQ(shown(2, 1, 3), QSize(4, KanaTag));
    // Picture 5 of the kana skin is missing, but its slot is still filled with a non-null picture.
    EXPECT_FALSE(lists.ilKey[0].at(NormalPicture(2, 1, 4)).isNull());
    // A capital without its picture shows an empty key; the small letters are unaffected.
    EXPECT_EQ(shown(4, 1, 0, true), QSize(100, EmptyPressed));
    // Neither the capital nor the normal empty picture exists, and the slot still holds a non-null
    // picture.
    EXPECT_FALSE(lists.ilKey[0].at(NormalPicture(4, 1, 0)).isNull());
    EXPECT_EQ(shown(4, 1, 3), QSize(1, SmallTag));
}
} // namespace
