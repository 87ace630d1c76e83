// SPDX-License-Identifier: MIT
#pragma once
#include "kiosk/settings/kiosk_settings.h"

#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>

// The line grammar of the settings file and its key table, apart from any file: the reader
// feeds it one decoded line at a time, and the editor's loader can reuse the split.
namespace settings {

// One line cut into key, index text and value. The key keeps its trailing space, because
// keys are compared with it ("Button " is not "Button").
struct SplitLine {
    bool valid = false; // false for a line without a space
    QString key;        // up to and including the first space
    QString rest;       // everything after that space
    bool hasSeparator = false;
    QString beforeSeparator; // the index text of the indexed keys
    QString value;           // after the first ":" of rest, or the whole rest
};

SplitLine SplitSettingsLine(QStringView line);

enum class LineOutcome {
    Ignored,         // unknown key, or an index outside its range
    Stored,          // the value went into the record
    ConversionError, // a number, index or colour that does not convert; the read ends here
};

struct LineResult {
    LineOutcome outcome = LineOutcome::Ignored;
    // The SkinPaths index just stored (skin_path::LogoFile .. KanaBtn), else -1, so that the
    // caller can run the matching skin loader before the next line.
    int skinIndex = -1;
};

// One line read and converted as the key table says, before anything is stored: the kiosk's
// reader stores it into KioskSettings, the settings editor's loader into its fields, so both
// agree on every line.
struct ParsedLine {
    // Stored: a known key whose value converted (also for the editor-only "ATRX_" keys, which
    // the kiosk then leaves alone). Ignored: no key, an unknown key, an index outside its
    // range, or a menu position that names no side.
    LineOutcome outcome = LineOutcome::Ignored;
    QString key;             // with its trailing space
    std::int64_t index = 0;  // "Button " 1..14, "ButtonAction " 10..14
    QString text;            // the value with surrounding spaces removed
    std::int64_t number = 0; // numeric keys; "MenuPosition ": 0 right, 1 left, 2 none
    std::int32_t color = 0;  // "BackColor ", "BorderColor "
    bool flag = false;       // boolean keys as written ("rBtnClick " not yet inverted)
};

ParsedLine ParseSettingsLine(QStringView line);

// Applies one line of the file to `s` as the key table says.
LineResult ApplySettingsLine(QStringView line, KioskSettings& s);

// Leading and trailing ASCII spaces removed (tabs and other white space are kept, as the
// files' writers only ever pad with spaces).
QString TrimSpaces(QStringView text);

// True exactly when the trimmed, upper-cased text is "TRUE".
bool ParseBoolean(QStringView value);

// A decimal number (optional sign, digits, optional fraction) with surrounding spaces,
// rounded to the nearest integer (halves to even); nothing for empty text or other
// characters.
std::optional<double> ParseDecimal(QStringView value);

// A decimal number (optional sign, digits, optional fraction) with surrounding spaces,
// rounded to the nearest integer (halves to even) and checked against [min, max].
// Empty text, other characters or a value out of range give nothing.
std::optional<std::int64_t> ParseInteger(QStringView value, std::int64_t min, std::int64_t max);

// Hexadecimal digits without prefix, surrounding spaces allowed, at most 8 digits, read as a
// 32-bit colour value 0x00BBGGRR. Anything else gives nothing.
std::optional<std::int32_t> ParseColor(QStringView value);

// The "ButtonSize " rule: 30..100 scales the menu, any other percentage leaves it whole.
double ButtonScaleFor(std::int64_t percent);

} // namespace settings
