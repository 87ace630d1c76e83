// SPDX-License-Identifier: MIT
#include "status_bar_panel.h"

// The label is a child of the frame and is deleted with it. Plain text keeps status strings from
// being read as rich text.
StatusBarPanel::StatusBarPanel(QWidget* parent) : QFrame(parent), m_stText(new QLabel(this)) {
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Sunken);
    setAutoFillBackground(true);
    m_stText->setTextFormat(Qt::PlainText);
    m_stText->setIndent(4);
}

void StatusBarPanel::setStatusText(const QString& text) {
    m_stText->setText(text);
}

QString StatusBarPanel::statusText() const {
    return m_stText->text();
}

void StatusBarPanel::setProgressPanelWidth(int pixels) {
    m_progressWidth = pixels;
    // resizeEvent ignores its argument, so calling it with null lays the label out again at once
    // for the new width.
    resizeEvent(nullptr);
}

QRect StatusBarPanel::progressPanelRect() const {
    return {width() - m_progressWidth, 0, m_progressWidth, height()};
}

void StatusBarPanel::resizeEvent(QResizeEvent*) {
    // The label takes what is left of the progress panel. qMax keeps its width at zero when the
    // panel is wider than the bar, for example a 100-pixel bar with a 166-pixel panel.
    m_stText->setGeometry(0, 0, qMax(0, width() - m_progressWidth), height());
}
