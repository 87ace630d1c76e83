// SPDX-License-Identifier: MIT
#pragma once
#include <QPoint>
#include <QString>
#include <Qt>

// Synthetic keyboard and pointer input through the XTest extension: events enter the X
// server as if typed or clicked on its own devices, so they reach whichever window has the
// input focus (keys) or lies under the point (clicks), in any program. Keys are named by Qt
// key codes; Qt::KeypadModifier selects the numeric-pad key (Qt::Key_Period with it is the
// pad's decimal key). Without a display or without XTest every call returns false and does
// nothing. Windows are found by caption with FindWindowWithCaption (x11_windows.h).
namespace platform {

// True when the display is open and the server offers XTest.
bool XTestAvailable();

// Raises the window and gives it the input focus: through the window manager when one
// runs, directly otherwise. Returns once the server has taken the request; false when the
// window is not viewable (unmapped, or gone).
bool FocusWindow(quint64 window);
// The same for the first window with exactly this caption; false when there is none.
bool FocusWindowWithCaption(const QString& caption);
// True when the input focus is on the window or inside it.
bool WindowHasFocus(quint64 window);

// One key transition; a modifier key (Qt::Key_Alt, Key_Control, Key_Shift) alone is fine.
bool SendKeyEvent(int qtKey, bool down, Qt::KeyboardModifiers keypad = Qt::NoModifier);
// Press and release one key while holding `modifiers` (Shift, Control, Alt; Keypad only
// selects the pad key): modifiers down, key down, key up, modifiers up.
bool SendKeyStroke(int qtKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// Types each character as the key (with Shift when the layout needs it) that makes it;
// characters missing from the keyboard map are typed through a spare key code.
bool TypeText(const QString& text);

// Moves the pointer to the screen point and clicks the button there.
bool ClickAt(const QPoint& screenPoint, Qt::MouseButton button = Qt::LeftButton);

} // namespace platform
