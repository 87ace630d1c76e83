// SPDX-License-Identifier: MIT
#include "video_view.h"

#include <QPainter>

namespace conference {

VideoView::VideoView(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void VideoView::showFrame(const QImage& frame) {
    m_frame = frame;
    m_text.clear();
    ++m_frames;
    update();
}

void VideoView::showText(const QString& text) {
    m_frame = QImage();
    m_text = text;
    update();
}

void VideoView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    if (!m_frame.isNull()) {
        // No smoothing: thirty pictures a second are scaled, and on the kiosk the window
        // shows them at nearly their own size.
        const QSize size = m_frame.size().scaled(this->size(), Qt::KeepAspectRatio);
        const QRect target(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2),
                           size);
        p.drawImage(target, m_frame);
        return;
    }
    p.setPen(Qt::white);
    p.drawText(rect().adjusted(8, 8, -8, -8), Qt::AlignCenter | Qt::TextWordWrap, m_text);
}

} // namespace conference
