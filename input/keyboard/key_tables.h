// SPDX-License-Identifier: MIT
#pragma once
#include "input/common/pad_keys.h"

// What each of the keyboard's 90 keys sends and which picture it shows, page by page.
// Columns count 1..18 and rows 0..4, as the keys are laid out.
namespace keyboard {

constexpr int ColumnCount = 18;
constexpr int RowCount = 5;
constexpr int FirstPage = 2; // hiragana
constexpr int LastPage = 6;

enum Page : int {
    Hiragana = 2,
    Katakana = 3,
    Letters = 4,
    SymbolsDigits = 5,
    Mixed = 6,
};

// The strokes of one key; empty for keys that send nothing and for anything out of range.
pad::Strokes KeyStrokes(int page, int column, int row);

// Position in the column's picture list where the page's block of ten pictures starts.
// 0 for a page or column out of range.
int PictureBase(int page, int column);
int NormalPicture(int page, int column, int row);
int PressedPicture(int page, int column, int row);

// The frame buttons: seven large (imgBtnL) and nine small (imgBtnSS).
enum LargeButton : int {
    MoveButton = 0,
    ConvertButton = 1,
    CancelButton = 2,
    EnterButton = 3,
    SpaceButton = 4,
    BackButton = 5,
    CloseButton = 6,
    LargeButtonCount = 7,
};
enum SmallButton : int {
    MoreOpaque = 0,
    MoreTransparent = 1,
    PageButton2 = 2, // page buttons 2..6 select pages 2..6
    PageButton6 = 6,
    CursorLeft = 7,
    CursorRight = 8,
    SmallButtonCount = 9,
};

// Strokes of a large button that types; Move and Close type nothing, Convert only on the
// hiragana page.
pad::Strokes LargeButtonStrokes(int button, int page);
pad::Strokes SmallButtonStrokes(int button);

// Input-method change when the keyboard moves from page `from` to page `to`.
struct ImeChange {
    bool close = false; // close first
    bool open = false;  // then open
    friend bool operator==(const ImeChange&, const ImeChange&) = default;
};
ImeChange ImeChangeForPage(int from, int to);

} // namespace keyboard
