// SPDX-License-Identifier: MIT
#pragma once
#include <QString>

namespace platform {
class SessionCommandRunner;
}

namespace kiosk_system {

// "SHUTDOWN" powers the machine off, "LOGOFF" ends the session, "REBOOT" restarts. Words
// are matched exactly (callers pass them upper-case); any other word does nothing and
// answers false. Whether the machine obeys is not reported: a refusal leaves the kiosk
// running without a message.
bool RunSystemCommand(const QString& word, platform::SessionCommandRunner& runner);

// The runner the kiosk uses outside tests (the login manager).
platform::SessionCommandRunner& DefaultSessionRunner();

// Starts the screen saver now.
void StartScreenSaver();

} // namespace kiosk_system
