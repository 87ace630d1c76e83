// SPDX-License-Identifier: MIT
#pragma once
#include <QString>
#include <QStringView>

#include <array>
#include <cstdint>
#include <optional>

// The nine parameters of one caption as clients send them: labelled lines, one field each.
namespace telop {

struct TelopParams {
    QString FontName;
    std::int16_t FontSize = 0;
    bool FontBold = false;
    bool FontItalic = false;
    std::int16_t DisplayCount = 0;
    std::int16_t DisplaySpeed = 0;
    QString Message;
    std::int32_t ForeColor = 0;
    std::int32_t BackColor = 0;

    bool operator==(const TelopParams&) const = default;
};

enum Field : int {
    FontNameField,
    FontSizeField,
    FontBoldField,
    FontItalicField,
    DisplayCountField,
    DisplaySpeedField,
    MessageField,
    ForeColorField,
    BackColorField,
    FieldCount
};

// One flag per field, set once a line for it has been stored and never cleared.
using ArrivalFlags = std::array<bool, FieldCount>;

// The label of a field, full-width colon included ("フォント名：", ...).
QString Label(Field field);

// Applies one received block: lines split at CR only, unknown or colon-less lines skipped,
// and the rest of the block abandoned at the first value that does not convert.
void ParseTelopData(QStringView text, TelopParams& params, ArrivalFlags& arrived);

bool AllArrived(const ArrivalFlags& arrived);

// Value conversions of the block, exposed for tests and for the client's option checks.
// A number: optional surrounding spaces and sign, decimal digits with an optional fraction
// rounded half to even, or "&h" followed by hexadecimal digits (a 16- or 32-bit two's
// complement pattern, as the field's width gives). nullopt outside [min, max].
std::optional<std::int64_t> ParseInteger(QStringView value, std::int64_t min, std::int64_t max,
                                         int hexBits);
// "True"/"False" in any case, or a number (0 false, anything else true).
std::optional<bool> ParseBoolean(QStringView value);

// Renders the block a client sends for `params`: the nine lines joined by CR.
QString FormatTelopData(const TelopParams& params);

} // namespace telop
