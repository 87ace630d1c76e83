// SPDX-License-Identifier: MIT
#include "own_video_window.h"

#include "video_view.h"

#include <QVBoxLayout>

namespace conference {

OwnVideoWindow::OwnVideoWindow(QWidget* parent)
    : QWidget(parent, Qt::Window), m_view(new VideoView) {
    setWindowTitle(QStringLiteral("自分のビデオ"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    m_view->showText(QStringLiteral("カメラを準備しています"));
    resize(176, 144);
}

} // namespace conference
