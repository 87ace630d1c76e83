// SPDX-License-Identifier: MIT
#pragma once
#include <QColor>

#include <cstdint>

// Colour values as the settings file, the telop block and the pictures' generator keep them:
// 32-bit 0x00BBGGRR, red in the low byte.
namespace bgr {

inline QColor ToQColor(std::uint32_t value) {
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

inline std::int32_t FromQColor(const QColor& colour) {
    return std::int32_t(colour.red() | (colour.green() << 8) | (colour.blue() << 16));
}

// 0xRRGGBB as written in style sheets and pictures, to the colour value.
constexpr std::uint32_t FromRgb(std::uint32_t rgb) {
    return ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
}

} // namespace bgr
