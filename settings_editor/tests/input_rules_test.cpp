// SPDX-License-Identifier: MIT
#include "settings_editor/input_rules.h"

#include <gtest/gtest.h>

#include <functional>

using namespace editor_rules;
using namespace Qt::StringLiterals;

namespace {

// The fields that typeInto can drive.
enum class Field { LimitSec, LimitTime, Colour };

// Types `keys` at the end of `text` the way the field's handlers see them: the key filter
// first, then the change rule on the new text. '\b' is backspace.
QString typeInto(Field field, QString text, const QString& keys) {
    for (QChar ch : keys) {
        bool accepted = false;
        switch (field) {
        case Field::LimitSec:
            // The filter sees the text as it was before the key.
            accepted = acceptLimitSecKey(ch, text);
            break;
        case Field::LimitTime:
            accepted = acceptLimitTimeKey(ch);
            break;
        case Field::Colour:
            accepted = acceptColourKey(ch, text);
            break;
        }
        // A refused key changes nothing and skips the change rule.
        if (!accepted)
            continue;
        if (ch == kBackspace)
            text.chop(1);
        else
            text += ch;
        // std::nullopt leaves the text as typed; a value replaces it.
        std::optional<QString> corrected;
        switch (field) {
        case Field::LimitSec:
            corrected = limitSecOnChange(text);
            break;
        case Field::LimitTime:
            corrected = limitTimeOnChange(text);
            break;
        case Field::Colour:
            corrected = colourOnChange(text);
            break;
        }
        if (corrected)
            text = *corrected;
    }
    return text;
}

// start is the text already in the field, keys are typed after it, and expected is the result.
struct TypingCase {
    const char* name;
    Field field;
    const char16_t* start;
    const char16_t* keys;
    const char16_t* expected;
};

class Typing : public ::testing::TestWithParam<TypingCase> {};

TEST_P(Typing, GivesTheCorrectedText) {
    const TypingCase& c = GetParam();
    EXPECT_EQ(typeInto(c.field, QString::fromUtf16(c.start), QString::fromUtf16(c.keys)),
              QString::fromUtf16(c.expected));
}

// "4000" plus "9" makes 40009, which is rewritten to 36000. "12345" plus "6" is refused by the
// filter. The "." after 12000 is taken but the "5" is refused. "9.9.9" is not a number, so nothing
// corrects it. LimitTime turns "0123" into "123", "1234" into "600" and "0505" into "505". Colour
// keeps f, 0 and 1 from "fgG-0xZ1".
const TypingCase kTyping[] = {
    {"LimitSecNineInto4000", Field::LimitSec, u"4000", u"9", u"36000"},
    {"LimitSecFourInto3600", Field::LimitSec, u"3600", u"4", u"36000"},
    {"LimitSecAtLimitStays", Field::LimitSec, u"3600", u"0", u"36000"},
    {"LimitSecSixthDigitDropped", Field::LimitSec, u"12345", u"6", u"12345"},
    {"LimitSecPointAfterFiveDigits", Field::LimitSec, u"12000", u".5", u"12000."},
    {"LimitSecLettersDropped", Field::LimitSec, u"", u"a1-b2 ", u"12"},
    {"LimitSecBackspaceToBlank", Field::LimitSec, u"120", u"\b\b\b", u""},
    {"LimitSecTwoPointsNotANumber", Field::LimitSec, u"", u"9.9.9", u"9.9.9"},
    {"LimitTimeLeadingZeroCut", Field::LimitTime, u"", u"0123", u"123"},
    {"LimitTimeAbove600", Field::LimitTime, u"", u"1234", u"600"},
    {"LimitTimeExactly600", Field::LimitTime, u"", u"600", u"600"},
    {"LimitTimePointDropped", Field::LimitTime, u"", u"1.5", u"15"},
    {"LimitTimeFourthDigitKeepsLastThree", Field::LimitTime, u"050", u"5", u"505"},
    {"ColourLettersKeepCase", Field::Colour, u"", u"abc123", u"abc123"},
    {"ColourSeventhDigitDropped", Field::Colour, u"ABC123", u"4", u"ABC123"},
    {"ColourNonHexDropped", Field::Colour, u"", u"fgG-0xZ1", u"f01"},
    {"ColourBackspace", Field::Colour, u"FFFFFF", u"\b\bA", u"FFFFA"},
};

INSTANTIATE_TEST_SUITE_P(Fields, Typing, ::testing::ValuesIn(kTyping),
                         [](const auto& info) { return std::string(info.param.name); });

// Applies the change rules to whole pasted text: "99999999" is capped at 36000, "0045" becomes
// "045", and non-numbers and "45" are left as they are.
TEST(InputRules, PastedTextIsCorrectedOnlyAsTheChangeRulesSay) {
    EXPECT_EQ(limitSecOnChange(u"99999999"_s), u"36000"_s);
    EXPECT_FALSE(limitSecOnChange(u"12abc"_s));
    EXPECT_EQ(limitTimeOnChange(u"45"_s), std::nullopt);
    EXPECT_EQ(limitTimeOnChange(u"0045"_s), u"045"_s);
    EXPECT_FALSE(limitTimeOnChange(u"x1234"_s));
    EXPECT_EQ(colourOnChange(u"00ABCDEF"_s), u"ABCDEF"_s);
    EXPECT_FALSE(colourOnChange(u"xyz"_s));
}

// On leaving a field, blank seconds and blank colours become "0". Times below 60, blank times and
// non-numbers become "60".
TEST(InputRules, LeavingAFieldFillsBlanksAndRaisesShortTimes) {
    EXPECT_EQ(limitSecOnLeave(u""_s), u"0"_s);
    EXPECT_EQ(limitSecOnLeave(u"  "_s), u"0"_s);
    EXPECT_EQ(limitSecOnLeave(u"15"_s), u"15"_s);
    EXPECT_EQ(limitTimeOnLeave(u"45"_s), u"60"_s);
    EXPECT_EQ(limitTimeOnLeave(u""_s), u"60"_s);
    EXPECT_EQ(limitTimeOnLeave(u"abc"_s), u"60"_s);
    EXPECT_EQ(limitTimeOnLeave(u"60"_s), u"60"_s);
    EXPECT_EQ(limitTimeOnLeave(u"300"_s), u"300"_s);
    EXPECT_EQ(colourOnLeave(u" "_s), u"0"_s);
    EXPECT_EQ(colourOnLeave(u"ff"_s), u"ff"_s);
    EXPECT_EQ(colourOnEnter(u""_s), u"0"_s);
}

// The text is read as hex, and empty gives 0. Text that does not parse, such as "red" or "12 34",
// returns the previous swatch passed in, here 7.
TEST(InputRules, SwatchFollowsTheColourText) {
    EXPECT_EQ(swatchAfterChange(u"abc123"_s, 7), 0xABC123);
    EXPECT_EQ(swatchAfterChange(u"FF"_s, 7), 0xFF);
    EXPECT_EQ(swatchAfterChange(u""_s, 7), 0);
    EXPECT_EQ(swatchAfterChange(u"red"_s, 7), 7);
    EXPECT_EQ(swatchAfterChange(u"12 34"_s, 7), 7);
}

// Upper-case hex without zero padding; 0 gives "0".
TEST(InputRules, ColourDialogTextIsUpperCaseWithoutLeadingZeros) {
    EXPECT_EQ(colourText(0xFFFFFF), u"FFFFFF"_s);
    EXPECT_EQ(colourText(0x0000FF), u"FF"_s);
    EXPECT_EQ(colourText(0x00ab01), u"AB01"_s);
    EXPECT_EQ(colourText(0), u"0"_s);
}

// isNumber trims spaces and needs at least one digit and at most one point. leadingNumber reads
// the longest numeric prefix, giving 0 when there is none.
TEST(InputRules, NumbersAndLeadingNumbers) {
    EXPECT_TRUE(isNumber(u" 12.5 "_s));
    EXPECT_TRUE(isNumber(u".5"_s));
    EXPECT_FALSE(isNumber(u"."_s));
    EXPECT_FALSE(isNumber(u""_s));
    EXPECT_FALSE(isNumber(u"1.2.3"_s));
    EXPECT_DOUBLE_EQ(leadingNumber(u"12.5"_s), 12.5);
    EXPECT_DOUBLE_EQ(leadingNumber(u"1.2.3"_s), 1.2);
    EXPECT_DOUBLE_EQ(leadingNumber(u"abc"_s), 0);
    EXPECT_DOUBLE_EQ(leadingNumber(u"."_s), 0);
}

} // namespace
