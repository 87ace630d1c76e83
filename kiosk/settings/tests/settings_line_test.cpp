// SPDX-License-Identifier: MIT
#include "kiosk/settings/settings_line.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

using namespace Qt::StringLiterals;
using settings::ApplySettingsLine;
using settings::LineOutcome;

namespace {

// index is compared with beforeSeparator, the text between the key and the first colon.
struct SplitCase {
    QString line;
    bool valid;
    QString key;
    bool hasSeparator;
    QString index;
    QString value;
};

// The key runs through the first space, and the value is everything after the first colon. Without
// a colon, the value is all text after the key. "Button 3: True" splits into "Button ", "3" and "
// True". "Key ::" keeps the second colon in its value. A leading space makes the key just " ". A
// line with no space, such as "NoSpace:x", is not valid.
TEST(SettingsLineSplit, KeyIsUpToFirstSpaceAndValueFollowsFirstColon) {
    const SplitCase cases[] = {
        {u"StartupURL : http://host:8080/a"_s, true, u"StartupURL "_s, true, u""_s,
         u" http://host:8080/a"_s},
        {u"Button 3: True"_s, true, u"Button "_s, true, u"3"_s, u" True"_s},
        {u"Button 3 True"_s, true, u"Button "_s, false, u""_s, u"3 True"_s},
        {u"LogData True"_s, true, u"LogData "_s, false, u""_s, u"True"_s},
        {u" Button 1: True"_s, true, u" "_s, true, u"Button 1"_s, u" True"_s},
        {u"NoSpace:x"_s, false, u""_s, false, u""_s, u""_s},
        {u"Key "_s, true, u"Key "_s, false, u""_s, u""_s},
        {u"Key ::"_s, true, u"Key "_s, true, u""_s, u":"_s},
    };
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        const auto s = settings::SplitSettingsLine(c.line);
        EXPECT_EQ(s.valid, c.valid);
        // Fields of an invalid split are not compared.
        if (!c.valid)
            continue;
        EXPECT_EQ(s.key, c.key);
        EXPECT_EQ(s.hasSeparator, c.hasSeparator);
        EXPECT_EQ(s.beforeSeparator, c.index);
        EXPECT_EQ(s.value, c.value);
    }
}

// holds checks the record after the line is applied, so each case inspects only the field it
// touches, or returns true when only the outcome matters.
struct ApplyCase {
    QString line;
    LineOutcome outcome;
    std::function<bool(const KioskSettings&)> holds;
};

// Nonzero starting values let a case tell a stored value from one left alone: "FontSize : 3x"
// failing leaves 7. DisContents starts as one null item, so an empty stored list is visible.
KioskSettings seeded() {
    KioskSettings s;
    s.MenuPosition = 1;
    s.FontSize = 7;
    s.ButtonScale = 0.5;
    s.DisContents = QStringList{QString()};
    return s;
}

