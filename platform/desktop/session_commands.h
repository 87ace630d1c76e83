// SPDX-License-Identifier: MIT
#pragma once
#include <QString>
#include <QStringList>

#include <functional>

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

enum class SessionCommand { PowerOff, Reboot, LogOff };

// Starts a command line without waiting; false when it could not be started.
using CommandLauncher = std::function<bool(const QString& program, const QStringList& args)>;

// systemd-logind over the system bus; when the bus call fails or is refused, the same
// request through systemctl / loginctl (which may reach logind by other means, or ask
// polkit differently).
class LogindSessionCommandRunner : public SessionCommandRunner {
public:
    // busAddress empty: the system bus. launcher empty: a detached process.
    explicit LogindSessionCommandRunner(QString busAddress = {}, CommandLauncher launcher = {});
    void powerOff() override;
    void reboot() override;
    void logOff() override;

private:
    void run(SessionCommand command);
    QString m_busAddress;
    CommandLauncher m_launcher;
};

// The command line used when the bus call fails; program first. The session is this
// process's own: $XDG_SESSION_ID when the session set it, else logind's name "auto".
QStringList FallbackSessionCommand(SessionCommand command);

// The session to end on log-off, as logind names it.
QString OwnSessionName();

} // namespace platform
