// SPDX-License-Identifier: MIT
#pragma once

class QWidget;

namespace conference {

// Makes the widget's window the one that gets the keys, also without a window manager
// (where nobody else would move the X input focus). Waits for the window to be mapped.
void GiveKeyboardFocus(QWidget* window);

} // namespace conference
