// SPDX-License-Identifier: MIT
#include "kiosk/settings/settings_line.h"

#include <QHash>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace settings {
namespace {

// The kind decides how ParseSettingsLine converts a value and where ApplySettingsLine stores it.
enum class Kind {
    Button,
    ButtonAction,
    ButtonSize,
    Int32,
    Int16,
    Text,
    Boolean,
    MenuPosition,
    DisContents,
    RightClick,
    Color,
    Skin,
    Media,
    NotStored,
};

// Only the member pointer matching `kind` is set, and Kind::Color uses `int32`; the others stay
// null.
struct KeyEntry {
    Kind kind = Kind::NotStored;
    int index = 0;                          // SkinPaths / MediaPaths element
    QString KioskSettings::*text = nullptr; // Kind::Text
    std::int16_t KioskSettings::*flag = nullptr;
    std::int32_t KioskSettings::*int32 = nullptr;
    std::int16_t KioskSettings::*int16 = nullptr;
};

KeyEntry text(QString KioskSettings::*field) {
    KeyEntry e;
    e.kind = Kind::Text;
    e.text = field;
    return e;
}
KeyEntry flag(std::int16_t KioskSettings::*field) {
    KeyEntry e;
    e.kind = Kind::Boolean;
    e.flag = field;
    return e;
}
KeyEntry int32(std::int32_t KioskSettings::*field, Kind kind = Kind::Int32) {
    KeyEntry e;
    e.kind = kind;
    e.int32 = field;
    return e;
}
KeyEntry int16(std::int16_t KioskSettings::*field) {
    KeyEntry e;
    e.kind = Kind::Int16;
    e.int16 = field;
    return e;
}
KeyEntry indexed(Kind kind, int index = 0) {
    KeyEntry e;
    e.kind = kind;
    e.index = index;
    return e;
}

// Keys include the trailing space that SplitSettingsLine keeps and are matched case-sensitively,
// so "button 3:TRUE" is not found and the line is ignored.
const QHash<QString, KeyEntry>& keyTable() {
    static const QHash<QString, KeyEntry> table = {
        {u"Button "_s, indexed(Kind::Button)},
        {u"ButtonAction "_s, indexed(Kind::ButtonAction)},
        {u"ButtonSize "_s, indexed(Kind::ButtonSize)},
        {u"FontSize "_s, int32(&KioskSettings::FontSize)},
        {u"StartupURL "_s, text(&KioskSettings::StartupURL)},
        {u"HomeURL "_s, text(&KioskSettings::HomeURL)},
        {u"HelpURL "_s, text(&KioskSettings::HelpURL)},
        {u"LogData "_s, flag(&KioskSettings::LogData)},
        {u"LogPath "_s, text(&KioskSettings::LogPath)},
        {u"MenuPosition "_s, indexed(Kind::MenuPosition)},
        {u"DisContents "_s, indexed(Kind::DisContents)},
        {u"rBtnClick "_s, indexed(Kind::RightClick)},
        {u"BackColor "_s, int32(&KioskSettings::BackColor, Kind::Color)},
        {u"BorderColor "_s, int32(&KioskSettings::BorderColor, Kind::Color)},
        {u"LogoView "_s, flag(&KioskSettings::LogoView)},
        {u"LogoFile "_s, indexed(Kind::Skin, skin_path::LogoFile)},
        {u"LogoAC "_s, indexed(Kind::Skin, skin_path::LogoAC)},
        {u"MainBtn "_s, indexed(Kind::Skin, skin_path::MainBtn)},
        {u"UrlBtn "_s, indexed(Kind::Skin, skin_path::UrlBtn)},
        {u"KbdBtn "_s, indexed(Kind::Skin, skin_path::KbdBtn)},
        {u"AlphaNumBtn "_s, indexed(Kind::Skin, skin_path::AlphaNumBtn)},
        {u"MarkBtn "_s, indexed(Kind::Skin, skin_path::MarkBtn)},
        {u"KanaBtn "_s, indexed(Kind::Skin, skin_path::KanaBtn)},
        {u"LimitSec "_s, int32(&KioskSettings::LimitSec)},
        {u"TimeOut "_s, int16(&KioskSettings::TimeOut)},
        {u"TimeOutExec "_s, indexed(Kind::Media, media_path::TimeOutExec)},
        {u"DeadEndPic "_s, indexed(Kind::Media, media_path::DeadEndPic)},
        {u"DeadEndSnd "_s, indexed(Kind::Media, media_path::DeadEndSnd)},
        {u"BtnClickSnd "_s, indexed(Kind::Media, media_path::BtnClickSnd)},
        {u"HPClickSnd "_s, indexed(Kind::Media, media_path::HPClickSnd)},
        {u"MouseCursor "_s, flag(&KioskSettings::MouseCursor)},
        {u"PrintFrame "_s, flag(&KioskSettings::PrintFrame)},
        {u"PDF_PrintTimeOut "_s, int32(&KioskSettings::PDF_PrintTimeOut)},
        {u"Html_PrintTimeOut "_s, int32(&KioskSettings::Html_PrintTimeOut)},
        // Kept for the companion attract-screen program; only the editor reads them.
        {u"ATRX_Wait "_s, indexed(Kind::NotStored)},
        {u"ATRX_Wait2 "_s, indexed(Kind::NotStored)},
        {u"ATRX_Wav "_s, indexed(Kind::NotStored)},
    };
    return table;
}

// Held as 64-bit so they can be passed as the range of ParseInteger.
constexpr std::int64_t kInt32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kInt32Max = std::numeric_limits<std::int32_t>::max();

std::int16_t flagOf(bool value) {
    return value ? kTrue : kFalse;
}

// Only skin lines pass an index, which ReadSettings hands to its skinPathRead hook; -1 means no
// hook call.
LineResult stored(int skinIndex = -1) {
    return {LineOutcome::Stored, skinIndex};
}
constexpr LineResult kIgnored{LineOutcome::Ignored, -1};
constexpr LineResult kConversionError{LineOutcome::ConversionError, -1};

} // namespace

