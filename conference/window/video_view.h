// SPDX-License-Identifier: MIT
#pragma once
#include <QImage>
#include <QString>
#include <QWidget>

namespace conference {

// A picture of the call, drawn to fit the widget with its proportions kept; without a
// picture, a line of text on black.
class VideoView : public QWidget {
    Q_OBJECT
public:
    explicit VideoView(QWidget* parent = nullptr);
    void showFrame(const QImage& frame);
    void showText(const QString& text);
    int framesShown() const { return m_frames; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_frame;
    QString m_text;
    int m_frames = 0;
};

} // namespace conference
