// SPDX-License-Identifier: MIT
#pragma once
#include "input/key_table.h"

#include <QString>

#include <vector>

// The pads name their keys by the virtual-key codes of the Japanese 106-key layout, so that a
// key table reads like the keyboard it imitates. Letters and digits are their own codes.
namespace pad {

// Key codes: the virtual keys of the key delivery's table.
using vk::Add, vk::Back, vk::Convert, vk::End, vk::Escape, vk::F7, vk::Home, vk::Left, vk::Multiply,
    vk::Return, vk::Right, vk::Shift, vk::Space, vk::Subtract, vk::Tab;
using vk::Oem1, vk::Oem102, vk::Oem2, vk::Oem3, vk::Oem4, vk::Oem5, vk::Oem6, vk::Oem7,
    vk::OemComma, vk::OemMinus, vk::OemPeriod, vk::OemPlus;

constexpr int Letter(char c) {
    return c;
}
constexpr int Digit(int d) {
    return '0' + d;
}

// One key stroke: the key down and up, wrapped in Shift when asked.
struct Stroke {
    int key = 0;
    bool shift = false;
    friend bool operator==(const Stroke&, const Stroke&) = default;
};
using Strokes = std::vector<Stroke>;

// The character a stroke types under the Japanese layout (the key table of the key delivery),
// empty for keys that type none (Back, arrows, Return, ...).
QString TypedText(const Stroke& stroke);

// What a sequence types as plain text, for tables and tests.
QString TypedText(const Strokes& strokes);

} // namespace pad
