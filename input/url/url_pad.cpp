// SPDX-License-Identifier: MIT
#include "url_pad.h"

namespace url_pad {
namespace {
// Keys are squares of 735 twips on a pitch of 840, leaving 105 twips between neighbours.
constexpr int KeySize = 735;
constexpr int rowTops[5] = {3135, 3900, 4680, 5460, 6240};
constexpr int smallLefts[SmallCount] = {315, 1215, 2115, 3015, 7515, 8415};
// The first three large buttons share the top row with the small ones; indexes 3 to 8 fill the
// second row.
constexpr int largeLefts[LargeCount] = {3915, 5715, 9315, 315, 2115, 3915, 5715, 7515, 9315};

using pad::Stroke;
// One stroke per symbol key in pad order. The last entry has key 0, which SymbolStrokes treats as
// no key.
constexpr Stroke symbols[SymbolCount] = {
    {pad::Oem3},
    {pad::Oem7},
    {pad::Oem7, true},
    {pad::OemMinus, true},
    {pad::Add},
    {pad::Subtract},
    {pad::Multiply},
    {pad::Oem2},
    {pad::Oem102, true},
    {pad::Oem1},
    {pad::OemPlus},
    {pad::OemPeriod},
    {pad::OemComma},
    {pad::Oem5},
    {pad::Digit(1), true},
    {pad::Digit(3), true},
    {pad::Digit(5), true},
    {pad::Digit(6), true},
    {pad::Oem5, true},
    {pad::Oem2, true},
    {pad::Digit(2), true},
    {pad::Digit(7), true},
    {pad::Oem3, true},
    {pad::Digit(8), true},
    {pad::Digit(9), true},
    {pad::OemComma, true},
    {pad::OemPeriod, true},
    {pad::Oem4},
    {pad::Oem6},
    {pad::Oem4, true},
    {pad::Oem6, true},
    {0},
};

// Only '.', ':' and '/' get their own keys; any other character is taken as a letter key, so
// fragments are written in capitals.
pad::Strokes keys(const char* text) {
    pad::Strokes s;
    for (const char* p = text; *p; ++p) {
        switch (*p) {
        case '.':
            s.push_back({pad::OemPeriod});
            break;
        case ':':
            s.push_back({pad::Oem1});
            break;
        case '/':
            s.push_back({pad::Oem2});
            break;
        default:
            s.push_back({pad::Letter(*p)});
        }
    }
    return s;
}
} // namespace

design::TwipRect SmallButtonRect(int i) {
    return {smallLefts[i], 1335, 795, 735};
}

design::TwipRect LargeButtonRect(int i) {
    return {largeLefts[i], i < 3 ? 1335 : 2235, 1695, 735};
}

design::TwipRect LetterRect(int i) {
    // Six letters per row, so 26 letters fill four rows and two keys of a fifth.
    return {315 + 840 * (i % 6), rowTops[i / 6], KeySize, KeySize};
}

design::TwipRect SymbolRect(int i) {
    // Seven per row, so 32 symbols fill four rows and four keys of the fifth.
    return {5415 + 840 * (i % 7), rowTops[i / 7], KeySize, KeySize};
}

design::TwipRect DigitRect(int i) {
    // Two per row, even indexes on the left, so 10 digits fill all five rows.
    return {i % 2 == 0 ? 11355 : 12195, rowTops[i / 2], KeySize, KeySize};
}

bool NeedsScaling(int screenWidthTwips, int screenHeightTwips) {
    return screenWidthTwips != design::Width || screenHeightTwips != design::Height;
}

pad::Strokes LetterStrokes(int i, bool capitals) {
    if (i < 0 || i >= LetterCount)
        return {};
    // Letter keys are named by their capital; the capitals flag is the stroke's second field, as
    // for shifted symbols.
    return {{'A' + i, capitals}};
}

pad::Strokes DigitStrokes(int i) {
    if (i < 0 || i >= DigitCount)
        return {};
    return {{pad::Digit(i)}};
}

pad::Strokes SymbolStrokes(int i) {
    if (i < 0 || i >= SymbolCount || symbols[i].key == 0)
        return {};
    return {symbols[i]};
}

pad::Strokes LargeStrokes(int i) {
    switch (i) {
    case BackButton:
        return {{pad::Back}};
    case 3:
        return keys("HTTP://");
    case 4:
        return keys("WWW.");
    case 5:
        return keys(".CO.JP");
    case 6:
        return keys(".OR.JP");
    case 7:
        return keys(".NE.JP");
    case 8:
        return keys(".COM");
    // Clear (1), close (2) and out-of-range indexes type nothing.
    default:
        return {};
    }
}

pad::Strokes SmallStrokes(int i) {
    if (i == CursorLeft)
        return {{pad::Left}};
    if (i == CursorRight)
        return {{pad::Right}};
    return {};
}

QString LocalPath(const QString& text) {
    return text.mid(7);
}

QString TypedAddress(const QString& text) {
    const QString t = text.trimmed();
    // Matching on the upper-cased copy makes pseudo-addresses and schemes case-insensitive, while
    // the trimmed text is what gets returned.
    const QString upper = t.toUpper();
    // The staff's pseudo-addresses go to the kiosk as typed.
    for (const char* special :
         {"HTTP://SHUTDOWN", "SHUTDOWN", "HTTP://REBOOT", "REBOOT", "HTTP://MNT", "MNT"}) {
        if (upper == QLatin1StringView(special))
            return t;
    }
    // A scheme is letters (then letters, digits, "+", "-", ".") before the first ":"; a
    // digit right after it is a port ("localhost:8080/"), not a scheme.
    qsizetype i = 0;
    // A non-ASCII character stops the scan.
    while (i < t.size() && t[i].unicode() < 128 &&
           (t[i].isLetter() ||
            (i > 0 && (t[i].isDigit() || t[i] == u'+' || t[i] == u'-' || t[i] == u'.'))))
        ++i;
    const bool hasScheme =
        i > 0 && i < t.size() && t[i] == u':' && !(i + 1 < t.size() && t[i + 1].isDigit());
    if (!hasScheme)
        return QStringLiteral("http://") + t;
    const QString scheme = upper.first(i);
    if (scheme == u"HTTP" || scheme == u"HTTPS")
        return t;
    // "event:", "file:", "javascript:" and the like are never for a visitor to type.
    return QString();
}

Go DecideGo(const QString& text, const QString& location,
            const std::function<bool(const QString&)>& fileExists) {
    if (text.toUpper().startsWith(QStringLiteral("FILE:///"))) {
        // The file is only checked: a missing one gets the kiosk's notice page, an existing
        // one opens nothing, so the pad never shows the kiosk's own disk.
        const bool exists = fileExists && fileExists(LocalPath(text));
        return exists ? Go::Close : Go::ErrorPage;
    }
    if (text.isEmpty())
        return Go::Close;
    QString shown = location;
    // Only %20 is turned back into a space, and the comparison is exact and case-sensitive.
    shown.replace(QStringLiteral("%20"), QStringLiteral(" "));
    if (text == shown)
        return Go::Reload;
    return TypedAddress(text).isEmpty() ? Go::Close : Go::Navigate;
}

} // namespace url_pad
