// SPDX-License-Identifier: MIT
#pragma once
#include <QString>
#include <Qt>

#include <optional>

// The Windows virtual-key codes the touch keyboard and the URL pad are written in. Letters and
// digits are their own ASCII codes ('A'..'Z', '0'..'9').
namespace vk {
constexpr int Back = 0x08;
constexpr int Tab = 0x09;
constexpr int Return = 0x0D;
constexpr int Shift = 0x10;
constexpr int Control = 0x11;
constexpr int Menu = 0x12; // Alt
constexpr int Convert = 0x1C;
constexpr int Escape = 0x1B;
constexpr int Space = 0x20;
constexpr int End = 0x23;
constexpr int Home = 0x24;
constexpr int Left = 0x25;
constexpr int Up = 0x26;
constexpr int Right = 0x27;
constexpr int Down = 0x28;
constexpr int Delete = 0x2E;
constexpr int Numpad0 = 0x60; // ..Numpad9 = 0x69
constexpr int Multiply = 0x6A;
constexpr int Add = 0x6B;
constexpr int Subtract = 0x6D;
constexpr int Decimal = 0x6E;
constexpr int Divide = 0x6F;
constexpr int F1 = 0x70;
constexpr int F7 = 0x76;
constexpr int Oem1 = 0xBA;      // ':' '*'
constexpr int OemPlus = 0xBB;   // ';' '+'
constexpr int OemComma = 0xBC;  // ',' '<'
constexpr int OemMinus = 0xBD;  // '-' '='
constexpr int OemPeriod = 0xBE; // '.' '>'
constexpr int Oem2 = 0xBF;      // '/' '?'
constexpr int Oem3 = 0xC0;      // '@' '`'
constexpr int Oem4 = 0xDB;      // '[' '{'
constexpr int Oem5 = 0xDC;      // '\' '|'
constexpr int Oem6 = 0xDD;      // ']' '}'
constexpr int Oem7 = 0xDE;      // '^' '~'
constexpr int Oem102 = 0xE2;    // '\' '_'
} // namespace vk

namespace key_table {

// What one virtual key, with or without Shift, is as a Qt key event under the Japanese (106/109)
// keyboard layout: the Qt key, the modifiers the event carries and the text it types (empty for
// keys that type nothing, such as arrows, F7 and Convert).
struct QtKey {
    int key = 0;
    Qt::KeyboardModifiers modifiers;
    QString text;
    bool operator==(const QtKey&) const = default;
};

// Nothing for a code the kiosk's keys never send.
std::optional<QtKey> Translate(int virtualKey, bool shift);

} // namespace key_table
