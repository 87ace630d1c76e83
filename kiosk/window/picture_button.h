// SPDX-License-Identifier: MIT
#pragma once
#include <QLabel>
#include <QMouseEvent>

// A picture that acts as a button: the menu buttons, the cursor pad and the logo.
class PictureButton : public QLabel {
    Q_OBJECT
public:
    explicit PictureButton(QWidget* parent = nullptr) : QLabel(parent) { setScaledContents(true); }

    void setPicture(const QImage& picture) { setPixmap(QPixmap::fromImage(picture)); }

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
};
