// SPDX-License-Identifier: MIT
#include "settings_editor/input_rules.h"

#include <cmath>

namespace editor_rules {
namespace {

// The upper bound that limitSecOnChange puts in place of a larger value; the two time bounds below
// are the 60..600 range enforced on change and on leave.
constexpr double kLimitSecMax = 36000;
constexpr double kLimitTimeMax = 600;
constexpr double kLimitTimeMin = 60;
constexpr int kColourDigits = 6;

bool isAsciiDigit(QChar ch) {
    return ch >= u'0' && ch <= u'9';
}

bool isHexDigit(QChar ch) {
    const QChar up = ch.toUpper();
    return isAsciiDigit(ch) || (up >= u'A' && up <= u'F');
}

} // namespace

// A digit is kept only while the field holds at most 4 characters: "1234" takes a fifth digit,
// "12345" refuses it. The point and backspace are always kept.
bool acceptLimitSecKey(QChar ch, const QString& text) {
    if (isAsciiDigit(ch))
        return text.size() <= 4;
    return ch == u'.' || ch == kBackspace;
}

bool acceptLimitTimeKey(QChar ch) {
    return isAsciiDigit(ch) || ch == kBackspace;
}

// A hex digit is kept while the text has at most 5 characters, so typing stops at 6 digits; case
// is ignored through toUpper.
bool acceptColourKey(QChar ch, const QString& text) {
    if (isHexDigit(ch))
        return text.size() <= kColourDigits - 1;
    return ch == kBackspace;
}

std::optional<QString> limitSecOnChange(const QString& text) {
    // Only a well-formed number is capped: "40000" becomes "36000", while "4x" is left for the
    // leave rule.
    if (isNumber(text) && text.trimmed().toDouble() > kLimitSecMax)
        return QStringLiteral("36000");
    return std::nullopt;
}

std::optional<QString> limitTimeOnChange(const QString& text) {
    if (!isNumber(text))
        return std::nullopt;
    if (text.trimmed().toDouble() > kLimitTimeMax)
        return QStringLiteral("600");
    // After the cap, a text of 4 or more characters keeps its last three: "0061" becomes "061",
    // and "0600" (600, not over the cap) becomes "600".
    if (text.size() >= 4)
        return text.right(3);
    return std::nullopt;
}

std::optional<QString> colourOnChange(const QString& text) {
    // Pasted text longer than 6 characters keeps its last six: "12345678" becomes "345678".
    if (text.size() > kColourDigits)
        return text.right(kColourDigits);
    return std::nullopt;
}

QString limitSecOnLeave(const QString& text) {
    return text.trimmed().isEmpty() ? QStringLiteral("0") : text;
}

QString limitTimeOnLeave(const QString& text) {
    // Leaving with text that is not a number, or with a value under 60, resets the field: "45" and
    // "abc" both give "60".
    if (!isNumber(text) || text.trimmed().toDouble() < kLimitTimeMin)
        return QStringLiteral("60");
    return text;
}

QString colourOnLeave(const QString& text) {
    return text.trimmed().isEmpty() ? QStringLiteral("0") : text;
}

QString colourOnEnter(const QString& text) {
    return colourOnLeave(text);
}

// Needs at least one digit: "+.5" and " 12 " pass, while ".", "-", "1.2.3" and "1e3" fail.
bool isNumber(const QString& text) {
    const QString t = text.trimmed();
    int i = 0;
    if (i < t.size() && (t[i] == u'+' || t[i] == u'-'))
        ++i;
    int digits = 0;
    int points = 0;
    for (; i < t.size(); ++i) {
        if (isAsciiDigit(t[i]))
            ++digits;
        else if (t[i] == u'.' && points == 0)
            ++points;
        else
            return false;
    }
    return digits > 0;
}

double leadingNumber(const QString& text) {
    const QString t = text.trimmed();
    int end = 0;
    if (end < t.size() && (t[end] == u'+' || t[end] == u'-'))
        ++end;
    bool point = false;
    while (end < t.size() && (isAsciiDigit(t[end]) || (t[end] == u'.' && !point))) {
        point = point || t[end] == u'.';
        ++end;
    }
    bool ok = false;
    const double value = t.left(end).toDouble(&ok);
    // A conversion that fails or gives a value that is not finite is replaced by 0, so callers
    // always get a usable number.
    return ok && std::isfinite(value) ? value : 0.0;
}

std::optional<std::int32_t> colourValue(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty() || t.size() > 8)
        return std::nullopt;
    for (QChar ch : t) {
        if (!isHexDigit(ch))
            return std::nullopt;
    }
    // Eight hex digits fit in 32 unsigned bits. Values above 0x7FFFFFFF wrap to negative in int32,
    // so "FFFFFFFF" gives -1.
    return std::int32_t(t.toUInt(nullptr, 16));
}

std::int32_t swatchAfterChange(const QString& text, std::int32_t current) {
    // Only truly empty text gives 0. Text of spaces is not empty: colourValue rejects it, so the
    // swatch keeps current.
    if (text.isEmpty())
        return 0;
    return colourValue(text).value_or(current);
}

QString colourText(std::int32_t value) {
    // The uint32 cast prints negative values as their 32-bit pattern: -1 gives "FFFFFFFF" and 255
    // gives "FF".
    return QString::number(std::uint32_t(value), 16).toUpper();
}

} // namespace editor_rules
