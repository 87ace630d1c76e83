// SPDX-License-Identifier: MIT
#include "input/key_table.h"

#include <gtest/gtest.h>

namespace {

// keypad defaults to false and is set only for number-pad strokes, which must carry
// KeypadModifier.
struct Case {
    int vk;
    bool shift;
    int key;
    const char16_t* text;
    bool keypad = false;
};

// Every stroke the keyboard pages and the URL pad send, with the character the Japanese
// layout gives it.
const Case cases[] = {
    {'A', false, Qt::Key_A, u"a"},
    {'A', true, Qt::Key_A, u"A"},
    {'Z', true, Qt::Key_Z, u"Z"},
    {'0', false, Qt::Key_0, u"0"},
    {'1', true, Qt::Key_Exclam, u"!"},
    {'2', true, Qt::Key_QuoteDbl, u"\""},
    {'3', true, Qt::Key_NumberSign, u"#"},
    {'4', true, Qt::Key_Dollar, u"$"},
    {'5', true, Qt::Key_Percent, u"%"},
    {'6', true, Qt::Key_Ampersand, u"&"},
    {'7', true, Qt::Key_Apostrophe, u"'"},
    {'8', true, Qt::Key_ParenLeft, u"("},
    {'9', true, Qt::Key_ParenRight, u")"},
    {vk::Oem1, false, Qt::Key_Colon, u":"},
    {vk::OemPlus, false, Qt::Key_Semicolon, u";"},
    {vk::OemComma, false, Qt::Key_Comma, u","},
    {vk::OemComma, true, Qt::Key_Less, u"<"},
    {vk::OemMinus, true, Qt::Key_Equal, u"="},
    {vk::OemPeriod, false, Qt::Key_Period, u"."},
    {vk::OemPeriod, true, Qt::Key_Greater, u">"},
    {vk::Oem2, false, Qt::Key_Slash, u"/"},
    {vk::Oem2, true, Qt::Key_Question, u"?"},
    {vk::Oem3, false, Qt::Key_At, u"@"},
    {vk::Oem3, true, Qt::Key_QuoteLeft, u"`"},
    {vk::Oem4, false, Qt::Key_BracketLeft, u"["},
    {vk::Oem4, true, Qt::Key_BraceLeft, u"{"},
    {vk::Oem5, false, Qt::Key_Backslash, u"\\"},
    {vk::Oem5, true, Qt::Key_Bar, u"|"},
    {vk::Oem6, false, Qt::Key_BracketRight, u"]"},
    {vk::Oem6, true, Qt::Key_BraceRight, u"}"},
    {vk::Oem7, false, Qt::Key_AsciiCircum, u"^"},
    {vk::Oem7, true, Qt::Key_AsciiTilde, u"~"},
    {vk::Oem102, true, Qt::Key_Underscore, u"_"},
    {vk::Multiply, false, Qt::Key_Asterisk, u"*", true},
    {vk::Add, false, Qt::Key_Plus, u"+", true},
    {vk::Subtract, false, Qt::Key_Minus, u"-", true},
    {vk::Numpad0 + 7, false, Qt::Key_7, u"7", true},
    {vk::Return, false, Qt::Key_Return, u"\r"},
    {vk::Back, false, Qt::Key_Backspace, u"\b"},
    {vk::Tab, false, Qt::Key_Tab, u"\t"},
    {vk::Escape, false, Qt::Key_Escape, u"\x1b"},
    {vk::Space, false, Qt::Key_Space, u" "},
    {vk::Left, false, Qt::Key_Left, u""},
    {vk::Right, false, Qt::Key_Right, u""},
    {vk::End, false, Qt::Key_End, u""},
    {vk::Convert, false, Qt::Key_Henkan, u""},
    {vk::F7, false, Qt::Key_F7, u""},
};

// Runs the same check once for each entry of cases.
class KeyTable : public ::testing::TestWithParam<Case> {};

// ShiftModifier must match the shift flag exactly, and KeypadModifier must be present only on
// keypad rows.
TEST_P(KeyTable, StrokeTypesTheJapaneseLayoutCharacter) {
    const Case& c = GetParam();
    const auto key = key_table::Translate(c.vk, c.shift);
    ASSERT_TRUE(key.has_value());
    EXPECT_EQ(key->key, c.key);
    EXPECT_EQ(key->text, QString::fromUtf16(c.text));
    EXPECT_EQ(key->modifiers.testFlag(Qt::ShiftModifier), c.shift);
    EXPECT_EQ(key->modifiers.testFlag(Qt::KeypadModifier), c.keypad);
}

// Names each instance from its code and shift, e.g. 'A' shifted gives "vk65_shift". Each code and
// shift pair appears once in cases, so the names stay unique as gtest requires.
INSTANTIATE_TEST_SUITE_P(Strokes, KeyTable, ::testing::ValuesIn(cases), [](const auto& info) {
    return "vk" + std::to_string(info.param.vk) + (info.param.shift ? "_shift" : "");
});

// Covers codes inside the range that no page sends and values outside any code range, including
// negative ones.
TEST(KeyTableEdges, CodesNoKeySendsAreRefused) {
    for (int code : {0, 0x07, 0x5B /* Windows key */, 0x7B /* F12 */, 0xFF, -1, 100000})
        EXPECT_FALSE(key_table::Translate(code, false).has_value()) << code;
}

// Shift+0 is a known stroke but yields empty text, so callers get a key with no character.
TEST(KeyTableEdges, ShiftedZeroTypesNothingOnTheJapaneseLayout) {
    const auto key = key_table::Translate('0', true);
    ASSERT_TRUE(key.has_value());
    EXPECT_TRUE(key->text.isEmpty());
}

} // namespace
