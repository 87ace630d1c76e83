// SPDX-License-Identifier: MIT
#pragma once
#include <QFont>
#include <QString>

#include "telop/telop_params.h"

#include <cstdint>
#include <vector>

// Caption fonts and the width of a caption, from the font's per-character advances: the
// strip and the estimate given to clients both depend on this one measurement.
namespace telop {

// The face captions fall back to; a fontconfig alias maps it to the IPA Mincho fonts.
QString FallbackFontName();

// `name` when an installed family has exactly that name (letter case counts), else the
// fallback.
QString ResolveFontName(const QString& name);

// The caption font: `name` as given (resolve it first), the size in points at the fixed
// 15 twips per pixel of the layout (96 dpi whatever the screen says), no kerning so that
// the drawn text matches the summed advances.
QFont MakeTelopFont(const QString& name, std::int16_t sizePoints, bool bold, bool italic);

// Control characters (a caption is one line) shown as spaces.
QString DisplayText(const QString& message);

// Width in twips: the sum of the characters' advances × 15, plus a quarter of the font
// height for italic overhang. Saturates at the 32-bit limit.
std::int32_t MeasureTextWidth(const QString& text, const QString& fontName, std::int16_t sizePoints,
                              bool bold, bool italic);

// Pixel offset of every character start (one more entry: the total), for drawing.
std::vector<std::int64_t> CharacterOffsets(const QString& text, const QFont& font);

// Estimated seconds of a caption on the primary screen (needs a GUI application).

std::int32_t EstimateOnScreen(const TelopParams& params);

} // namespace telop
