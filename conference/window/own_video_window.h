// SPDX-License-Identifier: MIT
#pragma once
#include <QWidget>

namespace conference {

class VideoView;

// "自分のビデオ": the local camera's picture.
class OwnVideoWindow : public QWidget {
    Q_OBJECT
public:
    explicit OwnVideoWindow(QWidget* parent = nullptr);
    VideoView& view() { return *m_view; }

private:
    VideoView* m_view;
};

} // namespace conference