// Each line is applied to a fresh seeded record. None of these keys is a skin key, so every case
// must report skinIndex -1.
TEST(SettingsLineApply, KeyTable) {
    using O = LineOutcome;
    // Button indices 1 to 14 fill Button[0] to Button[13], and a decimal index is rounded first,
    // so "2.6" lands in Button[2]. Out-of-range indices are Ignored, including one too long for
    // any integer. A missing colon, an empty index or a non-numeric index is a ConversionError.
    // ButtonAction counts from 10, so index 10 fills ButtonAction[0] and index 9 is Ignored.
    // Values are trimmed, but colons inside them stay.
    const ApplyCase cases[] = {
        // Booleans: "TRUE" in any case with any surrounding spaces, everything else false.
        {u"Button 3: true"_s, O::Stored, [](auto& s) { return s.Button[2] == kTrue; }},
        {u"Button 3:   TRUE  "_s, O::Stored, [](auto& s) { return s.Button[2] == kTrue; }},
        {u"Button 14: True"_s, O::Stored, [](auto& s) { return s.Button[13] == kTrue; }},
        {u"Button 1: yes"_s, O::Stored, [](auto& s) { return s.Button[0] == kFalse; }},
        {u"Button 3 True"_s, O::ConversionError, [](auto& s) { return s.Button[2] == kFalse; }},
        {u"Button x: True"_s, O::ConversionError, [](auto&) { return true; }},
        {u"Button : True"_s, O::ConversionError, [](auto&) { return true; }},
        {u"Button 15: True"_s, O::Ignored,
         [](auto& s) { return s.Button == decltype(s.Button){}; }},
        {u"Button 0: True"_s, O::Ignored, [](auto& s) { return s.Button == decltype(s.Button){}; }},
        {u"Button 99999999999999999999999: True"_s, O::Ignored,
         [](auto& s) { return s.Button == decltype(s.Button){}; }},
        {u"Button 2.6: True"_s, O::Stored, [](auto& s) { return s.Button[2] == kTrue; }},
        {u"ButtonAction 9: x"_s, O::Ignored,
         [](auto& s) { return s.ButtonAction == decltype(s.ButtonAction){}; }},
        {u"ButtonAction 10:  /opt/a b/run  "_s, O::Stored,
         [](auto& s) { return s.ButtonAction[0] == u"/opt/a b/run"_s; }},
        {u"ButtonAction 14: /bin/x:y"_s, O::Stored,
         [](auto& s) { return s.ButtonAction[4] == u"/bin/x:y"_s; }},
        {u"ButtonAction 12 /bin/x"_s, O::ConversionError, [](auto&) { return true; }},
        // Menu size: 30..100 scales, other numbers give 1.0, text fails.
        {u"ButtonSize : 30"_s, O::Stored, [](auto& s) { return s.ButtonScale == 0.65; }},
        {u"ButtonSize : 70"_s, O::Stored, [](auto& s) { return s.ButtonScale == 0.85; }},
        {u"ButtonSize : 100"_s, O::Stored, [](auto& s) { return s.ButtonScale == 1.0; }},
        {u"ButtonSize : 29"_s, O::Stored, [](auto& s) { return s.ButtonScale == 1.0; }},
        {u"ButtonSize : 101"_s, O::Stored, [](auto& s) { return s.ButtonScale == 1.0; }},
        {u"ButtonSize : abc"_s, O::ConversionError, [](auto& s) { return s.ButtonScale == 0.5; }},
        {u"ButtonSize : "_s, O::ConversionError, [](auto& s) { return s.ButtonScale == 0.5; }},
        {u"FontSize : 3"_s, O::Stored, [](auto& s) { return s.FontSize == 3; }},
        {u"FontSize : 2.5"_s, O::Stored, [](auto& s) { return s.FontSize == 2; }},
        {u"FontSize : 3.5"_s, O::Stored, [](auto& s) { return s.FontSize == 4; }},
        {u"FontSize : 3x"_s, O::ConversionError, [](auto& s) { return s.FontSize == 7; }},
        // Only the first colon separates: a port number stays in the URL.
        {u"StartupURL : http://host:8080/a"_s, O::Stored,
         [](auto& s) { return s.StartupURL == u"http://host:8080/a"_s; }},
        {u"HomeURL :   file:///srv/home.htm  "_s, O::Stored,
         [](auto& s) { return s.HomeURL == u"file:///srv/home.htm"_s; }},
        {u"HelpURL : ヘルプ.htm"_s, O::Stored,
         [](auto& s) { return s.HelpURL == u"ヘルプ.htm"_s; }},
        {u"LogData : TRUE"_s, O::Stored, [](auto& s) { return s.LogData == kTrue; }},
        {u"LogPath :  /var/log/kiosk "_s, O::Stored,
         [](auto& s) { return s.LogPath == u"/var/log/kiosk"_s; }},
        {u"MenuPosition : left"_s, O::Stored, [](auto& s) { return s.MenuPosition == 1; }},
        {u"MenuPosition :  Right "_s, O::Stored, [](auto& s) { return s.MenuPosition == 0; }},
        {u"MenuPosition : NONE"_s, O::Stored, [](auto& s) { return s.MenuPosition == 2; }},
        {u"MenuPosition : top"_s, O::Ignored, [](auto& s) { return s.MenuPosition == 1; }},
        {u"MenuPosition : "_s, O::Ignored, [](auto& s) { return s.MenuPosition == 1; }},
        {u"DisContents : .exe; .zip"_s, O::Stored,
         [](auto& s) {
             // Items are split on ';' without trimming, so the space before ".zip" stays. An empty
             // value gives an empty list.
             return s.DisContents == QStringList{u".exe"_s, u" .zip"_s};
         }},
        {u"DisContents : "_s, O::Stored, [](auto& s) { return s.DisContents.isEmpty(); }},
        {u"DisContents : a;"_s, O::Stored,
         [](auto& s) {
             // A trailing ';' leaves a final null item rather than dropping it.
             return s.DisContents == QStringList{u"a"_s, QString()};
         }},
        {u"rBtnClick : TRUE"_s, O::Stored, [](auto& s) { return s.RightClickAllowed == kFalse; }},
        {u"rBtnClick : False"_s, O::Stored, [](auto& s) { return s.RightClickAllowed == kTrue; }},
        // Colours are hexadecimal 0x00BBGGRR: "FF" is red.
        {u"BackColor : FF"_s, O::Stored, [](auto& s) { return s.BackColor == 255; }},
        {u"BackColor : 0000FF"_s, O::Stored, [](auto& s) { return s.BackColor == 255; }},
        {u"BackColor : FFFFFF"_s, O::Stored, [](auto& s) { return s.BackColor == 0xFFFFFF; }},
        {u"BorderColor : 00ff00"_s, O::Stored, [](auto& s) { return s.BorderColor == 0xFF00; }},
        {u"BackColor : GG"_s, O::ConversionError, [](auto& s) { return s.BackColor == 0; }},
        {u"BackColor : "_s, O::ConversionError, [](auto&) { return true; }},
        {u"BackColor : &HFF"_s, O::ConversionError, [](auto&) { return true; }},
        {u"BackColor : 123456789"_s, O::ConversionError, [](auto&) { return true; }},
        {u"LogoView : true"_s, O::Stored, [](auto& s) { return s.LogoView == kTrue; }},
        {u"LimitSec : 300"_s, O::Stored, [](auto& s) { return s.LimitSec == 300; }},
        {u"LimitSec : 0"_s, O::Stored, [](auto& s) { return s.LimitSec == 0; }},
        {u"LimitSec : 99999999999"_s, O::ConversionError, [](auto&) { return true; }},
        {u"TimeOut : 2"_s, O::Stored, [](auto& s) { return s.TimeOut == 2; }},
        {u"TimeOut : -1"_s, O::Stored, [](auto& s) { return s.TimeOut == -1; }},
        {u"TimeOut : 40000"_s, O::ConversionError, [](auto& s) { return s.TimeOut == 0; }},
        {u"TimeOutExec :  /usr/bin/xscreensaver "_s, O::Stored,
         [](auto& s) {
             // Each media key stores its trimmed path in its own media_path slot of MediaPaths.
             return s.MediaPaths[media_path::TimeOutExec] == u"/usr/bin/xscreensaver"_s;
         }},
        {u"DeadEndPic : /p/dead.bmp"_s, O::Stored,
         [](auto& s) { return s.MediaPaths[media_path::DeadEndPic] == u"/p/dead.bmp"_s; }},
        {u"DeadEndSnd : /p/dead.wav"_s, O::Stored,
         [](auto& s) { return s.MediaPaths[media_path::DeadEndSnd] == u"/p/dead.wav"_s; }},
        {u"BtnClickSnd : /p/b.wav"_s, O::Stored,
         [](auto& s) { return s.MediaPaths[media_path::BtnClickSnd] == u"/p/b.wav"_s; }},
        {u"HPClickSnd : /p/h.wav"_s, O::Stored,
         [](auto& s) { return s.MediaPaths[media_path::HPClickSnd] == u"/p/h.wav"_s; }},
        {u"MouseCursor : True"_s, O::Stored, [](auto& s) { return s.MouseCursor == kTrue; }},
        {u"PrintFrame : TRUE"_s, O::Stored, [](auto& s) { return s.PrintFrame == kTrue; }},
        {u"PDF_PrintTimeOut :  45 "_s, O::Stored, [](auto& s) { return s.PDF_PrintTimeOut == 45; }},
        {u"Html_PrintTimeOut : 30"_s, O::Stored, [](auto& s) { return s.Html_PrintTimeOut == 30; }},
        {u"Html_PrintTimeOut : x"_s, O::ConversionError, [](auto&) { return true; }},
        // Not stored, unknown, or not a key at all.
        {u"ATRX_Wait : /p/w.bmp"_s, O::Ignored, [](auto&) { return true; }},
        {u" Button 1: True"_s, O::Ignored, [](auto& s) { return s.Button[0] == kFalse; }},
        {u"button 1: True"_s, O::Ignored, [](auto& s) { return s.Button[0] == kFalse; }},
        {u"StartupURL: http://x/"_s, O::Ignored, [](auto& s) { return s.StartupURL.isEmpty(); }},
        {u"FontSize"_s, O::Ignored, [](auto& s) { return s.FontSize == 7; }},
        {u""_s, O::Ignored, [](auto&) { return true; }},
        {u"Unknown : 1"_s, O::Ignored, [](auto&) { return true; }},
    };
    // The three stored ButtonSize points fit 0.5 + n/200 (30 gives 0.65), and sizes outside
    // 30..100 give 1.0. FontSize rounds halves to even, so 2.5 gives 2 and 3.5 gives 4.
    // MenuPosition maps left, right and none in any case to 1, 0 and 2, and ignores other words.
    // rBtnClick is stored inverted. Keys must match case and be followed by a space, so
    // "StartupURL:" and "button" are Ignored.
    for (const ApplyCase& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        KioskSettings s = seeded();
        const auto r = ApplySettingsLine(c.line, s);
        // A ConversionError leaves the field as it was. "BackColor : GG" keeps 0, "TimeOut :
        // 40000" keeps 0 while -1 is stored, and an eleven-digit LimitSec fails.
        EXPECT_EQ(r.outcome, c.outcome);
        EXPECT_EQ(r.skinIndex, -1);
        EXPECT_TRUE(c.holds(s));
    }
}

