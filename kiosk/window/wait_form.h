// SPDX-License-Identifier: MIT
#pragma once
#include <QTimer>
#include <QWidget>

// The small window that asks the visitor to wait while the kiosk builds itself; its
// twelve animation frames turn once every 1.2 s.
class WaitForm : public QWidget {
    Q_OBJECT
public:
    explicit WaitForm(QRgb borderColor, QWidget* parent = nullptr);

    void open();  // shown modeless, topmost, centred on the screen
    void close(); // stops the animation, topmost off, hidden
    int waitFrame() const { return m_waitFrame; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void advance();

    QTimer m_timer1;
    int m_waitFrame = 1; // 1..12
    QRgb m_borderColor;
};
