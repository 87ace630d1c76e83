// SPDX-License-Identifier: MIT
#include "keyboard_layout.h"

#include <algorithm>

namespace keyboard {
namespace {
// Sizes and positions are in twips, before scaling.
constexpr int LargeWidth = 1695;
constexpr int SmallWidth = 795;
constexpr int ButtonHeight = 735;
constexpr int largeLeftTop[7][2] = {{2040, 120}, {2040, 900},  {3840, 900}, {5640, 900},
                                    {7440, 900}, {11040, 900}, {11040, 120}};
constexpr int smallLeftTop[9][2] = {{3840, 120}, {4740, 120}, {5760, 120}, {6600, 120}, {7440, 120},
                                    {8280, 120}, {9120, 120}, {9240, 900}, {10140, 900}};
} // namespace

design::TwipRect KeyRect(int column, int row) {
    // Keys are 735 twips square on an 840 by 780 pitch. For example, column 18 row 4 sits at 120 +
    // 840 × 17 = 14400 and 1740 + 780 × 4 = 4860.
    return {120 + 840 * (column - 1), 1740 + 780 * row, 735, 735};
}

design::TwipRect LargeButtonRect(int index) {
    return {largeLeftTop[index][0], largeLeftTop[index][1], LargeWidth, ButtonHeight};
}

design::TwipRect SmallButtonRect(int index) {
    return {smallLeftTop[index][0], smallLeftTop[index][1], SmallWidth, ButtonHeight};
}

// The scaled border plus FrameTwips.
TwipSize WindowSize(const design::Factors& f) {
    const design::TwipRect border = design::ScaleControl(Shape1, f, 1, 1, 1, 1);
    return {border.width + FrameTwips, border.height + FrameTwips};
}

// A last press at or beyond a thirtieth of the screen height puts the keyboard at the top of the
// screen. A press above that line puts it against the bottom of the kiosk area.
int OpeningTop(int lastPressY, int screenHeightTwips, int kioskTop, int kioskHeight,
               int keyboardHeight) {
    if (lastPressY >= screenHeightTwips / 30)
        return 0;
    return kioskTop + kioskHeight - keyboardHeight;
}

int MovedTop(int currentTop, int screenHeightTwips, int keyboardHeight) {
    // Any position other than the top moves the keyboard to the top; at the top it moves to the
    // bottom.
    return currentTop != 0 ? 0 : screenHeightTwips - keyboardHeight;
}

// Gives the pane rows the keyboard leaves free, as a start and end relative to the pane, keeping
// the larger side and preferring above on a tie. For example, a 1000-row pane covered from row 700
// down gives {0, 700; covered from the top to row 299 it gives {300, 1000}.
Rows FreeRows(const QRect& pane, const QRect& keyboard) {
    const QRect covered = pane.intersected(keyboard);
    if (covered.isEmpty())
        return {0, pane.height()};
    const int above = covered.top() - pane.top();
    const int below = pane.bottom() - covered.bottom();
    if (above >= below)
        return {0, above};
    return {covered.bottom() + 1 - pane.top(), pane.height()};
}

int StepOpacity(int opacity, bool moreOpaque) {
    // Steps by OpacityStep, clamped to MinOpacity..MaxOpacity.
    return moreOpaque ? std::min(opacity + OpacityStep, MaxOpacity)
                      : std::max(opacity - OpacityStep, MinOpacity);
}

} // namespace keyboard
