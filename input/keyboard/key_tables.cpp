// SPDX-License-Identifier: MIT
#include "key_tables.h"

#include <algorithm>

namespace keyboard {
namespace {
using pad::Stroke;
using pad::Strokes;

// Row r of the kana columns ends in vowels[r].
constexpr char vowels[RowCount] = {'A', 'I', 'U', 'E', 'O'};
// Consonant of kana columns 2..16 (column 1 is the bare vowels; 8, 10 and 17 are irregular).
constexpr char consonants[ColumnCount + 1] = {0, 0,   'K', 'S', 'T', 'N', 'H', 'M', 0, 'R',
                                              0, 'X', 'G', 'Z', 'D', 'B', 'P', 0,   0};

// Each character becomes one letter stroke; for example, "XTU" types X, T, U.
Strokes letters(const char* romaji) {
    Strokes s;
    for (const char* p = romaji; *p; ++p)
        s.push_back({pad::Letter(*p)});
    return s;
}

// Gives the romaji strokes the input method turns into the key's kana. Column 1 types the bare
// vowel. The default case types consonant plus vowel; for example, column 2 row 1 types K, I.
// Columns 8, 10 and 17 have fewer than five keys, and their remaining rows send nothing.
Strokes kanaStrokes(int column, int row) {
    switch (column) {
    case 1:
        return {{pad::Letter(vowels[row])}};
    case 8: {
        static const char* const ya[] = {"YA", "YU", "YO"};
        return row < 3 ? letters(ya[row]) : Strokes{};
    }
    case 10: {
        static const char* const wa[] = {"WA", "WO", "NN"};
        return row < 3 ? letters(wa[row]) : Strokes{};
    }
    case 17: {
        static const char* const small[] = {"XYA", "XYU", "XYO", "XTU"};
        return row < 4 ? letters(small[row]) : Strokes{};
    }
    case 18: {
        static constexpr int marks[] = {pad::OemPeriod, pad::OemComma, pad::Subtract, pad::Oem4,
                                        pad::Oem6};
        // Column 18 sends a single punctuation key on every row, with no romaji.
        return {{marks[row]}};
    }
    default:
        return {{pad::Letter(consonants[column])}, {pad::Letter(vowels[row])}};
    }
}

// Pages 5 and 6 share columns 14..18; page 5 also fills 11..13.
constexpr Stroke symbolTable[RowCount][8] = {
    {{pad::Oem6, true},
     {pad::OemPlus},
     {pad::Digit(1), true},
     {pad::Oem2, true},
     {pad::Oem2},
     {pad::Multiply},
     {pad::Subtract},
     {pad::Add}},
    {{pad::Oem4},
     {pad::OemComma, true},
     {pad::Digit(4), true},
     {pad::Digit(6), true},
     {pad::Oem1},
     {pad::Digit(1)},
     {pad::Digit(2)},
     {pad::Digit(3)}},
    {{pad::Oem6},
     {pad::Oem6, true},
     {pad::Digit(7), true},
     {pad::Digit(5), true},
     {pad::Digit(3), true},
     {pad::Digit(4)},
     {pad::Digit(5)},
     {pad::Digit(6)}},
    {{pad::Digit(8), true},
     {pad::OemComma},
     {pad::Oem5},
     {pad::Oem3},
     {pad::Oem7, true},
     {pad::Digit(7)},
     {pad::Digit(8)},
     {pad::Digit(9)}},
    {{pad::Digit(9), true},
     {pad::Oem4, true},
     {pad::Oem5, true},
     {pad::OemMinus, true},
     {pad::Oem102, true},
     {pad::Oem7},
     {pad::Digit(0)},
     {pad::OemPeriod}},
};

// Only called with column 11 or above, so column 11 reads index 0 and column 18 reads index 7.
Strokes symbolStrokes(int column, int row) {
    return {symbolTable[row][column - 11]};
}

// Index 0 is 'A'; a capital sets the stroke's shift flag.
Strokes letterKey(int letterIndex, bool capital) {
    return {{'A' + letterIndex, capital}};
}

// Row 0 holds capitals A..R across all 18 columns and row 1 holds S..Z in columns 1..8; for
// example, column 8 row 1 is 'A' + 25 = 'Z'. Rows 3 and 4 repeat this in small letters, and row 2
// is empty.
Strokes letterPage(int column, int row) {
    if (row == 0)
        return letterKey(column - 1, true);
    if (row == 1 && column <= 8)
        return letterKey(18 + column - 1, true);
    if (row == 3)
        return letterKey(column - 1, false);
    if (row == 4 && column <= 8)
        return letterKey(18 + column - 1, false);
    return {};
}

// Columns 1..13 put A..M in row 0 and N..Z in row 1; for example, column 13 row 1 is 'A' + 25.
// Rows 3 and 4 are the small letters, and columns 14..18 are page 5's symbols.
Strokes mixedPage(int column, int row) {
    if (column >= 14)
        return symbolStrokes(column, row);
    switch (row) {
    case 0:
        return letterKey(column - 1, true);
    case 1:
        return letterKey(13 + column - 1, true);
    case 3:
        return letterKey(column - 1, false);
    case 4:
        return letterKey(13 + column - 1, false);
    default:
        return {};
    }
}
} // namespace

Strokes KeyStrokes(int page, int column, int row) {
    // The range check comes first so the helpers can index their tables by row and column
    // directly.
    if (column < 1 || column > ColumnCount || row < 0 || row >= RowCount)
        return {};
    switch (page) {
    case Hiragana:
        return kanaStrokes(column, row);
    case Katakana: {
        // Types the same romaji, then F7 and Return; for example, column 2 row 0 sends K, A, F7,
        // Return. Column 18's marks only get Return.
        Strokes s = kanaStrokes(column, row);
        if (s.empty())
            return s;
        // The pending reading is made katakana and committed in the same touch.
        if (column != 18)
            s.push_back({pad::F7});
        s.push_back({pad::Return});
        return s;
    }
    case Letters:
        return letterPage(column, row);
    case SymbolsDigits:
        // Columns 1..10 of page 5 send nothing.
        return column >= 11 ? symbolStrokes(column, row) : Strokes{};
    case Mixed:
        return mixedPage(column, row);
    default:
        return {};
    }
}

// Blocks are ten pictures long: page 2 starts at 1, page 3 at 11, 4 at 21, 5 at 31 and 6 at 41.
// Column 18 caps the page at 5, so pages 5 and 6 both start at 31. Column 17 on page 6 also starts
// at 31.
int PictureBase(int page, int column) {
    if (page < FirstPage || page > LastPage || column < 1 || column > ColumnCount)
        return 0;
    // Column 18 has one kana block only; on page 6 the last two columns reuse page 5's
    // pictures, which are the same keys.
    if (column == 18)
        return page == Hiragana ? 1 : 1 + 10 * (std::min(page, 5) - 3);
    if (column == 17 && page == Mixed)
        return 31;
    return 1 + 10 * (page - 2);
}

int NormalPicture(int page, int column, int row) {
    const int base = PictureBase(page, column);
    // A zero base or a row outside 0..4 gives 0.
    return base && row >= 0 && row < RowCount ? base + row : 0;
}

int PressedPicture(int page, int column, int row) {
    // On page 6, columns 15 and 16 take their pressed pictures from page 5's block (36..40), while
    // their normal pictures come from page 6's own block.
    if (page == Mixed && (column == 15 || column == 16))
        return row >= 0 && row < RowCount ? 31 + 5 + row : 0;
    const int base = PictureBase(page, column);
    return base && row >= 0 && row < RowCount ? base + 5 + row : 0;
}

// The button index selects the stroke; buttons without a case, such as Move and Close, send
// nothing.
Strokes LargeButtonStrokes(int button, int page) {
    switch (button) {
    case ConvertButton:
        return page == Hiragana ? Strokes{{pad::Convert}} : Strokes{};
    case CancelButton:
        return {{pad::Escape}};
    case EnterButton:
        return {{pad::Return}};
    case SpaceButton:
        return {{pad::Space}};
    case BackButton:
        return {{pad::Back}};
    default:
        return {};
    }
}

Strokes SmallButtonStrokes(int button) {
    if (button == CursorLeft)
        return {{pad::Left}};
    if (button == CursorRight)
        return {{pad::Right}};
    return {};
}

// Moving between the two kana pages closes and then reopens the input method. Leaving kana only
// closes it, and entering kana from any other page, including the 0 that Open sets, only opens it.
// Any other change does nothing.
ImeChange ImeChangeForPage(int from, int to) {
    const bool toKana = to == Hiragana || to == Katakana;
    if (from == Hiragana || from == Katakana) {
        if (to == from)
            return {};
        return toKana ? ImeChange{true, true} : ImeChange{true, false};
    }
    return toKana ? ImeChange{false, true} : ImeChange{};
}

} // namespace keyboard
