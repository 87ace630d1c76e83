// SPDX-License-Identifier: MIT
#pragma once
#include "platform/desktop/session_commands.h"

#include <QStringList>

namespace platform {

// Stands in for the login manager in tests: remembers what was asked, ends nothing.
class RecordingSessionRunner : public SessionCommandRunner {
public:
    void powerOff() override { calls << QStringLiteral("powerOff"); }
    void reboot() override { calls << QStringLiteral("reboot"); }
    void logOff() override { calls << QStringLiteral("logOff"); }

    QStringList calls;
};

} // namespace platform
