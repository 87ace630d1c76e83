// SPDX-License-Identifier: MIT
#pragma once
#include <QPoint>
#include <QSize>

// Where the pictures sit inside the windows. The kiosk moves these windows behind holes of
// its own window by their top-left corners, allowing for a frame and caption of 13 x 48
// pixels (main window) and 14 x 27 (own video) before the picture; without a window manager
// there is no frame, so the windows keep that room themselves.
namespace conference {

inline constexpr QPoint kRemotePictureOffset{13, 48};
inline constexpr QSize kRemotePictureSize{320, 240};
inline constexpr QPoint kOwnPictureOffset{14, 27};
inline constexpr QSize kOwnPictureSize{176, 132}; // 4:3, as the camera picture

} // namespace conference
