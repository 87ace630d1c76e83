// SPDX-License-Identifier: MIT
#include "system_commands.h"

#include "platform/desktop/session_commands.h"
#include "platform/desktop/x11_windows.h"

namespace kiosk_system {

bool RunSystemCommand(const QString& word, platform::SessionCommandRunner& runner) {
    // QString's == compares exactly and is case-sensitive, so "shutdown", " LOGOFF" or "SHUTDOWN "
    // fall through to the false branch, as the tests check.
    if (word == QLatin1String("SHUTDOWN"))
        runner.powerOff();
    else if (word == QLatin1String("LOGOFF"))
        runner.logOff();
    else if (word == QLatin1String("REBOOT"))
        runner.reboot();
    else
        return false; // never let a mistyped page command end the session
    return true;
}

// A function-local static is built on the first call, and every later caller gets that same runner
// for the rest of the process.
platform::SessionCommandRunner& DefaultSessionRunner() {
    static platform::LogindSessionCommandRunner runner;
    return runner;
}

void StartScreenSaver() {
    platform::ActivateScreenSaver();
}

} // namespace kiosk_system
