// SPDX-License-Identifier: MIT
#include "text_measure.h"

#include "telop/estimate.h"
#include "telop/telop_params.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHash>
#include <QScreen>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace telop {
namespace {

// Advances of one font, cached: a long caption repeats few distinct characters.
class AdvanceCache {
public:
    // The metrics are built once per font and each distinct code point is measured once.
    explicit AdvanceCache(const QFont& font) : m_metrics(font) {}
    int advance(char32_t cp) {
        auto it = m_cache.constFind(cp);
        if (it != m_cache.constEnd())
            return *it;
        const int w = m_metrics.horizontalAdvance(QString::fromUcs4(&cp, 1));
        m_cache.insert(cp, w);
        return w;
    }

private:
    QFontMetrics m_metrics;
    QHash<char32_t, int> m_cache;
};

// A valid surrogate pair becomes one code point reported at the index of its high half; a lone
// surrogate passes as its own unit. The extra i += len - 1 skips the low half.
template <typename F> void forEachCodePoint(const QString& text, F f) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t cp = text[i].unicode();
        qsizetype len = 1;
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            cp = QChar::surrogateToUcs4(text[i], text[i + 1]);
            len = 2;
        }
        f(cp, i);
        i += len - 1;
    }
}

} // namespace

QString FallbackFontName() {
    return u"ＭＳ Ｐ明朝"_s;
}

// The family list is read once per process, so fonts installed later are not seen; the comparison
// is exact.
QString ResolveFontName(const QString& name) {
    static const QStringList families = QFontDatabase::families();
    for (const QString& family : families) {
        if (family == name)
            return family;
    }
    return FallbackFontName();
}

QFont MakeTelopFont(const QString& name, std::int16_t sizePoints, bool bold, bool italic) {
    QFont font;
    // When the fontconfig alias is not loaded the fallback face still comes out as Mincho.
    font.setFamilies({name, u"IPAPMincho"_s, u"IPAMincho"_s});
    // Points are clamped to 1..500 and converted at 96 dpi: 24 pt gives 32 px, 500 pt gives 667
    // px.
    font.setPixelSize(int(std::lround(EffectiveFontPoints(sizePoints) * 96.0 / 72.0)));
    font.setBold(bold);
    font.setItalic(italic);
    font.setKerning(false);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

// Each UTF-16 unit is replaced in place, so the length stays the same and character offsets still
// line up with the text drawn.
QString DisplayText(const QString& message) {
    QString out = message;
    for (QChar& c : out) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            c = u' ';
    }
    return out;
}

// One entry per code point plus the total: "ab" with advances 10 and 12 gives {0, 10, 22}.
std::vector<std::int64_t> CharacterOffsets(const QString& text, const QFont& font) {
    AdvanceCache cache(font);
    std::vector<std::int64_t> offsets;
    offsets.reserve(std::size_t(text.size()) + 1);
    std::int64_t x = 0;
    forEachCodePoint(text, [&](char32_t cp, qsizetype) {
        offsets.push_back(x);
        x += cache.advance(cp);
    });
    offsets.push_back(x);
    return offsets;
}

// Measures the same display text that the strip draws. Italic adds a quarter of the em in twips,
// so 24 pt adds 24/72 × 1440 × 0.25 = 120.
std::int32_t MeasureTextWidth(const QString& text, const QString& fontName, std::int16_t sizePoints,
                              bool bold, bool italic) {
    AdvanceCache cache(MakeTelopFont(fontName, sizePoints, bold, italic));
    std::int64_t pixels = 0;
    forEachCodePoint(DisplayText(text),
                     [&](char32_t cp, qsizetype) { pixels += cache.advance(cp); });
    std::int64_t twips = pixels * TwipsPerPixel;
    if (italic)
        twips +=
            std::int64_t(std::floor(double(EffectiveFontPoints(sizePoints)) / 72 * 1440 * 0.25));
    return std::int32_t(std::min<std::int64_t>(twips, std::numeric_limits<std::int32_t>::max()));
}

// Uses the whole screen width, not the work area the strip spans, with 1024 pixels when there is
// no screen.
std::int32_t EstimateOnScreen(const TelopParams& p) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int screenPixels = screen ? screen->geometry().width() : 1024;
    const std::int32_t width = MeasureTextWidth(p.Message, ResolveFontName(p.FontName), p.FontSize,
                                                p.FontBold, p.FontItalic);
    return EstimateSeconds(width, std::int64_t(screenPixels) * TwipsPerPixel, p.DisplaySpeed,
                           p.DisplayCount);
}

} // namespace telop
