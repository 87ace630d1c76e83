// SPDX-License-Identifier: MIT
#pragma once
#include "common/design.h"

// Where the keyboard's controls sit (design twips) and where the window goes on the screen.
namespace keyboard {

constexpr design::TwipRect Shape1{15, 15, 15255, 6030};
// Window frame around the border shape.
constexpr int FrameTwips = 30;
// Corner of the window's rounded shape in pixels, before scaling.
constexpr int CornerTwips = 103;

design::TwipRect KeyRect(int column, int row); // column 1..18, row 0..4
design::TwipRect LargeButtonRect(int index);   // imgBtnL(0..6)
design::TwipRect SmallButtonRect(int index);   // imgBtnSS(0..8)

// Window size in twips: the scaled border plus the frame.
struct TwipSize {
    int width = 0;
    int height = 0;
};
TwipSize WindowSize(const design::Factors& f);

// Top (twips) of a keyboard that opens after a press at lastPressY (screen pixels): a press
// in the lower half of the screen puts it at the top, else at the bottom of the kiosk window.
int OpeningTop(int lastPressY, int screenHeightTwips, int kioskTop, int kioskHeight,
               int keyboardHeight);
// Top after the move button: to the top unless already there, then to the bottom.
int MovedTop(int currentTop, int screenHeightTwips, int keyboardHeight);

// Opacity after the more-opaque / more-transparent buttons, shared with the URL pad.
constexpr int MinOpacity = 55;
constexpr int MaxOpacity = 255;
constexpr int OpacityStep = 10;
int StepOpacity(int opacity, bool moreOpaque);

} // namespace keyboard
