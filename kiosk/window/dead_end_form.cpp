// SPDX-License-Identifier: MIT
#include "kiosk/window/dead_end_form.h"

#include "common/kiosk_module.h"
#include "platform/file_lookup.h"

#include <QBitmap>
#include <QGuiApplication>
#include <QImageReader>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScreen>

namespace {
const QColor transparentGreen(0, 255, 0);
}

QImage DeadEndForm::BuiltInPicture() {
    QImage image(205, 205, QImage::Format_RGB32);
    image.fill(transparentGreen);
    QPainter p(&image);
    // No smoothing: it would blend the sign's edge into green that is not quite pure, which
    // stays as a green fringe once pure green is cut away.
    p.setPen(QPen(Qt::white, 8));
    p.setBrush(QColor(0xD0, 0x10, 0x10));
    p.drawEllipse(QRectF(8, 8, 189, 189));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(38, 86, 129, 33), 6, 6);
    return image;
}

DeadEndForm::DeadEndForm(const QString& picturePath, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("frmDeadEnd"));
    setModal(true);
    if (!picturePath.trimmed().isEmpty()) {
        QImageReader reader(platform::resolvePathCase(picturePath));
        reader.setAutoTransform(true);
        m_picture = reader.read();
    }
    if (m_picture.isNull())
        m_picture = BuiltInPicture();
    m_picture = m_picture.convertToFormat(QImage::Format_RGB32);
    setFixedSize(m_picture.size());

    // Cut pure green out as a window shape: that works on any X server, blended or not.
    const QBitmap shape =
        QPixmap::fromImage(m_picture).createMaskFromColor(transparentGreen, Qt::MaskInColor);
    if (!QRegion(shape).isEmpty())
        setMask(shape);

    m_timer.setSingleShot(true);
    m_timer.setInterval(ShowMilliseconds);
    connect(&m_timer, &QTimer::timeout, this, &QDialog::accept);
}

void DeadEndForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
    kiosk_module::SetTopmost(this, true);
    raise();
    m_timer.start();
}

void DeadEndForm::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(0, 0, m_picture);
}

void DeadEndForm::mousePressEvent(QMouseEvent* event) {
    event->accept();
    accept();
}
