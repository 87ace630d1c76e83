// SPDX-License-Identifier: MIT
#pragma once

namespace platform {

// The interval within which two clicks make a double click, in milliseconds. X11 has no
// desktop-wide value a program may change, so this is the running application's own
// interval: it covers the kiosk's windows and the page, which is what the kiosk changes it
// for. Zero (or less) restores the platform's default. Without a GUI application the default is
// answered and changes are ignored.
int DoubleClickTime();
void SetDoubleClickTime(int ms);

} // namespace platform
