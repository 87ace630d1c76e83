// SPDX-License-Identifier: MIT
#pragma once
#include <QRect>

// The kiosk window is designed in twips (15 per pixel) for a 1024 x 768 screen; every
// control is placed by scaling its design rectangle to the real screen.
namespace design {

constexpr int TwipsPerPixel = 15;
constexpr int Width = 15360;
constexpr int Height = 11520;

struct TwipRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const TwipRect&, const TwipRect&) = default;
};

// Horizontal factor = work-area width / design width; vertical = screen height / design height.
struct Factors {
    double horizontal = 1;
    double vertical = 1;
};

constexpr TwipRect lblBack{0, 0, 13065, 11535};
constexpr TwipRect WebBrowser1{0, 0, 13065, 11535};
constexpr TwipRect frmPallet{13080, 0, 2295, 11520};
constexpr TwipRect imgLogo{0, 30, 2250, 1200};
constexpr TwipRect lblHelp{0, 0, 2295, 255};
constexpr TwipRect StatusBar1{0, 11220, 15360, 300};
constexpr TwipRect cmdSetting{120, 150, 1335, 555};
constexpr TwipRect cmdTerm{120, 780, 1335, 555};
constexpr TwipRect imgCur[4] = {
    {587, 9120, 1120, 655},  // up
    {587, 10435, 1120, 655}, // down
    {1140, 9775, 1140, 655}, // right
    {0, 9775, 1140, 655},    // left
};
constexpr int MenuButtonCount = 16;
constexpr int MenuSlotCount = 9;
constexpr int ProgressPanelWidth = 2500;

// Design rectangle of menu picture i: the nine slots step down by 870 twips; pictures
// 3 and 7 sit flush left; pictures 9..15 continue the column below the slots.
constexpr TwipRect imgBtn(int i) {
    return {(i == 3 || i == 7 || i >= 9) ? 0 : 15, 1260 + 870 * i, 2250, 840};
}

// Top shift of the slots and cursor pad when the logo is hidden: they move up into its place.
constexpr int LogoShift(bool logoShown) {
    return logoShown ? 0 : imgLogo.top - imgBtn(0).top;
}

Factors ScreenFactors(int workAreaWidthTwips, int screenHeightTwips);

// Top x vertical x fTop, Left x horizontal x fLeft, Width x horizontal x fWidth,
// Height x vertical x fHeight, each rounded to whole twips.
TwipRect ScaleControl(const TwipRect& r, const Factors& f, double fTop, double fLeft, double fWidth,
                      double fHeight);

QRect ToPixels(const TwipRect& r);
int ToPixels(int twips);
int ToTwips(int pixels);

} // namespace design
