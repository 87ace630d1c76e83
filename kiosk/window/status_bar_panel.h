// SPDX-License-Identifier: MIT
#pragma once
#include <QLabel>

// The status bar: a text panel, and on its right the panel that carries the progress bar.
class StatusBarPanel : public QFrame {
    Q_OBJECT
public:
    explicit StatusBarPanel(QWidget* parent = nullptr);

    void setStatusText(const QString& text);
    QString statusText() const;
    // Width of the progress panel in pixels; the progress bar is laid over it by its owner.
    void setProgressPanelWidth(int pixels);
    QRect progressPanelRect() const; // in the bar's coordinates

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QLabel* m_stText;
    int m_progressWidth = 166;
};
