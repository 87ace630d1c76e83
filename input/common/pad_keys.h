// SPDX-License-Identifier: MIT
#pragma once
#include <QString>

#include <vector>

// The pads name their keys by the virtual-key codes of the Japanese 106-key layout, so that a
// key table reads like the keyboard it imitates.
namespace pad {

enum Code : int {
    Back = 0x08,
    Tab = 0x09,
    Return = 0x0D,
    Shift = 0x10,
    Escape = 0x1B,
    Convert = 0x1C,
    Space = 0x20,
    End = 0x23,
    Home = 0x24,
    Left = 0x25,
    Right = 0x27,
    Multiply = 0x6A,
    Add = 0x6B,
    Subtract = 0x6D,
    F7 = 0x76,
    Oem1 = 0xBA,      // :  *
    OemPlus = 0xBB,   // ;  +
    OemComma = 0xBC,  // ,  <
    OemMinus = 0xBD,  // -  =
    OemPeriod = 0xBE, // .  >
    Oem2 = 0xBF,      // /  ?
    Oem3 = 0xC0,      // @  `
    Oem4 = 0xDB,      // [  {
    Oem5 = 0xDC,      // \  |
    Oem6 = 0xDD,      // ]  }
    Oem7 = 0xDE,      // ^  ~
    Oem102 = 0xE2,    // \  _
};

constexpr int Letter(char c) {
    return c;
} // 'A'..'Z' are their own codes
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

// The character a stroke types under the Japanese layout, empty for keys that type none
// (Back, arrows, Return, ...). Letters follow Shift only: the pads never use Caps Lock.
QString TypedText(const Stroke& stroke);

// What a sequence types as plain text, for tables and tests.
QString TypedText(const Strokes& strokes);

} // namespace pad