// Only U+0020 is removed; a tab stays, so "12\t" then fails as a number.
QString TrimSpaces(QStringView text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin] == u' ')
        ++begin;
    while (end > begin && text[end - 1] == u' ')
        --end;
    return text.sliced(begin, end - begin).toString();
}

// Anything but TRUE in any letter case is false, including an empty value, "1" and "-1".
bool ParseBoolean(QStringView value) {
    return TrimSpaces(value).compare(u"TRUE", Qt::CaseInsensitive) == 0;
}

// Accepts an optional sign, digits, and an optional '.' with digits after it, needing at least one
// digit in all; there is no exponent and no inner space. ".5" gives 0.5, and "-" or "." alone give
// no value.
std::optional<double> ParseDecimal(QStringView value) {
    const QString t = TrimSpaces(value);
    qsizetype i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == u'+' || t[i] == u'-')) {
        negative = t[i] == u'-';
        ++i;
    }
    // Digits are accumulated as a double: anything beyond 2^53 is far outside every range
    // checked here, so the loss of precision cannot change a verdict.
    double number = 0;
    qsizetype digits = 0;
    for (; i < t.size() && t[i] >= u'0' && t[i] <= u'9'; ++i, ++digits)
        number = number * 10 + (t[i].unicode() - u'0');
    if (i < t.size() && t[i] == u'.') {
        double scale = 0.1;
        for (++i; i < t.size() && t[i] >= u'0' && t[i] <= u'9'; ++i, ++digits, scale /= 10)
            number += (t[i].unicode() - u'0') * scale;
    }
    // Trailing text fails the whole value: "12px" stops at 'p', so i is not t.size().
    if (digits == 0 || i != t.size())
        return std::nullopt;
    // nearbyint rounds halves to even under the default rounding mode, like the integer
    // conversion the files were first written for.
    return std::nearbyint(negative ? -number : number);
}

// The range is checked on the rounded value: for int16, "32767.4" rounds to 32767 and passes,
// while "32767.6" rounds to 32768 and fails.
std::optional<std::int64_t> ParseInteger(QStringView value, std::int64_t min, std::int64_t max) {
    const auto number = ParseDecimal(value);
    if (!number || *number < static_cast<double>(min) || *number > static_cast<double>(max))
        return std::nullopt;
    return static_cast<std::int64_t>(*number);
}

