// SPDX-License-Identifier: MIT
#include "input/keyboard/key_tables.h"

#include <gtest/gtest.h>

using namespace keyboard;

namespace {
// One key and the text its strokes type when replayed through pad::TypedText; an empty string
// means the key sends nothing.
struct KeyCase {
    int page, column, row;
    const char* typed;
};

class KeyTyping : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyTyping, TypesItsCharacter) {
    const KeyCase& c = GetParam();
    EXPECT_EQ(pad::TypedText(KeyStrokes(c.page, c.column, c.row)), QString::fromUtf8(c.typed))
        << "page " << c.page << " column " << c.column << " row " << c.row;
}

// Builds each instance's name from its page, column and row. Test names may hold only letters,
// digits and underscores, so row -1 is spelled minus1.
std::string keyName(const ::testing::TestParamInfo<KeyCase>& info) {
    const KeyCase& c = info.param;
    return "page" + std::to_string(c.page) + "_column" + std::to_string(c.column) + "_row" +
           (c.row < 0 ? std::string("minus1") : std::to_string(c.row));
}

// Pages 2 to 6 are hiragana, katakana, letters, symbols with digits, and the mixed page. Gaps type
// nothing, such as {2, 8, 3}, where the ya row has no yi, or {4, 9, 1}, where 36 letter slots hold
// 26 letters.
INSTANTIATE_TEST_SUITE_P(
    Pages, KeyTyping,
    ::testing::Values(
        // Hiragana: romaji for the input method.
        KeyCase{2, 1, 0, "a"}, KeyCase{2, 1, 4, "o"}, KeyCase{2, 2, 1, "ki"},
        KeyCase{2, 8, 2, "yo"}, KeyCase{2, 8, 3, ""}, KeyCase{2, 10, 1, "wo"},
        KeyCase{2, 10, 2, "nn"}, KeyCase{2, 10, 4, ""}, KeyCase{2, 11, 0, "xa"},
        KeyCase{2, 16, 4, "po"}, KeyCase{2, 17, 3, "xtu"}, KeyCase{2, 17, 4, ""},
        KeyCase{2, 18, 0, "."}, KeyCase{2, 18, 1, ","}, KeyCase{2, 18, 2, "-"},
        KeyCase{2, 18, 3, "["}, KeyCase{2, 18, 4, "]"},
        // Letters.
        KeyCase{4, 1, 0, "A"}, KeyCase{4, 18, 0, "R"}, KeyCase{4, 1, 1, "S"}, KeyCase{4, 8, 1, "Z"},
        KeyCase{4, 9, 1, ""}, KeyCase{4, 5, 2, ""}, KeyCase{4, 18, 3, "r"}, KeyCase{4, 8, 4, "z"},
        KeyCase{4, 9, 4, ""},
        // Symbols and digits: both braces, the keys whose Shift differs from US layouts.
        KeyCase{5, 11, 0, "}"}, KeyCase{5, 12, 2, "}"}, KeyCase{5, 12, 0, ";"},
        KeyCase{5, 12, 4, "{"}, KeyCase{5, 13, 2, "'"}, KeyCase{5, 13, 3, "\\"},
        KeyCase{5, 13, 4, "|"}, KeyCase{5, 14, 3, "@"}, KeyCase{5, 14, 4, "="},
        KeyCase{5, 15, 1, ":"}, KeyCase{5, 15, 3, "~"}, KeyCase{5, 15, 4, "_"},
        KeyCase{5, 16, 0, "*"}, KeyCase{5, 16, 4, "^"}, KeyCase{5, 17, 0, "-"},
        KeyCase{5, 18, 0, "+"}, KeyCase{5, 16, 1, "1"}, KeyCase{5, 17, 4, "0"},
        KeyCase{5, 18, 4, "."}, KeyCase{5, 10, 0, ""}, KeyCase{5, 1, 3, ""},
        // Mixed page.
        KeyCase{6, 1, 0, "A"}, KeyCase{6, 13, 0, "M"}, KeyCase{6, 1, 1, "N"},
        KeyCase{6, 13, 1, "Z"}, KeyCase{6, 1, 3, "a"}, KeyCase{6, 13, 4, "z"}, KeyCase{6, 7, 2, ""},
        KeyCase{6, 14, 0, "?"}, KeyCase{6, 18, 3, "9"},
        // Out of range: nothing.
        KeyCase{1, 1, 0, ""}, KeyCase{7, 1, 0, ""}, KeyCase{4, 0, 0, ""}, KeyCase{4, 19, 0, ""},
        KeyCase{4, 1, 5, ""}, KeyCase{4, 1, -1, ""}),
    keyName);

