// SPDX-License-Identifier: MIT
#pragma once
#include <QImage>

// Pictures the kiosk carries in its own code, so that it has something to show when the
// operator's files are missing. Painted without fonts: they work before any GUI exists.
namespace skins {

// The replacement logo (position 1 of ilLogoErr): the size of the logo area, 150 x 80.
QImage ReplacementLogo();

} // namespace skins
