// SPDX-License-Identifier: MIT
#pragma once
#include <QString>

#include <functional>
#include <memory>

class KioskForm;
class TouchPads;
namespace platform {
class SessionCommandRunner;
}
namespace printing {
class PrintHost;
class PrintService;
} // namespace printing
namespace videocall {
class CallHost;
class CallTerminal;
} // namespace videocall

// What the kiosk window is given when it is made. The subsystems it composes come as
// factories it calls once, with itself (or the narrow host it lends them); an empty factory
// leaves the subsystem out, which is how window tests run without pop-ups, editor, printing or
// calls. Program() is the set of the real program.
struct KioskServices {
    // The operator's settings editor, modal; true when it saved. Used by the settings button
    // and by a maintenance start on unusable settings.
    std::function<bool(KioskForm&)> settingsEditor;
    // The touch keyboard (opened by touched page fields) and the URL pad (the menu's button).
    std::function<std::unique_ptr<TouchPads>(KioskForm&)> touchPads;
    // The print window (the menu's print button writes its log line either way).
    std::function<std::unique_ptr<printing::PrintService>(printing::PrintHost&)> printing;
    // The call terminal: "EVENT:CALL" and the menu's call buttons.
    std::function<std::unique_ptr<videocall::CallTerminal>(videocall::CallHost&)> videocall;

    // Platform facilities; empty or null is the real one, tests give recorders.
    platform::SessionCommandRunner* sessionRunner = nullptr; // SHUTDOWN, REBOOT, LOGOFF
    std::function<void(const QString& path)> playSound;      // page, dead-end, command sounds
    std::function<void()> startScreenSaver;                  // time-out action 3
    std::function<void(const QString& text)> writeAccessLog; // the print button's log line

    static KioskServices Program();
};
