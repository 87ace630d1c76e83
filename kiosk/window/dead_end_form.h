// SPDX-License-Identifier: MIT
#pragma once
#include <QDialog>
#include <QImage>
#include <QTimer>

// frmDeadEnd: the picture a visitor sees instead of a blocked page. Topmost, centred on the
// screen, shaped to its picture (pure green is see-through), closed by its 2.5 s timer or a
// tap anywhere on it.
class DeadEndForm : public QDialog {
    Q_OBJECT
public:
    // picturePath: the operator's picture (DeadEndPic), blank for the built-in one; a file
    // that cannot be read falls back to the built-in one as well.
    explicit DeadEndForm(const QString& picturePath, QWidget* parent = nullptr);

    // The built-in picture: 205 x 205 pixels, a no-entry sign on pure green.
    static QImage BuiltInPicture();
    static constexpr int ShowMilliseconds = 2500;

    const QImage& picture() const { return m_picture; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QImage m_picture;
    QTimer m_timer;
};
