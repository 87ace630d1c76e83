// SPDX-License-Identifier: MIT
#include "own_video_window.h"

#include "picture_layout.h"
#include "video_view.h"

#include <QVBoxLayout>

namespace conference {

// Qt::Window makes this a top-level window of its own while the parent still owns it; the picture
// sits kOwnPictureOffset in from the top-left, and the x offset is reused on the right and bottom.
OwnVideoWindow::OwnVideoWindow(QWidget* parent)
    : QWidget(parent, Qt::Window), m_view(new VideoView) {
    setWindowTitle(QStringLiteral("自分のビデオ"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kOwnPictureOffset.x(), kOwnPictureOffset.y(), kOwnPictureOffset.x(),
                               kOwnPictureOffset.x());
    m_view->setFixedSize(kOwnPictureSize);
    layout->addWidget(m_view);
    m_view->showText(QStringLiteral("カメラを準備しています"));
}

} // namespace conference
