// SPDX-License-Identifier: MIT
#include "tools/skingen/painting.h"

#include <QFontMetrics>
#include <QImageWriter>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>

namespace skingen {

namespace {

// Colours of a face: gradient top and bottom, the text and icon colour, and the outline.
struct Face {
    QColor top, bottom, text, edge;
};

// Normal, and any value not listed, falls through to the default blue face.
Face menuFace(Look look) {
    switch (look) {
    case Look::Pressed:
        return {QColor(0x0B, 0x25, 0x4A), QColor(0x20, 0x4C, 0x85), QColor(0xFF, 0xE0, 0x60),
                QColor(0x05, 0x10, 0x20)};
    case Look::Disabled:
        return {QColor(0x9A, 0xA0, 0xA8), QColor(0x78, 0x7E, 0x86), QColor(0xC8, 0xCC, 0xD0),
                QColor(0x5A, 0x60, 0x68)};
    case Look::Normal:
    default:
        return {QColor(0x6F, 0xB4, 0xF0), QColor(0x21, 0x6E, 0xC0), Qt::white,
                QColor(0x0E, 0x2E, 0x55)};
    }
}

// Only Pressed differs; Normal and Disabled keys share the light face.
Face keyFace(Look look) {
    if (look == Look::Pressed)
        return {QColor(0x30, 0x38, 0x48), QColor(0x10, 0x16, 0x22), Qt::white,
                QColor(0x00, 0x00, 0x00)};
    return {QColor(0xFF, 0xFF, 0xFF), QColor(0xD6, 0xDD, 0xE6), QColor(0x10, 0x20, 0x38),
            QColor(0x60, 0x70, 0x88)};
}

// Rounded face with a vertical gradient; pressed faces sit one pixel lower, like a key that
// gave way under the finger.
QRectF paintFace(QPainter& p, QSize size, const Face& face, Look look, qreal radius) {
    // The rect starts at 1.5 so the 2 px pen, centred on the edge, stays inside the image. A 100
    // px wide face spans x 1.5..98.5, and its pen reaches 0.5..99.5. When pressed, the top moves
    // down 1 and the height shrinks by 1, so the bottom edge stays put.
    const qreal shift = look == Look::Pressed ? 1.0 : 0.0;
    const QRectF rect = QRectF(1.5, 1.5 + shift, size.width() - 3, size.height() - 3 - shift);
    QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
    gradient.setColorAt(0, face.top);
    gradient.setColorAt(1, face.bottom);
    p.setPen(QPen(face.edge, 2));
    p.setBrush(gradient);
    p.drawRoundedRect(rect, radius, radius);
    return rect;
}

// w and h are half the box size. Up, Down, and Right/Forward point as named; every other value,
// Back and Left included, gives a left-pointing triangle.
QPainterPath arrowPath(Icon arrow, const QRectF& box) {
    const QPointF c = box.center();
    const qreal w = box.width() / 2, h = box.height() / 2;
    QPolygonF poly;
    switch (arrow) {
    case Icon::Up:
        poly << QPointF(c.x(), c.y() - h) << QPointF(c.x() + w, c.y() + h)
             << QPointF(c.x() - w, c.y() + h);
        break;
    case Icon::Down:
        poly << QPointF(c.x() - w, c.y() - h) << QPointF(c.x() + w, c.y() - h)
             << QPointF(c.x(), c.y() + h);
        break;
    case Icon::Right:
    case Icon::Forward:
        poly << QPointF(c.x() - w, c.y() - h) << QPointF(c.x() + w, c.y())
             << QPointF(c.x() - w, c.y() + h);
        break;
    default:
        poly << QPointF(c.x() + w, c.y() - h) << QPointF(c.x() - w, c.y())
             << QPointF(c.x() + w, c.y() + h);
        break;
    }
    QPainterPath path;
    path.addPolygon(poly);
    path.closeSubpath();
    return path;
}

// The default pen is 3 px with round caps and no brush; each case sets its own pen or brush and
// returns, and None draws nothing.
void paintIcon(QPainter& p, Icon icon, const QRectF& box, const QColor& colour) {
    const QPen line(colour, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(line);
    p.setBrush(Qt::NoBrush);
    const QPointF c = box.center();
    const qreal r = box.width() / 2;
    switch (icon) {
    case Icon::None:
        return;
    case Icon::Back:
    case Icon::Forward:
    case Icon::Up:
    case Icon::Down:
    case Icon::Right:
    case Icon::Left:
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.drawPath(arrowPath(icon, box.adjusted(3, 3, -3, -3)));
        return;
    case Icon::Stop:
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.drawRect(box.adjusted(5, 5, -5, -5));
        return;
    case Icon::Reload: {
        const QRectF ring = box.adjusted(4, 4, -4, -4);
        // Arc angles are in 1/16 degree: the arc starts at 60° and spans 280°, leaving an 80° gap
        // where the two arrow-head lines meet at tip.
        p.drawArc(ring, 60 * 16, 280 * 16);
        const QPointF tip(ring.center().x() + ring.width() / 4, ring.top() + 1);
        p.drawLine(tip, tip + QPointF(-6, -4));
        p.drawLine(tip, tip + QPointF(-5, 5));
        return;
    }
    case Icon::Home: {
        QPolygonF roof;
        roof << QPointF(c.x() - r + 2, c.y()) << QPointF(c.x(), c.y() - r + 3)
             << QPointF(c.x() + r - 2, c.y());
        p.drawPolyline(roof);
        p.drawRect(QRectF(c.x() - r / 2, c.y(), r, r - 4));
        return;
    }
    case Icon::Globe: {
        const QRectF ring = box.adjusted(3, 3, -3, -3);
        p.setPen(QPen(colour, 2));
        p.drawEllipse(ring);
        // Narrowing the ellipse by a quarter of the width on each side draws the globe's meridian
        // inside the outer ring.
        p.drawEllipse(ring.adjusted(ring.width() / 4, 0, -ring.width() / 4, 0));
        p.drawLine(QPointF(ring.left(), c.y()), QPointF(ring.right(), c.y()));
        return;
    }
    case Icon::TextSize: {
        // Draws a small "A" at 50% of the box height in the left half and a large one at 90%
        // aligned right.
        p.setFont(uiFont(int(box.height() * 0.5)));
        p.drawText(box.adjusted(0, 0, -box.width() / 2, 0), Qt::AlignBottom | Qt::AlignLeft,
                   QStringLiteral("A"));
        p.setFont(uiFont(int(box.height() * 0.9)));
        p.drawText(box, Qt::AlignBottom | Qt::AlignRight, QStringLiteral("A"));
        return;
    }
    case Icon::Print: {
        p.setPen(QPen(colour, 2));
        p.drawRect(QRectF(c.x() - r + 2, c.y() - 3, 2 * r - 4, r - 2));
        p.drawRect(QRectF(c.x() - r / 2, c.y() - r + 3, r, r - 6));
        p.drawRect(QRectF(c.x() - r / 2, c.y() + 3, r, r / 2));
        return;
    }
    case Icon::Power:
        // The arc starts at 120° and spans 300°, which leaves a 60° gap at the top where the
        // vertical stroke runs from top+2 to the centre.
        p.drawArc(box.adjusted(4, 4, -4, -4), 120 * 16, 300 * 16);
        p.drawLine(QPointF(c.x(), box.top() + 2), QPointF(c.x(), c.y()));
        return;
    case Icon::Program:
        p.setPen(QPen(colour, 2));
        p.drawRect(box.adjusted(3, 5, -3, -5));
        p.drawLine(QPointF(box.left() + 3, box.top() + 10),
                   QPointF(box.right() - 3, box.top() + 10));
        return;
    case Icon::Call:
    case Icon::HangUp: {
        QPainterPath handset;
        const QRectF b = box.adjusted(3, 6, -3, -6);
        handset.moveTo(b.left(), b.bottom());
        handset.quadTo(b.center().x(), b.top() - 6, b.right(), b.bottom());
        p.setPen(QPen(colour, 5, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(handset);
        // HangUp reuses the Call handset and adds a red slash from top-left to bottom-right.
        if (icon == Icon::HangUp) {
            p.setPen(QPen(QColor(0xE0, 0x30, 0x30), 3, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(box.topLeft() + QPointF(3, 3), box.bottomRight() - QPointF(3, 3));
        }
        return;
    }
    }
}

} // namespace

QFont uiFont(int pixelSize, bool bold) {
    QFont font(QStringLiteral("IPAPGothic"));
    // The pixel size is floored at 6, so a call with 0 or a negative size still gives a usable
    // font.
    font.setPixelSize(qMax(pixelSize, 6));
    font.setBold(bold);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

// Tries sizes from maxPixels down to 7 and returns the first at which both the text's advance
// width and the line height fit the box. Otherwise it returns 6, even when 6 does not fit either;
// a maxPixels of 6 or less returns 6 without measuring.
int fittingPixelSize(const QString& text, QSize box, int maxPixels, bool bold) {
    for (int px = maxPixels; px > 6; --px) {
        const QFontMetrics metrics(uiFont(px, bold));
        if (metrics.horizontalAdvance(text) <= box.width() && metrics.height() <= box.height())
            return px;
    }
    return 6;
}

// The panel-colour fill shows at the rounded corners outside the face. For a 60 px high button the
// face is 57 px high, the icon square is 28.5 px at left+10, the text starts 16 px after the
// icon's width, and the text size is capped at int(57*0.45) = 25.
QImage paintMenuButton(QSize size, const QString& label, Icon icon, Look look) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(kPanelColour);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const Face face = menuFace(look);
    const QRectF rect = paintFace(p, size, face, look, 10);

    const qreal iconSide = rect.height() * 0.5;
    const QRectF iconBox(rect.left() + 10, rect.center().y() - iconSide / 2, iconSide, iconSide);
    paintIcon(p, icon, iconBox, face.text);

    const QRectF textBox = rect.adjusted(iconBox.width() + 16, 2, -6, -2);
    p.setPen(face.text);
    p.setFont(uiFont(fittingPixelSize(label, textBox.size().toSize(), int(rect.height() * 0.45))));
    p.drawText(textBox, Qt::AlignCenter, label);
    return image;
}

// The arrow fills a square 55% of the face height, centred on the face.
QImage paintArrowButton(QSize size, Icon arrow, Look look) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(kPanelColour);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const Face face = menuFace(look);
    const QRectF rect = paintFace(p, size, face, look, 8);
    const qreal side = rect.height() * 0.55;
    paintIcon(p, arrow, QRectF(rect.center() - QPointF(side / 2, side / 2), QSizeF(side, side)),
              face.text);
    return image;
}

// `background` shows at the corners outside the rounded face. Labelled keys get text of at most
// 60% of the face height, inside the face inset by 3 px horizontally and 2 px vertically.
QImage paintKey(QSize size, const QString& label, Look look, QColor background) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(background);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // An empty label draws a plain plate with its own colours, darker when pressed, and no text.
    if (label.isEmpty()) {
        // A key that types nothing: a flat, recessed plate.
        const Face blank{QColor(0x4A, 0x5E, 0x7A), QColor(0x3C, 0x4E, 0x68), Qt::white,
                         QColor(0x2A, 0x38, 0x4C)};
        const Face pressed{QColor(0x30, 0x3E, 0x52), QColor(0x26, 0x32, 0x44), Qt::white,
                           QColor(0x10, 0x18, 0x24)};
        paintFace(p, size, look == Look::Pressed ? pressed : blank, look, 6);
        return image;
    }
    const Face face = keyFace(look);
    const QRectF rect = paintFace(p, size, face, look, 6);
    const QRectF textBox = rect.adjusted(3, 2, -3, -2);
    p.setPen(face.text);
    p.setFont(uiFont(fittingPixelSize(label, textBox.size().toSize(), int(rect.height() * 0.6))));
    p.drawText(textBox, Qt::AlignCenter, label);
    return image;
}

// The format is given as "bmp", so the file is BMP whatever the path's suffix, and the image is
// converted to RGB32 first. On failure it prints the path and the writer's error and returns
// false.
bool saveBmp(const QImage& image, const QString& path) {
    QImageWriter writer(path, "bmp");
    if (writer.write(image.convertToFormat(QImage::Format_RGB32)))
        return true;
    std::fprintf(stderr, "skingen: cannot write %s: %s\n", qPrintable(path),
                 qPrintable(writer.errorString()));
    return false;
}

} // namespace skingen
