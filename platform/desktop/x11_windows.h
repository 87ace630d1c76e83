// SPDX-License-Identifier: MIT
#pragma once
#include <QList>
#include <QPoint>
#include <QString>

// Other programs' windows on the X display. The module keeps its own connection, opened on
// first use; without a display every query answers "nothing there" and every action does
// nothing, so the programs also run (and test) on the offscreen platform.
namespace platform {

// True when a window of any program, mapped or not, carries exactly this caption.
bool WindowWithCaptionExists(const QString& caption);

// The first window, mapped or not, with exactly this caption (walk from the root); 0 when
// there is none or no display.
quint64 FindWindowWithCaption(const QString& caption);

// Asks the first window with this caption to close (WM_DELETE_WINDOW, which a Qt window
// receives as a close event). False when no such window exists or there is no display.
bool CloseWindowWithCaption(const QString& caption);

// The top-level windows that process `pid` announced as its own (_NET_WM_PID), in the
// order of a walk from the root; empty when it has none yet.
QList<quint64> TopLevelWindowsOfProcess(qint64 pid);
QList<quint64> TopLevelWindowsOfProcesses(const QList<qint64>& pids);

// The first window with exactly this caption that is on screen (mapped, as are its
// ancestors); a program's hidden dialogs and closed windows do not count. 0 when none.
quint64 FindViewableWindowWithCaption(const QString& caption);

// Asks that window to close (WM_DELETE_WINDOW); false when it is gone or there is no display.
bool CloseWindow(quint64 window);

// Moves another program's top-level window (position only) to the screen point.
void MoveWindow(quint64 window, const QPoint& topLeft);

// Keeps another program's window above the others, or lets it go back to normal stacking.
void SetTopmost(quint64 window, bool on);

// True when the window is mapped and all its ancestors are (it can be on screen).
bool WindowIsViewable(quint64 window);

// Gives another program's window the input focus, through the window manager when one runs.
void ActivateWindow(quint64 window);

// Starts the screen saver now (the X server's, and the desktop's through xdg-screensaver).
void ActivateScreenSaver();

// Types one key (an X keysym, such as XK_Return) into window the way a person would: gives
// it the input focus and presses and releases the key (XTest). Nothing is typed unless the
// focus is on that window, so no other window ever gets the key. False when it was not sent.
bool TypeKeyInto(quint64 window, unsigned long keysym);

// True when the module could open its display connection.
bool X11Available();

} // namespace platform
