// SPDX-License-Identifier: MIT
#pragma once
#include <QColor>
#include <QRect>
#include <QSize>

// Where the default print-window pictures (Prt/印刷確認00..05.bmp) put their touch zones,
// status box and progress lamps, in pixels of the picture at 1024 x 768. The print window
// lays its zones over these rectangles and scales them like the picture; the default-skin
// generator paints its buttons inside the same rectangles.
namespace skins::print_screen {

inline constexpr QSize kPictureSize{480, 320};
// The print window's background colour: where a picture shows it, the window is see-through.
inline constexpr QRgb kBackground = 0xFFC8D0DA;
inline constexpr QRect kPrintZone{40, 220, 180, 72};        // zone 0, "印刷する"
inline constexpr QRect kCancelZone{260, 220, 180, 72};      // zone 1, "やめる"
inline constexpr QRect kAcknowledgeZone{150, 228, 180, 64}; // zone 2, "確認"
inline constexpr QRect kStatusText{40, 150, 400, 56};       // printer status on the error screen
inline constexpr int kLampCount = 11;
// Lamp i of the printing animation: a row across the lower part of the printing screen.
constexpr QRect lampRect(int i) {
    return QRect(43 + 36 * i, 236, 24, 24);
}

} // namespace skins::print_screen
