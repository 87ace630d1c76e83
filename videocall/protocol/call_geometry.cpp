// SPDX-License-Identifier: MIT
#include "videocall/protocol/call_geometry.h"

#include <cmath>

namespace callgeo {
namespace {

int roundHalfEven(double v) {
    return int(std::nearbyint(v)); // the default rounding mode rounds halves to even
}

// Each field is rounded half to even, so 2.5 becomes 2 and 3.5 becomes 4.
TwipRect scale(const TwipRect& r, double h, double v) {
    return {roundHalfEven(r.left * h), roundHalfEven(r.top * v), roundHalfEven(r.width * h),
            roundHalfEven(r.height * v)};
}

} // namespace

// The background, frame and labels are offset by the frame's window position. The pictures are
// only scaled, because they stay relative to ViewFrame, whose scaled left and top become VL and
// VT. At factor 1 with frameLeft 0, VL is 2115.
ScreenLayout ComputeLayout(int frameLeft, int frameTop, double horizontal, double vertical) {
    ScreenLayout l;
    const auto place = [&](const TwipRect& r) {
        TwipRect s = scale(r, horizontal, vertical);
        s.left += frameLeft;
        s.top += frameTop;
        return s;
    };
    l.background = place(imgTV);
    l.frame = place(ViewFrame);
    l.to = place(lblTo);
    l.message = place(lblMessage);
    l.picture1 = scale(Picture1, horizontal, vertical);
    l.picture2 = scale(Picture2, horizontal, vertical);
    l.VL = l.frame.left;
    l.VT = l.frame.top;
    return l;
}

QPoint MainWindowPosition(int x1, int y1) {
    return {ToPixels(x1) - 13, ToPixels(y1) - 48};
}

QPoint OwnVideoPosition(int x2, int y2) {
    return {ToPixels(x2) - 14, ToPixels(y2) - 27};
}

// The x comes from the own picture's left and the y from the remote picture's top. At factor 1
// with frame (0, 0), the header's formula gives (7995 / 15 - 13, 1500 / 15 - 48) = (520, 52).
QPoint FirstMainPlacement(const ScreenLayout& l) {
    return MainWindowPosition(l.VL + l.picture2.left, l.VT + l.picture1.top);
}

QPoint SecondMainPlacement(const ScreenLayout& l) {
    return MainWindowPosition(l.VL + l.picture1.left + 15, l.VT + l.picture1.top);
}

QPoint OwnVideoPlacement(const ScreenLayout& l) {
    return OwnVideoPosition(l.VL + l.picture2.left, l.VT + l.picture2.top);
}

QPoint OwnVideoClickPoint(const ScreenLayout& l) {
    return {ToPixels(l.VL + l.picture2.left + 90), ToPixels(l.VT + l.picture1.top + 90)};
}

QPoint RemoteClickPoint(const ScreenLayout& l) {
    return {ToPixels(l.VL + l.picture1.left + 90), ToPixels(l.VT + l.picture1.top + 90)};
}

QPoint AddressFieldClickPoint(const ScreenLayout& l) {
    return {ToPixels(l.VL + l.picture1.left + 180), ToPixels(l.VT + l.picture1.top + 180)};
}

// With the default metrics, the offsets of 90 and 360 twips (6 and 24 pixels) cancel the frame and
// caption terms. Picture1 at VL 2115 and VT 1200 gives left (2325 / 15) + 6 = 161, top 1140 / 15 +
// 24 = 100, right 513 and bottom 388. The QRect then spans 161..512 by 100..387, which is 352 ×
// 288.
QRect Hole(const TwipRect& p, int VL, int VT, const FrameMetrics& m, double tppH, double tppV) {
    const int left = roundHalfEven((p.left + VL - 90) / tppH + m.cxFrame + m.cxEdge);
    const int top = roundHalfEven((p.top + VT - 360) / tppV + m.cyCaption + m.cyFrame + m.cyEdge);
    const int right = roundHalfEven(left + p.width / tppH);
    const int bottom = roundHalfEven(top + p.height / tppV);
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

QList<QRect> Holes(int mode, const ScreenLayout& l) {
    QList<QRect> holes;
    if (mode == 1 || mode == 3)
        holes << Hole(l.picture1, l.VL, l.VT);
    if (mode == 2 || mode == 3)
        holes << Hole(l.picture2, l.VL, l.VT);
    return holes;
}

// A 768-pixel screen is 11520 twips, which gives y = 11670 / 15 = 778, ten pixels below the bottom
// edge.
QPoint MessageBoxParking(int screenHeightTwips) {
    return {0, ToPixels(screenHeightTwips + 150)};
}

} // namespace callgeo