// One to eight hex digits with no prefix: "FF" gives 255, red in 0x00BBGGRR; "FFFFFFFF" becomes -1
// after the cast; "0xFF" fails at 'x'.
std::optional<std::int32_t> ParseColor(QStringView value) {
    const QString t = TrimSpaces(value);
    if (t.isEmpty() || t.size() > 8)
        return std::nullopt;
    std::uint32_t color = 0;
    for (const QChar c : t) {
        // The check below 128 keeps non-ASCII digits that QChar::isDigit accepts from being read
        // as 0..9.
        const int digit = c.isDigit() && c.unicode() < 128 ? c.unicode() - u'0'
                          : (c >= u'a' && c <= u'f')       ? c.unicode() - u'a' + 10
                          : (c >= u'A' && c <= u'F')       ? c.unicode() - u'A' + 10
                                                           : -1;
        if (digit < 0)
            return std::nullopt;
        color = (color << 4) | static_cast<std::uint32_t>(digit);
    }
    return static_cast<std::int32_t>(color);
}

// 30..100 maps linearly onto 0.65..1.0: 50 gives 1 - 50 / 200 = 0.75. Any other number, such as 20
// or 150, gives 1.0 instead of an error.
double ButtonScaleFor(std::int64_t percent) {
    if (percent >= 30 && percent <= 100)
        return 1.0 - (100.0 - static_cast<double>(percent)) / 200.0;
    return 1.0;
}

// The key runs through the first space, and the colon is searched only after it: "Button 3:TRUE"
// gives key "Button ", beforeSeparator "3" and value "TRUE". A line without a space comes back
// with valid false.
SplitLine SplitSettingsLine(QStringView line) {
    SplitLine split;
    const qsizetype space = line.indexOf(u' ');
    if (space < 0)
        return split;
    split.valid = true;
    split.key = line.first(space + 1).toString();
    const QStringView rest = line.sliced(space + 1);
    split.rest = rest.toString();
    const qsizetype colon = rest.indexOf(u':');
    split.hasSeparator = colon >= 0;
    if (split.hasSeparator) {
        split.beforeSeparator = rest.first(colon).toString();
        split.value = rest.sliced(colon + 1).toString();
    } else {
        split.value = split.rest;
    }
    return split;
}

// A line with no space or an unknown key is returned as constructed here, with no outcome set.
ParsedLine ParseSettingsLine(QStringView line) {
    ParsedLine p;
    const SplitLine split = SplitSettingsLine(line);
    if (!split.valid)
        return p;
    const auto found = keyTable().constFind(split.key);
    if (found == keyTable().constEnd())
        return p;
    const KeyEntry& entry = *found;
    p.key = split.key;
    // The text is the part after the first colon, when there is one, trimmed of spaces.
    p.text = TrimSpaces(split.value);
    const auto converted = [&p] {
        p.outcome = LineOutcome::Stored;
        return p;
    };
    const auto failed = [&p] {
        p.outcome = LineOutcome::ConversionError;
        return p;
    };

    switch (entry.kind) {
    case Kind::Button:
    case Kind::ButtonAction: {
        // Button keys need the "n:" index; a missing colon or a non-numeric index is a conversion
        // error that ends the read.
        if (!split.hasSeparator)
            return failed();
        // Any number is a valid index, however large; only the ones naming a button are used.
        const auto n = ParseDecimal(split.beforeSeparator);
        if (!n)
            return failed();
        const bool inRange =
            entry.kind == Kind::Button ? *n >= 1 && *n <= 14 : *n >= 10 && *n <= 14;
        // An index outside the range leaves the line ignored rather than failed: "Button 15:TRUE"
        // and "ButtonAction 9:x" are skipped and the read goes on.
        if (!inRange)
            return p;
        p.index = static_cast<std::int64_t>(*n);
        // The flag is parsed for ButtonAction as well, but only the text is stored for it.
        p.flag = ParseBoolean(split.value);
        return converted();
    }
    case Kind::ButtonSize:
    case Kind::Int32: {
        // ButtonSize accepts any int32, so 150 passes here and becomes 1.0 in ButtonScaleFor.
        const auto v = ParseInteger(split.value, kInt32Min, kInt32Max);
        if (!v)
            return failed();
        p.number = *v;
        return converted();
    }
    case Kind::Int16: {
        const auto v = ParseInteger(split.value, std::numeric_limits<std::int16_t>::min(),
                                    std::numeric_limits<std::int16_t>::max());
        if (!v)
            return failed();
        p.number = *v;
        return converted();
    }
    case Kind::Color: {
        const auto v = ParseColor(split.value);
        if (!v)
            return failed();
        p.color = *v;
        return converted();
    }
    case Kind::Boolean:
    case Kind::RightClick:
        p.flag = ParseBoolean(split.value);
        return converted();
    // The word is matched in any letter case; an unknown word is ignored, keeping the previous
    // MenuPosition.
    case Kind::MenuPosition: {
        const QString v = p.text.toUpper();
        if (v == u"RIGHT")
            p.number = 0;
        else if (v == u"LEFT")
            p.number = 1;
        else if (v == u"NONE")
            p.number = 2;
        else
            return p;
        return converted();
    }
    // These kinds take the trimmed text as it stands, so they never fail.
    case Kind::Text:
    case Kind::DisContents:
    case Kind::Skin:
    case Kind::Media:
    case Kind::NotStored:
        return converted();
    }
    return p;
}