// Each of the eight skin keys stores its path trimmed with the CJK text intact. It returns its
// skin_path index, which the reader passes to the skin loader hook. The other seven slots stay
// null.
TEST(SettingsLineApply, SkinKeysStoreTrimmedPathAndNameTheirIndex) {
    const std::pair<QString, int> keys[] = {
        {u"LogoFile "_s, skin_path::LogoFile}, {u"LogoAC "_s, skin_path::LogoAC},
        {u"MainBtn "_s, skin_path::MainBtn},   {u"UrlBtn "_s, skin_path::UrlBtn},
        {u"KbdBtn "_s, skin_path::KbdBtn},     {u"AlphaNumBtn "_s, skin_path::AlphaNumBtn},
        {u"MarkBtn "_s, skin_path::MarkBtn},   {u"KanaBtn "_s, skin_path::KanaBtn},
    };
    for (const auto& [key, index] : keys) {
        SCOPED_TRACE(key.toStdString());
        KioskSettings s;
        const auto r = ApplySettingsLine(key + u":  /skins/画像 "_s, s);
        EXPECT_EQ(r.outcome, LineOutcome::Stored);
        EXPECT_EQ(r.skinIndex, index);
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(s.SkinPaths[i], i == index ? u"/skins/画像"_s : QString());
    }
}

