// SPDX-License-Identifier: MIT
// The kiosk's reader and the editor's loader fed the same lines: whatever one accepts the
// other accepts, and both read the same value, so the editor can never save a file the kiosk
// then refuses at start-up.
#include "kiosk/settings/settings_line.h"
#include "platform/cp932.h"
#include "settings_editor/editor_loader.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// One shared case; accepted is the verdict expected from both readers, and name becomes the test
// name.
struct SharedLine {
    const char* name;
    const char16_t* line;
    bool accepted;
    // The value both sides show for the line's key (see kioskView / editorView); null when
    // only the verdict is compared.
    const char16_t* value;
};

// Button gives the one-based number of the first index set to kTrue, or empty when there is none;
// keys are compared with their trailing space, as SplitSettingsLine must return them, or the view
// gives ? and the value check fails.
QString kioskView(const QString& key, const KioskSettings& s) {
    if (key == u"Button ") {
        const auto it = std::find(s.Button.begin(), s.Button.end(), kTrue);
        return it == s.Button.end() ? QString() : QString::number(it - s.Button.begin() + 1);
    }
    if (key == u"LimitSec ")
        return QString::number(s.LimitSec);
    if (key == u"PDF_PrintTimeOut ")
        return QString::number(s.PDF_PrintTimeOut);
    if (key == u"TimeOut ")
        return QString::number(s.TimeOut);
    if (key == u"FontSize ")
        return QString::number(s.FontSize);
    if (key == u"HomeURL ")
        return s.HomeURL;
    // Any other key gives ?, so a case carrying a value for an unlisted key fails.
    return u"?"_s;
}

// Mirrors kioskView on the editor's fields; LimitSec and HomeURL come back as the field text, so
// 50.5 must load as the text 50.
QString editorView(const QString& key, const EditorFields& f) {
    if (key == u"Button ") {
        const auto it = std::find(f.Check1.begin(), f.Check1.end(), true);
        return it == f.Check1.end() ? QString() : QString::number(it - f.Check1.begin() + 1);
    }
    if (key == u"LimitSec ")
        return f.txtLimitSec;
    if (key == u"PDF_PrintTimeOut ")
        return QString::number(f.PDF_PrintTimeOut);
    if (key == u"TimeOut ")
        return QString::number(f.cboTimeout);
    if (key == u"FontSize ")
        return QString::number(f.sldFontSize);
    if (key == u"HomeURL ")
        return f.txtHome;
    return u"?"_s;
}

class SharedLines : public ::testing::TestWithParam<SharedLine> {};

TEST_P(SharedLines, KioskAndEditorAgree) {
    const SharedLine& c = GetParam();
    const QString line = QString::fromUtf16(c.line);

    KioskSettings kiosk;
    // Any outcome but ConversionError counts as accepted, so an unknown key is accepted too.
    const bool kioskAccepted =
        settings::ApplySettingsLine(line, kiosk).outcome != settings::LineOutcome::ConversionError;
    EditorFields editor;
    const bool editorAccepted =
        settings_editor::LoadEditorFieldsFromBytes(platform::toCp932(line) + "\r\n", editor);

    EXPECT_EQ(kioskAccepted, c.accepted);
    EXPECT_EQ(editorAccepted, c.accepted);
    if (c.value) {
        const QString key = settings::SplitSettingsLine(line).key;
        EXPECT_EQ(kioskView(key, kiosk), QString::fromUtf16(c.value));
        EXPECT_EQ(editorView(key, editor), QString::fromUtf16(c.value));
    }
}

// Halves round to even and other fractions to the nearest: 50.5 and 2.5 give 50 and 2, 50.6 gives
// 51, -0.5 gives 0. A tab after the colon fails a number but stays in text; Button 15 is accepted
// yet ticks no box, so the view is empty.
const SharedLine kLines[] = {
    {"Plain", u"FontSize : 3", true, u"3"},
    {"FractionRoundsHalfToEven", u"LimitSec : 50.5", true, u"50"},
    {"FractionOfACarriedValue", u"PDF_PrintTimeOut : 50.5", true, u"50"},
    {"FractionUp", u"LimitSec : 50.6", true, u"51"},
    {"FractionOfAChoice", u"TimeOut : 2.5", true, u"2"},
    {"FractionOfAnIndex", u"Button 2.5: True", true, u"2"},
    {"LeadingPoint", u"FontSize : .5", true, u"0"},
    {"NegativeHalf", u"LimitSec : -0.5", true, u"0"},
    {"TrailingPoint", u"FontSize : 4.", true, u"4"},
    {"LeadingZeros", u"LimitSec : 0300", true, u"300"},
    {"SpacesAround", u"LimitSec :   300  ", true, u"300"},
    {"TabAfterColonInANumber", u"PDF_PrintTimeOut :\t40", false, nullptr},
    {"TabAfterColonInLimitSec", u"LimitSec :\t300", false, nullptr},
    {"TabAfterColonInText", u"HomeURL :\thttp://a/", true, u"\thttp://a/"},
    {"Exponent", u"FontSize : 1e3", false, nullptr},
    {"Hexadecimal", u"FontSize : 0x10", false, nullptr},
    {"Thousands", u"LimitSec : 1,000", false, nullptr},
    {"EmptyNumber", u"FontSize : ", false, nullptr},
    {"NotANumber", u"LimitSec : abc", false, nullptr},
    {"FullWidthDigit", u"LimitSec : ３", false, nullptr},
    {"OutsideTheChoiceField", u"TimeOut : 40000", false, nullptr},
    {"OutsideThirtyTwoBits", u"PDF_PrintTimeOut : 99999999999", false, nullptr},
    {"ColourNotHex", u"BackColor : xyz", false, nullptr},
    {"ColourTooLong", u"BackColor : 123456789", false, nullptr},
    {"ColourEmpty", u"BorderColor : ", false, nullptr},
    {"Colour", u"BackColor : ff", true, nullptr},
    {"IndexWithoutColon", u"Button 3 True", false, nullptr},
    {"IndexNotANumber", u"Button x: True", false, nullptr},
    {"IndexOutsideIgnored", u"Button 15: True", true, u""},
    {"UnknownKey", u"Unknown : x", true, nullptr},
    {"NoSpace", u"FontSize:x", true, nullptr},
    {"EditorOnlyKey", u"ATRX_Wait : /a/w.jpg", true, nullptr},
};

// Each case's name is its test name, so the names must be unique.
INSTANTIATE_TEST_SUITE_P(Lines, SharedLines, ::testing::ValuesIn(kLines),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
