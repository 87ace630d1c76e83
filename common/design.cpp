// SPDX-License-Identifier: MIT
#include "common/design.h"

#include <cmath>

namespace design {

// Factors are relative to the 15360 x 11520 twip design; a 1280-pixel work area is 19200 twips,
// which gives a horizontal factor of 1.25.
Factors ScreenFactors(int workAreaWidthTwips, int screenHeightTwips) {
    return {double(workAreaWidthTwips) / Width, double(screenHeightTwips) / Height};
}

TwipRect ScaleControl(const TwipRect& r, const Factors& f, double fTop, double fLeft, double fWidth,
                      double fHeight) {
    // Each value is rounded to the nearest twip separately; for example, left 13080 at factor 1.25
    // and fLeft 1 gives 16350.
    return {int(std::lround(r.left * f.horizontal * fLeft)),
            int(std::lround(r.top * f.vertical * fTop)),
            int(std::lround(r.width * f.horizontal * fWidth)),
            int(std::lround(r.height * f.vertical * fHeight))};
}

int ToPixels(int twips) {
    // Rounds to the nearest pixel: 255 twips give 17, and 7 twips (0.47) give 0.
    return int(std::lround(double(twips) / TwipsPerPixel));
}

int ToTwips(int pixels) {
    return pixels * TwipsPerPixel;
}

QRect ToPixels(const TwipRect& r) {
    return {ToPixels(r.left), ToPixels(r.top), ToPixels(r.width), ToPixels(r.height)};
}

} // namespace design
