// SPDX-License-Identifier: MIT
#pragma once
#include <QLabel>
#include <QMouseEvent>

// A picture that acts as a button: the menu buttons, the cursor pad and the logo.
class PictureButton : public QLabel {
    Q_OBJECT
public:
    explicit PictureButton(QWidget* parent = nullptr) : QLabel(parent) { setScaledContents(true); }

    void setPicture(const QImage& picture) {
        // Every page load sets the menu's pictures again, mostly to the ones they show: the
        // same picture again would cost a conversion, a rescale and a repaint for nothing.
        if (!picture.isNull() && picture.cacheKey() == m_pictureKey)
            return;
        m_pictureKey = picture.isNull() ? 0 : picture.cacheKey();
        setPixmap(QPixmap::fromImage(picture));
    }

signals:
    void pressed();
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && isEnabled())
            emit pressed();
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && isEnabled() && rect().contains(event->pos()))
            emit clicked();
    }

private:
    qint64 m_pictureKey = 0;
};
