// SPDX-License-Identifier: MIT
#include "wait_form.h"

#include "common/kiosk_module.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

#include <cmath>

namespace {
constexpr int FrameCount = 12;
constexpr QSize WindowSize{360, 150};
} // namespace

WaitForm::WaitForm(QRgb borderColor, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_borderColor(borderColor) {
    // A frameless, topmost tool window whose timer ticks every 100 ms, one frame per tick.
    setWindowTitle(QStringLiteral("しばらくお待ちください"));
    setFixedSize(WindowSize);
    m_timer1.setInterval(100);
    connect(&m_timer1, &QTimer::timeout, this, &WaitForm::advance);
}

void WaitForm::open() {
    // Each open starts the animation from the first frame again.
    m_waitFrame = 1;
    // The window is centred on the primary screen; with no screen it stays where it was.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    kiosk_module::SetTranslucentWindow(this, 255, 30, 30, true);
    kiosk_module::SetTopmost(this, true);
    show();
    raise();
    m_timer1.start();
}

void WaitForm::close() {
    m_timer1.stop();
    kiosk_module::SetTopmost(this, false);
    hide();
}

void WaitForm::advance() {
    // Cycles through 1..12: frame 5 becomes 6, and 12 % 12 + 1 wraps to 1. Twelve ticks of 100 ms
    // give the 1.2 s turn.
    m_waitFrame = m_waitFrame % FrameCount + 1;
    update();
}

void WaitForm::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(m_borderColor), 3));
    p.setBrush(QColor(250, 250, 245));
    p.drawRoundedRect(rect().adjusted(1, 1, -2, -2), 15, 15);

    // Spinner: twelve spokes, the current one darkest, fading behind it.
    const QPointF centre(60, height() / 2.0);
    for (int i = 0; i < FrameCount; ++i) {
        // Age counts how many frames spoke i is behind the current spoke, index m_waitFrame − 1.
        // At frame 1, spoke 0 has age 0 (fully opaque), spoke 11 has age 1, and spoke 1 has age 11
        // (alpha 1/12).
        const int age = (m_waitFrame - 1 - i + FrameCount) % FrameCount;
        // Offsetting by −π/2 points spoke 0 straight up, since screen y grows downward. Rising
        // angles then go clockwise.
        const double angle = i * 2 * M_PI / FrameCount - M_PI / 2;
        QColor c(40, 90, 170);
        c.setAlphaF(1.0 - age / double(FrameCount));
        p.setPen(QPen(c, 7, Qt::SolidLine, Qt::RoundCap));
        // Each spoke runs from radius 16 to radius 32 around the centre, leaving the middle empty.
        p.drawLine(centre + QPointF(std::cos(angle), std::sin(angle)) * 16,
                   centre + QPointF(std::cos(angle), std::sin(angle)) * 32);
    }
    QFont font(QStringLiteral("IPAPGothic"));
    font.setPixelSize(22);
    font.setBold(true);
    p.setFont(font);
    p.setPen(QColor(30, 30, 30));
    p.drawText(QRect(110, 0, width() - 120, height()), Qt::AlignVCenter | Qt::AlignLeft,
               QStringLiteral("しばらく\nお待ちください"));
}
