// SPDX-License-Identifier: MIT
#pragma once

// Colours the default skin is painted for, as 0xRRGGBB; the default settings file gives the
// same colours to the kiosk (in its 0x00BBGGRR form) so panel and buttons match.
namespace skingen {

constexpr unsigned kPanelRgb = 0x1E3A5F;  // menu panel, behind the buttons' rounded corners
constexpr unsigned kBorderRgb = 0xFF8C00; // outline of the pop-up windows

} // namespace skingen
