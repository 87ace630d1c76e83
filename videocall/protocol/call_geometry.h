// SPDX-License-Identifier: MIT
#pragma once
#include "common/design.h"

#include <QList>
#include <QPoint>
#include <QRect>

// Where the call screen's pictures are, where the conference program's windows go and which
// parts of the kiosk window are cut out, in twips (15 per pixel) as the window is designed.
namespace callgeo {

// The kiosk window's design space: rectangles in twips and their conversion to pixels.
using design::ToPixels;
using design::TwipRect;

// Design of the call screen, relative to the browser frame it replaces (13065 x 11535).
// Picture1 (the remote picture, 352 x 288 pixels) and Picture2 (the own picture, 176 x 144)
// are inside ViewFrame, which is centred across the frame.
constexpr TwipRect imgTV{0, 0, 13065, 11535};
constexpr TwipRect ViewFrame{2115, 1200, 8820, 4920};
constexpr TwipRect Picture1{300, 300, 5280, 4320};
constexpr TwipRect Picture2{5880, 300, 2640, 2160};
constexpr TwipRect lblTo{600, 6450, 11865, 600};
constexpr TwipRect lblMessage{600, 7200, 11865, 1500};

// The call screen as placed in the window: the frame's left and top in window twips and
// the two pictures inside it, all scaled to the screen.
struct ScreenLayout {
    int VL = 0;
    int VT = 0;
    TwipRect frame;
    TwipRect picture1;
    TwipRect picture2;
    TwipRect background;
    TwipRect to;
    TwipRect message;
};
// `frameLeft`/`frameTop`: window position of the browser frame (twips); factors as the
// kiosk window scales its controls.
ScreenLayout ComputeLayout(int frameLeft, int frameTop, double horizontal, double vertical);

// The conference program's main window goes to (X1 / 15 - 13, Y1 / 15 - 48) and its own-video
// window to (X2 / 15 - 14, Y2 / 15 - 27): its pictures then lie behind the holes.
QPoint MainWindowPosition(int x1, int y1);
QPoint OwnVideoPosition(int x2, int y2);
// First placement, while the program starts: main window behind the own-video hole.
QPoint FirstMainPlacement(const ScreenLayout& l);
// Second placement, once both windows exist.
QPoint SecondMainPlacement(const ScreenLayout& l);
QPoint OwnVideoPlacement(const ScreenLayout& l);

// Where the automation clicks to give the conference program's window the pointer.
QPoint OwnVideoClickPoint(const ScreenLayout& l);     // (VL + P2L + 90, VT + P1T + 90)
QPoint RemoteClickPoint(const ScreenLayout& l);       // (VL + P1L + 90, VT + P1T + 90)
QPoint AddressFieldClickPoint(const ScreenLayout& l); // (VL + P1L + 180, VT + P1T + 180)

// Frame metrics of the formula for a hole. With these the hole falls exactly on the
// picture in a window without frame or caption, as the kiosk window is.
struct FrameMetrics {
    int cxFrame = 4;
    int cxEdge = 2;
    int cyCaption = 18;
    int cyFrame = 4;
    int cyEdge = 2;
};

// The hole of a picture area in window pixels.
QRect Hole(const TwipRect& picture, int VL, int VT, const FrameMetrics& m = {},
           double twipsPerPixelH = 15, double twipsPerPixelV = 15);

// Mode 0 none, 1 Picture1's hole, 2 Picture2's, 3 both; any other mode none.
QList<QRect> Holes(int mode, const ScreenLayout& l);

// The conference program's message box goes just below the screen: x 0, y (height + 150) / 15.
QPoint MessageBoxParking(int screenHeightTwips);

} // namespace callgeo
