// SPDX-License-Identifier: MIT
#include "tools/skingen/labels.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace skingen;

// Each label becomes two pictures in the skin, so these counts are half the list sizes the default
// skin test expects.
TEST(SkinLabels, EverySetHasOneLabelPerControl) {
    const struct {
        const char* name;
        QStringList labels;
        int count;
    } cases[] = {
        {"menu", menuButtonLabels(), 16},
        {"url small", urlSmallLabels(), 6},
        {"url large", urlLargeLabels(), 9},
        {"keyboard small", keyboardSmallLabels(), 9},
        {"keyboard large", keyboardLargeLabels(), 7},
        {"symbols", symbolLabels(), 32},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.labels.size(), c.count);
    }
}

TEST(SkinLabels, SymbolPicturesFollowTheUrlWindowsKeys) {
    const QStringList symbols = symbolLabels();
    ASSERT_EQ(symbols.size(), 32);
    const struct {
        int index;
        QString typed;
    } keys[] = {{0, QStringLiteral("@")},   {8, QStringLiteral("_")},
                {13, QStringLiteral("\\")}, {18, QStringLiteral("|")},
                {20, QStringLiteral("\"")}, {22, QStringLiteral("`")},
                {30, QStringLiteral("}")},  {31, QString()}};
    for (const auto& k : keys)
        EXPECT_EQ(symbols[k.index], k.typed) << k.index;
    // The empty label at index 31 counts as one value in the set, so it can appear only once.
    EXPECT_EQ(QSet<QString>(symbols.begin(), symbols.end()).size(), 32) << "no symbol twice";
}

// '_' marks an empty row, and the loop compares that row with an empty string.
TEST(SkinLabels, KanaColumnsFollowTheKeyboardTables) {
    const struct {
        int column;
        QString rows; // five rows, '_' for a key that types nothing
    } hiragana[] = {{1, QStringLiteral("あいうえお")},  {8, QStringLiteral("やゆよ__")},
                    {10, QStringLiteral("わをん__")},   {11, QStringLiteral("ぁぃぅぇぉ")},
                    {16, QStringLiteral("ぱぴぷぺぽ")}, {17, QStringLiteral("ゃゅょっ_")},
                    {18, QStringLiteral("。、ー「」")}};
    for (const auto& c : hiragana) {
        SCOPED_TRACE(c.column);
        const QStringList rows = hiraganaColumn(c.column);
        ASSERT_EQ(rows.size(), 5);
        for (int r = 0; r < 5; ++r)
            EXPECT_EQ(rows[r], c.rows[r] == u'_' ? QString() : QString(c.rows[r]));
    }
    // join drops nothing visible for empty rows, so column 17 joins to four characters whether its
    // fifth row is empty or missing.
    EXPECT_EQ(katakanaColumn(1).join(QString()), QStringLiteral("アイウエオ"));
    EXPECT_EQ(katakanaColumn(14).join(QString()), QStringLiteral("ダヂヅデド"));
    EXPECT_EQ(katakanaColumn(17).join(QString()), QStringLiteral("ャュョッ"));
    EXPECT_TRUE(katakanaColumn(18).isEmpty()) << "punctuation has no katakana block";
    // Columns outside 1 to 18 give an empty list.
    EXPECT_TRUE(hiraganaColumn(0).isEmpty());
    EXPECT_TRUE(hiraganaColumn(19).isEmpty());
}
