// SPDX-License-Identifier: MIT
#include "telop_params.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace telop {
namespace {

// Converts between a caption's labelled text block and TelopParams: each line is a label ending in
// a full-width colon followed by the value, and the position of a label in kLabels is its Field
// value. Incoming values go through apply, which stores text fields verbatim and numeric or
// boolean fields only after parseNumber accepts them and ParseInteger finds them within the
// member's range. Decimals are rounded half to even by comparing the fraction's digits with one
// half, never through floating point. FormatTelopData writes the same labels in Field order, so
// its output parses back as long as no text field holds a CR.
const std::array<QString, FieldCount> kLabels = {
    u"フォント名："_s,   u"フォントサイズ："_s, u"フォント太字："_s,
    u"フォント斜体："_s, u"表示回数："_s,       u"表示速度："_s,
    u"メッセージ："_s,   u"文字色："_s,         u"背景色："_s,
};

// ParseTelopData splits at the first full-width colon, so one inside a message stays in the value:
// "メッセージ：お知らせ：本日" stores "お知らせ：本日".
constexpr QChar kFullWidthColon = u'：';

// Only space and tab are trimmed around numbers and booleans; any other white space makes the
// value invalid.
bool isBlank(QChar c) {
    return c == u' ' || c == u'\t';
}

QStringView trimmed(QStringView v) {
    while (!v.isEmpty() && isBlank(v.front()))
        v = v.mid(1);
    while (!v.isEmpty() && isBlank(v.back()))
        v.chop(1);
    return v;
}

int hexDigit(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

// A parsed number before range checks: either an exact integer (hex) or a decimal whose
// integer part and fraction are kept apart, so rounding never suffers from binary floats.
struct Number {
    bool negative = false;
    std::uint64_t whole = 0;
    // Fraction compared with one half: -1 below, 0 exactly, +1 above; `anyFraction` when
    // the fraction is not zero at all.
    int versusHalf = -1;
    bool anyFraction = false;
};

// Checked after each digit, so `whole` is at most 2^40 before the next multiply by ten and cannot
// overflow 64 bits; longer numbers are rejected, while leading zeros cost nothing.
constexpr std::uint64_t kWholeLimit = std::uint64_t(1) << 40; // far beyond every field

std::optional<Number> parseDecimal(QStringView v) {
    Number n;
    // One optional sign before the digits; the hexadecimal form takes none.
    if (!v.isEmpty() && (v.front() == u'+' || v.front() == u'-')) {
        n.negative = v.front() == u'-';
        v = v.mid(1);
    }
    qsizetype i = 0;
    bool digits = false;
    while (i < v.size() && v[i].unicode() >= u'0' && v[i].unicode() <= u'9') {
        n.whole = n.whole * 10 + (v[i].unicode() - u'0');
        if (n.whole > kWholeLimit)
            return std::nullopt;
        digits = true;
        ++i;
    }
    // Either side of the point may be empty, so "5." and ".5" parse, while "." alone fails the
    // digits check below.
    if (i < v.size() && v[i] == u'.') {
        ++i;
        const qsizetype fracStart = i;
        while (i < v.size() && v[i].unicode() >= u'0' && v[i].unicode() <= u'9')
            ++i;
        const QStringView frac = v.sliced(fracStart, i - fracStart);
        digits = digits || !frac.isEmpty();
        n.anyFraction = std::any_of(frac.begin(), frac.end(), [](QChar c) { return c != u'0'; });
        // Only the first fraction digit and whether any later digit is non-zero decide the
        // comparison: ".49" stays below half, ".5" and ".500" are exactly half, ".51" and ".6" are
        // above.
        if (!frac.isEmpty()) {
            if (frac[0] > u'5')
                n.versusHalf = 1;
            else if (frac[0] == u'5') {
                const bool rest =
                    std::any_of(frac.begin() + 1, frac.end(), [](QChar c) { return c != u'0'; });
                n.versusHalf = rest ? 1 : 0;
            }
        }
    }
    // Anything left after the digits, such as a second point or a letter, rejects the whole value.
    if (!digits || i != v.size())
        return std::nullopt;
    return n;
}

// The number as written, before a field's range applies.
struct Parsed {
    std::int64_t rounded = 0;
    bool nonZero = false;
};

std::optional<Parsed> parseNumber(QStringView value, int hexBits) {
    const QStringView v = trimmed(value);
    // The prefix letter may be either case, but the digits must follow it directly; a sign or a
    // space after "&h" fails as a non-digit.
    if (v.size() >= 2 && v[0] == u'&' && (v[1] == u'h' || v[1] == u'H')) {
        const QStringView hex = v.mid(2);
        if (hex.isEmpty())
            return std::nullopt;
        std::uint64_t x = 0;
        for (QChar c : hex) {
            const int d = hexDigit(c);
            if (d < 0)
                return std::nullopt;
            x = x * 16 + std::uint64_t(d);
            // Fails as soon as the value needs more than hexBits bits, so "&h10000" is refused for
            // a 16-bit field.
            if (x >> hexBits)
                return std::nullopt;
        }
        // The digits are the field's bit pattern: "&hFFFF" is -1 in a 16-bit field.
        std::int64_t s = std::int64_t(x);
        // With the top bit set the pattern is negative: for 16 bits, "&h8000" is 32768 − 65536 =
        // −32768.
        if (hexBits < 64 && (x >> (hexBits - 1)) & 1)
            s -= std::int64_t(1) << hexBits;
        return Parsed{s, x != 0};
    }
    const auto n = parseDecimal(v);
    if (!n)
        return std::nullopt;
    std::int64_t r = std::int64_t(n->whole);
    // Rounding works on the magnitude, and the sign is applied after it: "2.5" gives 2, "3.5"
    // gives 4, "2.51" gives 3 and "-3.5" gives -4.
    if (n->versusHalf > 0 || (n->versusHalf == 0 && (r & 1)))
        ++r;
    // nonZero looks at the value as written, so "0.4" rounds to 0 but still counts as true for
    // ParseBoolean.
    return Parsed{n->negative ? -r : r, n->whole != 0 || n->anyFraction};
}

// The member's own type supplies both the range and the hex width, so the cast below cannot
// truncate.
template <typename T> bool store(QStringView value, T& field) {
    const auto v = ParseInteger(value, std::numeric_limits<T>::min(), std::numeric_limits<T>::max(),
                                int(sizeof(T) * 8));
    if (!v)
        return false;
    field = T(*v);
    return true;
}

bool storeBool(QStringView value, bool& field) {
    const auto v = ParseBoolean(value);
    if (!v)
        return false;
    field = *v;
    return true;
}

bool apply(Field f, QStringView value, TelopParams& p) {
    switch (f) {
    case FontNameField:
        // Text fields take the rest of the line verbatim, including any spaces right after the
        // colon.
        p.FontName = value.toString();
        return true;
    case FontSizeField:
        return store(value, p.FontSize);
    case FontBoldField:
        return storeBool(value, p.FontBold);
    case FontItalicField:
        return storeBool(value, p.FontItalic);
    case DisplayCountField:
        return store(value, p.DisplayCount);
    case DisplaySpeedField:
        return store(value, p.DisplaySpeed);
    case MessageField:
        p.Message = value.toString();
        return true;
    case ForeColorField:
        return store(value, p.ForeColor);
    case BackColorField:
        return store(value, p.BackColor);
    case FieldCount:
        break;
    }
    return false;
}

} // namespace

// at() throws for a value outside the nine fields.
QString Label(Field field) {
    return kLabels.at(std::size_t(field));
}

std::optional<std::int64_t> ParseInteger(QStringView value, std::int64_t min, std::int64_t max,
                                         int hexBits) {
    const auto n = parseNumber(value, hexBits);
    // The range applies after rounding: for a 16-bit field, "32767.5" rounds to the even 32768 and
    // is refused.
    if (!n || n->rounded < min || n->rounded > max)
        return std::nullopt;
    return n->rounded;
}

std::optional<bool> ParseBoolean(QStringView value) {
    const QStringView v = trimmed(value);
    if (v.compare(u"True", Qt::CaseInsensitive) == 0)
        return true;
    if (v.compare(u"False", Qt::CaseInsensitive) == 0)
        return false;
    // There is no range check here: any value parseNumber accepts, up to 2^40 in decimal or 32
    // bits in hex, is true exactly when it is non-zero.
    const auto n = parseNumber(v, 32);
    if (!n)
        return std::nullopt;
    return n->nonZero;
}

void ParseTelopData(QStringView text, TelopParams& params, ArrivalFlags& arrived) {
    for (QStringView line : text.tokenize(u'\r')) {
        // A line without a full-width colon is ignored; LF is not a separator, so with CR LF
        // endings each later line starts with LF, its label no longer matches, and the line is
        // skipped.
        const qsizetype colon = line.indexOf(kFullWidthColon);
        if (colon < 0)
            continue;
        const QStringView label = line.first(colon + 1);
        const auto it = std::find(kLabels.begin(), kLabels.end(), label);
        if (it == kLabels.end())
            continue;
        const Field field = Field(it - kLabels.begin());
        // At the first value that fails, lines already applied stay stored and flagged, while this
        // field and every later line are left untouched.
        if (!apply(field, line.mid(colon + 1), params))
            return;
        arrived[std::size_t(field)] = true;
    }
}

bool AllArrived(const ArrivalFlags& arrived) {
    return std::all_of(arrived.begin(), arrived.end(), [](bool b) { return b; });
}

QString FormatTelopData(const TelopParams& p) {
    // Numbers are written in decimal, colours included, so a colour with the top bit set appears
    // as a negative number that ParseInteger reads back into the same 32-bit value.
    const auto boolText = [](bool b) { return b ? u"True"_s : u"False"_s; };
    const QStringList lines = {
        Label(FontNameField) + p.FontName,
        Label(FontSizeField) + QString::number(p.FontSize),
        Label(FontBoldField) + boolText(p.FontBold),
        Label(FontItalicField) + boolText(p.FontItalic),
        Label(DisplayCountField) + QString::number(p.DisplayCount),
        Label(DisplaySpeedField) + QString::number(p.DisplaySpeed),
        Label(MessageField) + p.Message,
        Label(ForeColorField) + QString::number(p.ForeColor),
        Label(BackColorField) + QString::number(p.BackColor),
    };
    return lines.join(u'\r');
}

} // namespace telop
