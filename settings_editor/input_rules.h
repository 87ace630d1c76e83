// SPDX-License-Identifier: MIT
#pragma once
#include <QChar>
#include <QString>

#include <cstdint>
#include <optional>

// Keystroke filters and corrections of the editor's numeric and colour fields. The window
// calls them from its key, change and focus handlers; kept apart so that every rule can be
// checked without a widget.
namespace editor_rules {

// Characters a key press may bring; other keys (cursor keys, ...) are never filtered.
inline constexpr QChar kBackspace = QChar(8);
inline constexpr QChar kEnter = QChar(13);

// True when `ch`, typed into a field holding `text`, is to be kept.
bool acceptLimitSecKey(QChar ch, const QString& text);
bool acceptLimitTimeKey(QChar ch);
// Enter is not accepted here: the caller applies the colour (colourOnEnter) and drops it.
bool acceptColourKey(QChar ch, const QString& text);

// Change rules: the text the field must hold after a change to `text`, or nothing when it
// stays as it is.
std::optional<QString> limitSecOnChange(const QString& text);
std::optional<QString> limitTimeOnChange(const QString& text);
std::optional<QString> colourOnChange(const QString& text);

// Leave rules: the text the field must hold when it loses the focus.
QString limitSecOnLeave(const QString& text);
QString limitTimeOnLeave(const QString& text);
QString colourOnLeave(const QString& text);
// Enter in a colour field: the text after it (blank becomes "0").
QString colourOnEnter(const QString& text);

// A decimal number: optional sign, digits with at most one ".", surrounding spaces allowed.
bool isNumber(const QString& text);
// The value of the leading number of `text`, 0 when there is none ("12abc" gives 12).
double leadingNumber(const QString& text);

// The colour value 0x00BBGGRR written in hexadecimal by `text`, or nothing when the text is
// not a hexadecimal number of at most 8 digits.
std::optional<std::int32_t> colourValue(const QString& text);
// The colour the swatch takes after a change to `text`: black when empty, the text's value,
// or `current` when the text is not hexadecimal.
std::int32_t swatchAfterChange(const QString& text, std::int32_t current);
// A colour value as the colour dialog writes it: upper-case hexadecimal, no leading zeros.
QString colourText(std::int32_t value);

} // namespace editor_rules
