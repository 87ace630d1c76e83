// SPDX-License-Identifier: MIT
#pragma once
#include <QString>

class QWidget;

namespace kiosk_system {

// How long StartAndWait keeps looking for the started program's first window. Programs
// need a moment to open it; looking only once, right after the start, would almost always
// find nothing and leave the kiosk usable beside the program.
inline constexpr int kWindowSearchMs = 5000;

// Starts a program or opens a document with the desktop's default program, without
// waiting. False when nothing could be started.
bool OpenWithShell(const QString& path);

enum class StartAndWaitResult {
    NotStarted, // the program could not be started; the kiosk was not touched
    NoWindow,   // started, but it showed no window in time (or ended first): not waited for
    Waited,     // its window was found and the kiosk waited until the program ended
};

// Starts a program from a menu button and keeps the kiosk window disabled while the program
// runs. The kiosk is disabled while the program's first window is looked for; when one is
// found it is put above the others and given the focus, the double-click time gets its normal value
// (savedDoubleClickTime) for the program's sake, and the call blocks in the event loop
// (timers and sockets keep running) until the program ends; then the double-click time is
// 1 ms again. The kiosk window is enabled again in every case.
StartAndWaitResult StartAndWait(const QString& path, QWidget* kioskWindow, int savedDoubleClickTime,
                                int windowSearchMs = kWindowSearchMs);

} // namespace kiosk_system
