// SPDX-License-Identifier: MIT
#pragma once
#include <QLabel>
#include <QMouseEvent>

#include <utility>

// A key or button of the touch pads: a picture that reports the press, every release (which
// puts the picture back) and a click when the release lands on the same key. A double click
// arrives as a second press and so counts as one more click.
class PadKey : public QLabel {
    Q_OBJECT
public:
    explicit PadKey(QWidget* parent = nullptr) : QLabel(parent) { setScaledContents(true); }
    void setPicture(const QImage& picture) {
        m_picture = picture;
        setPixmap(QPixmap::fromImage(picture));
    }
    const QImage& picture() const { return m_picture; }
    // Off: the second press of a double click only shows the pressed picture.
    void setDoubleClickRepeats(bool on) { m_doubleClickRepeats = on; }

signals:
    void pressed();
    void released();
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton)
            emit pressed();
    }
    void mouseDoubleClickEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton)
            return;
        m_swallowClick = !m_doubleClickRepeats;
        emit pressed();
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        const bool swallow = std::exchange(m_swallowClick, false);
        emit released();
        if (event->button() == Qt::LeftButton && !swallow &&
            rect().contains(event->position().toPoint()))
            emit clicked();
    }

private:
    QImage m_picture;
    bool m_doubleClickRepeats = true;
    bool m_swallowClick = false;
};