// Turns a brace list into the vector type that KeyStrokes returns, so EXPECT_EQ compares like with
// like.
std::vector<pad::Stroke> strokes(std::initializer_list<pad::Stroke> s) {
    return s;
}

// A katakana key sends the hiragana key's romaji, then F7 and Return, so the input method converts
// and commits in one touch. The loop checks that every katakana key starts with its hiragana
// strokes and that both pages leave the same keys empty.
TEST(KeyTables, KatakanaConvertsAndCommitsInOneTouch) {
    EXPECT_EQ(KeyStrokes(Katakana, 2, 0), strokes({{'K'}, {'A'}, {pad::F7}, {pad::Return}}));
    // The marks column is committed without being made katakana.
    EXPECT_EQ(KeyStrokes(Katakana, 18, 3), strokes({{pad::Oem4}, {pad::Return}}));
    EXPECT_TRUE(KeyStrokes(Katakana, 8, 4).empty());
    for (int c = 1; c <= ColumnCount; ++c) {
        for (int r = 0; r < RowCount; ++r) {
            const pad::Strokes kana = KeyStrokes(Hiragana, c, r);
            const pad::Strokes kata = KeyStrokes(Katakana, c, r);
            ASSERT_EQ(kana.empty(), kata.empty());
            if (!kana.empty()) {
                // std::equal compares only the first kana.size() strokes of kata, so the trailing
                // F7 and Return are not looked at.
                EXPECT_TRUE(std::equal(kana.begin(), kana.end(), kata.begin()));
            }
        }
    }
}

