// SPDX-License-Identifier: MIT
#include "estimate.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace telop {
namespace {

// Out-of-range values saturate, and in-range ones are truncated toward zero.
std::int32_t clampToInt32(double v) {
    constexpr double lo = std::numeric_limits<std::int32_t>::min();
    constexpr double hi = std::numeric_limits<std::int32_t>::max();
    return std::int32_t(std::clamp(v, lo, hi));
}

} // namespace

std::int32_t EstimateSeconds(std::int64_t textWidthTwips, std::int64_t screenWidthTwips,
                             std::int16_t displaySpeed, std::int16_t displayCount) {
    // Both inputs are integers already, so the half-to-even conversion is the identity;
    // a message wide enough to overflow 32 bits saturates instead.
    const double a = double(clampToInt32(2.0 * double(screenWidthTwips) + double(textWidthTwips)));
    // Example: screen 1920 px (28800 twips), text 3000 twips, so a = 60600; /15 = 4040 px; speed 2
    // gives 2020 ticks; /20 floors to 101 s; count 3 gives 303.
    const double t = std::floor(a / TwipsPerPixel / EffectiveSpeed(displaySpeed));
    const double result = std::floor(t / TicksPerSecond) * double(displayCount);
    return clampToInt32(result);
}

// 24 pt: text height 24/72 × 1440 = 480 twips, strip 528, text top 24.
StripGeometry ComputeStripGeometry(std::int16_t fontSize, int workAreaRightPixels) {
    const double s = EffectiveFontPoints(fontSize);
    StripGeometry g;
    g.stripWidth = workAreaRightPixels * TwipsPerPixel;
    g.stripHeight = int(std::floor(s / 72 * 1440 * 1.1));
    g.textHeight = int(std::floor(s / 72 * 1440));
    g.textTop = int(std::floor(s / 72 * 1440 * 0.05));
    return g;
}

// Half a pixel is added before flooring: 7 twips gives 0 px, 8 gives 1 px.
int TwipsToPixels(std::int64_t twips) {
    return int(std::floor((double(twips) + TwipsPerPixel / 2.0) / TwipsPerPixel));
}

} // namespace telop
