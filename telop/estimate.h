// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>

// Pure arithmetic of the strip: units are twips (15 per pixel) as in the caption layout,
// so figures match what clients of the old installations were told.
namespace telop {

constexpr int TwipsPerPixel = 15;
constexpr int TicksPerSecond = 20;

// A speed of 0 would never move the text (and divide by zero in the estimate), a negative
// one would move it away from the end: both run at 1 pixel per tick.
constexpr int EffectiveSpeed(std::int16_t displaySpeed) {
    return displaySpeed > 0 ? displaySpeed : 1;
}

// Passes across the strip: 0 or negative counts still make one.
constexpr int EffectivePasses(std::int16_t displayCount) {
    return displayCount > 0 ? displayCount : 1;
}

// Estimated seconds on screen. Two screen widths per pass plus the text, as clients have
// always been told, although a pass really travels strip width plus text width. A zero or
// negative count multiplies as given (0 or a negative figure) so the replies stay as before.
std::int32_t EstimateSeconds(std::int64_t textWidthTwips, std::int64_t screenWidthTwips,
                             std::int16_t displaySpeed, std::int16_t displayCount);

// Font sizes that give a strip at least one pixel high and never taller than any screen.
constexpr int MinFontPoints = 1;
constexpr int MaxFontPoints = 500;
constexpr int EffectiveFontPoints(std::int16_t fontSize) {
    return fontSize < MinFontPoints ? MinFontPoints
                                    : (fontSize > MaxFontPoints ? MaxFontPoints : fontSize);
}

// Strip and text box geometry for a font size in points, all in twips.
struct StripGeometry {
    int stripWidth = 0;
    int stripHeight = 0;
    int textHeight = 0;
    int textTop = 0;
};
StripGeometry ComputeStripGeometry(std::int16_t fontSize, int workAreaRightPixels);

// Pixels from twips, rounded to the nearest pixel as the old runtime placed controls.
int TwipsToPixels(std::int64_t twips);

} // namespace telop