// Read row by row, with empty keys skipped, the keys must spell the alphabet. The letters page
// spreads 26 capitals over rows 0-1 of 18 columns and the small letters over rows 3-4. The mixed
// page puts them in 13 columns, exactly 26 keys per pair of rows.
TEST(KeyTables, LetterPagesTypeTheAlphabetInOrder) {
    QString capitals, small, mixedCapitals, mixedSmall;
    for (int r : {0, 1})
        for (int c = 1; c <= ColumnCount; ++c)
            capitals += pad::TypedText(KeyStrokes(Letters, c, r));
    for (int r : {3, 4})
        for (int c = 1; c <= ColumnCount; ++c)
            small += pad::TypedText(KeyStrokes(Letters, c, r));
    for (int r : {0, 1})
        for (int c = 1; c <= 13; ++c)
            mixedCapitals += pad::TypedText(KeyStrokes(Mixed, c, r));
    for (int r : {3, 4})
        for (int c = 1; c <= 13; ++c)
            mixedSmall += pad::TypedText(KeyStrokes(Mixed, c, r));
    EXPECT_EQ(capitals, QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ"));
    EXPECT_EQ(small, QStringLiteral("abcdefghijklmnopqrstuvwxyz"));
    EXPECT_EQ(mixedCapitals, capitals);
    EXPECT_EQ(mixedSmall, small);
}

// Columns 14..18 of the mixed page send the same strokes as on the symbols and digits page.
TEST(KeyTables, MixedPageSharesTheSymbolColumns) {
    for (int c = 14; c <= ColumnCount; ++c)
        for (int r = 0; r < RowCount; ++r)
            EXPECT_EQ(KeyStrokes(Mixed, c, r), KeyStrokes(SymbolsDigits, c, r)) << c << "," << r;
}

// Each case gives the first picture index of a key column on a page. A normal picture is base plus
// row, and a pressed one is base plus row plus 5: NormalPicture(6, 15, 2) = 41 + 2 = 43 and
// PressedPicture(3, 1, 4) = 11 + 4 + 5 = 20. Column 17 of page 6 and column 18 of pages 3..6 reuse
// an earlier block, and pages or columns out of range give 0.
TEST(KeyTables, PictureBases) {
    struct Case {
        int page, column, base;
    };
    for (const Case& c :
         {Case{2, 1, 1}, Case{3, 16, 11}, Case{4, 1, 21}, Case{5, 16, 31}, Case{6, 16, 41},
          Case{2, 17, 1}, Case{3, 17, 11}, Case{4, 17, 21}, Case{5, 17, 31}, Case{6, 17, 31},
          Case{2, 18, 1}, Case{3, 18, 1}, Case{4, 18, 11}, Case{5, 18, 21}, Case{6, 18, 21},
          Case{0, 1, 0}, Case{7, 1, 0}, Case{2, 19, 0}})
        EXPECT_EQ(PictureBase(c.page, c.column), c.base) << c.page << "/" << c.column;
    EXPECT_EQ(NormalPicture(6, 15, 2), 43);
    // Columns 15 and 16 of page 6 press with page 5's pictures.
    EXPECT_EQ(PressedPicture(6, 15, 2), 38);
    EXPECT_EQ(PressedPicture(6, 14, 2), 48);
    EXPECT_EQ(PressedPicture(3, 1, 4), 20);
    // Page 6, column 18 presses with base 21: 21 + 0 + 5 = 26.
    EXPECT_EQ(PressedPicture(6, 18, 0), 26);
}

// Only the hiragana page converts. The move, close and opacity buttons send no strokes; the form
// test shows what they do to the window.
TEST(KeyTables, FrameButtons) {
    EXPECT_EQ(LargeButtonStrokes(ConvertButton, Hiragana), strokes({{pad::Convert}}));
    for (int page : {Katakana, Letters, SymbolsDigits, Mixed})
        EXPECT_TRUE(LargeButtonStrokes(ConvertButton, page).empty()) << page;
    EXPECT_EQ(LargeButtonStrokes(CancelButton, Letters), strokes({{pad::Escape}}));
    EXPECT_EQ(LargeButtonStrokes(EnterButton, Letters), strokes({{pad::Return}}));
    EXPECT_EQ(LargeButtonStrokes(SpaceButton, Letters), strokes({{pad::Space}}));
    EXPECT_EQ(LargeButtonStrokes(BackButton, Letters), strokes({{pad::Back}}));
    EXPECT_TRUE(LargeButtonStrokes(MoveButton, Hiragana).empty());
    EXPECT_TRUE(LargeButtonStrokes(CloseButton, Hiragana).empty());
    EXPECT_EQ(SmallButtonStrokes(CursorLeft), strokes({{pad::Left}}));
    EXPECT_EQ(SmallButtonStrokes(CursorRight), strokes({{pad::Right}}));
    EXPECT_TRUE(SmallButtonStrokes(MoreOpaque).empty());
}

// Expected input method changes when switching from one page to another. Between the two kana
// pages both flags are set. Leaving them sets only the first flag, and entering them from a
// non-kana page or from page 0 sets only the second. Moving between non-kana pages sets neither.
// The form test logs 2 to 3 as ime close, then ime open.
TEST(KeyTables, InputMethodFollowsThePage) {
    struct Case {
        int from, to;
        ImeChange change;
    };
    for (const Case& c :
         {Case{2, 3, {true, true}}, Case{3, 2, {true, true}}, Case{2, 4, {true, false}},
          Case{3, 6, {true, false}}, Case{0, 2, {false, true}}, Case{4, 3, {false, true}},
          Case{5, 2, {false, true}}, Case{4, 5, {}}, Case{0, 6, {}}})
        EXPECT_EQ(ImeChangeForPage(c.from, c.to), c.change) << c.from << "->" << c.to;
}
} // namespace
