// SPDX-License-Identifier: MIT
#pragma once
#include <QString>
#include <QStringList>

namespace platform {

// Ending the machine or the session. Each call asks once and returns; a refusal (no right
// to do it, no login manager) is silent and leaves the caller running.
class SessionCommandRunner {
public:
    virtual ~SessionCommandRunner() = default;
    virtual void powerOff() = 0;
    virtual void reboot() = 0;
    virtual void logOff() = 0;
};

// systemd-logind over the system bus; when the bus call fails, the same request through
// systemctl / loginctl (which may reach logind by other means, or ask polkit differently).
class LogindSessionCommandRunner : public SessionCommandRunner {
public:
    void powerOff() override;
    void reboot() override;
    void logOff() override;
};

enum class SessionCommand { PowerOff, Reboot, LogOff };

// The command line used when the bus call fails; program first. The session is this
// process's own: $XDG_SESSION_ID when the session set it, else logind's name "auto".
QStringList FallbackSessionCommand(SessionCommand command);

// The session to end on log-off, as logind names it.
QString OwnSessionName();

} // namespace platform
