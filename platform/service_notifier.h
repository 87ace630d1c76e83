// SPDX-License-Identifier: MIT
#pragma once
#include <QObject>
#include <QTimer>

namespace platform {

// Tells the service manager (systemd) how the program is doing when it runs as a notify
// service: ready once, then a watchdog ping at half the period the manager asks for. The
// pings come from a timer of the thread that owns this object, so a user-interface thread
// that hangs stops them and the manager restarts the program. Does nothing when the program
// was not started that way (no NOTIFY_SOCKET), nor in a child that merely inherited another
// process's socket. The manager's variables are taken out of the environment, so programs
// this one starts (Lumikio starts Telop) do not report on its behalf.
class ServiceNotifier : public QObject {
    Q_OBJECT
public:
    explicit ServiceNotifier(QObject* parent = nullptr);

    // True when notifications reach a service manager.
    bool active() const { return m_active; }
    // The watchdog ping period; 0 when the manager keeps no watchdog.
    int pingIntervalMs() const { return m_pingTimer.interval(); }

    // READY=1, once; later calls do nothing.
    void notifyReady();
    // STOPPING=1: the program is ending on purpose.
    void notifyStopping();
    // Starts the watchdog pings (a first one at once) when the manager keeps a watchdog.
    void startWatchdog();

private:
    void send(const char* state);

    QByteArray m_socket;
    quint64 m_watchdogUsec = 0;
    bool m_active = false;
    bool m_readySent = false;
    QTimer m_pingTimer;
};

} // namespace platform