LineResult ApplySettingsLine(QStringView line, KioskSettings& s) {
    const ParsedLine p = ParseSettingsLine(line);
    if (p.outcome == LineOutcome::ConversionError)
        return kConversionError;
    if (p.outcome == LineOutcome::Ignored)
        return kIgnored;
    // ParseSettingsLine sets p.key only after finding it in the table, so a line that reaches here
    // has an entry.
    const KeyEntry& entry = *keyTable().constFind(p.key);

    switch (entry.kind) {
    case Kind::Button:
        // The parser limits the index to 1..14, so element 0..13 is written and Button[14] stays
        // 0.
        s.Button[static_cast<std::size_t>(p.index - 1)] = flagOf(p.flag);
        return stored();
    case Kind::ButtonAction:
        // Indexes 10..14 map onto elements 0..4.
        s.ButtonAction[static_cast<std::size_t>(p.index - 10)] = p.text;
        return stored();
    case Kind::ButtonSize:
        // The scale is stored, not the percent.
        s.ButtonScale = ButtonScaleFor(p.number);
        return stored();
    case Kind::Int32:
        // ParseInteger already held the value to the int32 range, so the cast keeps it unchanged.
        s.*entry.int32 = static_cast<std::int32_t>(p.number);
        return stored();
    case Kind::Int16:
        s.*entry.int16 = static_cast<std::int16_t>(p.number);
        return stored();
    case Kind::Color:
        s.*entry.int32 = p.color;
        return stored();
    case Kind::Text:
        s.*entry.text = p.text;
        return stored();
    case Kind::Boolean:
        s.*entry.flag = flagOf(p.flag);
        return stored();
    case Kind::RightClick:
        // The key says "disable the right button", the field says "allowed".
        s.RightClickAllowed = flagOf(!p.flag);
        return stored();
    case Kind::MenuPosition:
        s.MenuPosition = static_cast<std::int16_t>(p.number);
        return stored();
    case Kind::DisContents:
        // QString::split keeps empty parts, so "a;;b" gives three entries and "a;" gives "a" and
        // an empty one.
        s.DisContents = p.text.isEmpty() ? QStringList() : p.text.split(u';');
        return stored();
    case Kind::Skin:
        s.SkinPaths[static_cast<std::size_t>(entry.index)] = p.text;
        // The skin index goes back to ReadSettings, which runs skinPathRead with it.
        return stored(entry.index);
    case Kind::Media:
        s.MediaPaths[static_cast<std::size_t>(entry.index)] = p.text;
        return stored();
    case Kind::NotStored:
        // The value was parsed, so it cannot fail the read, but it is reported as ignored and
        // nothing is stored.
        return kIgnored;
    }
    return kIgnored;
}

} // namespace settings