// ParseInteger trims spaces, accepts a sign and a decimal point, and rounds halves to even: "1.5"
// gives 2, "2.5" gives 2, "-2.5" gives -2 and ".5" gives 0. It returns nullopt for empty or blank
// text, a lone sign, exponents, thousands separators, hex, inner spaces, full-width digits and
// anything outside the bounds.
TEST(SettingsNumbers, ParseIntegerRoundsHalvesToEvenAndChecksRange) {
    struct Case {
        QString text;
        std::optional<std::int64_t> expected;
    };
    const Case cases[] = {
        {u"42"_s, 42},   {u"  42  "_s, 42},   {u"+7"_s, 7},     {u"-7"_s, -7},
        {u"0.5"_s, 0},   {u"1.5"_s, 2},       {u"2.5"_s, 2},    {u"-2.5"_s, -2},
        {u".5"_s, 0},    {u"3."_s, 3},        {u""_s, {}},      {u"   "_s, {}},
        {u"-"_s, {}},    {u"1e3"_s, {}},      {u"1,000"_s, {}}, {u"0x10"_s, {}},
        {u"4 2"_s, {}},  {u"32767"_s, 32767}, {u"32768"_s, {}}, {u"-32768"_s, -32768},
        {u"１２"_s, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // The bounds are the signed 16-bit range, so 32767 and -32768 pass and 32768 fails.
        EXPECT_EQ(settings::ParseInteger(c.text, -32768, 32767), c.expected);
    }
}

} // namespace
