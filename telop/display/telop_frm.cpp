// SPDX-License-Identifier: MIT
#include "telop_frm.h"

#include "common/bgr_colour.h"
#include "text_measure.h"

#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace telop {
namespace {

// Characters per pre-laid-out piece: a long caption costs only the pieces in view.
constexpr qsizetype kChunkLength = 24;

} // namespace

TelopFrm::TelopFrm()
    // Kept out of the window manager's hands: a managed "above" window can still end up under
    // a focused full-screen kiosk window; an unmanaged one raised at every step cannot.
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool |
                           Qt::WindowDoesNotAcceptFocus | Qt::X11BypassWindowManagerHint) {
    setWindowTitle(QStringLiteral("TelopFrm"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
}

void TelopFrm::Prepare(const TelopParams& params, const StripGeometry& g,
                       std::int64_t textWidthTwips, std::int64_t textLeftTwips) {
    m_text = DisplayText(params.Message);
    m_font = MakeTelopFont(ResolveFontName(params.FontName), params.FontSize, params.FontBold,
                           params.FontItalic);
    m_fore = bgr::ToQColor(std::uint32_t(params.ForeColor));
    m_back = bgr::ToQColor(std::uint32_t(params.BackColor));
    m_textWidthTwips = textWidthTwips;
    m_textLeftTwips = textLeftTwips;
    m_textTopPx = TwipsToPixels(g.textTop);
    m_textHeightPx = TwipsToPixels(g.textHeight);

    m_chunks.clear();
    const std::vector<std::int64_t> offsets = CharacterOffsets(m_text, m_font);
    // Offsets are per code point; walk the text in the same steps.
    qsizetype i = 0;
    std::size_t k = 0;
    while (i < m_text.size()) {
        const qsizetype start = i;
        const std::size_t kStart = k;
        while (i < m_text.size() && i - start < kChunkLength) {
            i += (m_text[i].isHighSurrogate() && i + 1 < m_text.size() &&
                  m_text[i + 1].isLowSurrogate())
                     ? 2
                     : 1;
            ++k;
        }
        Chunk c;
        c.x = offsets[kStart];
        c.width = offsets[k] - offsets[kStart];
        c.text.setText(m_text.mid(start, i - start));
        c.text.setTextFormat(Qt::PlainText);
        c.text.setPerformanceHint(QStaticText::AggressiveCaching);
        m_chunks.push_back(std::move(c));
    }

    setGeometry(0, 0, TwipsToPixels(g.stripWidth), std::max(1, TwipsToPixels(g.stripHeight)));
    update();
}

QRect TelopFrm::TextBoxPixels() const {
    const auto left = std::int64_t(std::floor(double(m_textLeftTwips) / TwipsPerPixel));
    const auto width = (m_textWidthTwips + TwipsPerPixel - 1) / TwipsPerPixel;
    const auto clampPx = [](std::int64_t v) { return int(std::clamp<std::int64_t>(v, -1e9, 1e9)); };
    return QRect(clampPx(left), m_textTopPx, clampPx(width), m_textHeightPx);
}

void TelopFrm::MoveText(std::int64_t leftTwips) {
    m_textLeftTwips = leftTwips;
    repaint();
}

void TelopFrm::StayOnTop() {
    raise();
}

void TelopFrm::SetOpacity(int alpha) {
    setWindowOpacity(std::clamp(alpha, 0, 255) / 255.0);
}

void TelopFrm::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    p.fillRect(event->rect(), m_back);
    const QRect box = TextBoxPixels().intersected(rect());
    if (box.isEmpty())
        return;
    p.setClipRect(box);
    p.setFont(m_font);
    p.setPen(m_fore);
    const std::int64_t boxLeft = std::int64_t(std::floor(double(m_textLeftTwips) / TwipsPerPixel));
    // Glyphs sit a little inside the box as in a text field; the box clips the rest.
    const int top = m_textTopPx;
    for (const Chunk& c : m_chunks) {
        const std::int64_t x = boxLeft + c.x;
        if (x + c.width < box.left() - m_font.pixelSize())
            continue;
        if (x > box.right())
            break;
        p.drawStaticText(QPointF(double(x), top), c.text);
    }
}

} // namespace telop
