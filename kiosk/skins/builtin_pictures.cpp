// SPDX-License-Identifier: MIT
#include "kiosk/skins/builtin_pictures.h"

#include <QPainter>
#include <QPainterPath>

namespace skins {

QImage ReplacementLogo() {
    // A framed "missing picture" sign: a landscape card crossed out, readable at a glance on
    // any panel colour.
    QImage image(150, 80, QImage::Format_RGB32);
    image.fill(QColor(0xE8, 0xE8, 0xE8));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x80, 0x80, 0x80), 3));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(45.5, 12.5, 59, 55), 6, 6);

    QPainterPath hills;
    hills.moveTo(50, 60);
    hills.lineTo(66, 38);
    hills.lineTo(78, 52);
    hills.lineTo(86, 44);
    hills.lineTo(100, 60);
    hills.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x90, 0xB8, 0x90));
    p.drawPath(hills);
    p.setBrush(QColor(0xF0, 0xC0, 0x40));
    p.drawEllipse(QPointF(88, 26), 6, 6);

    p.setPen(QPen(QColor(0xC0, 0x30, 0x30), 5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(40, 8), QPointF(110, 72));
    p.end();
    return image;
}

} // namespace skins
