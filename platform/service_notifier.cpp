// SPDX-License-Identifier: MIT
#include "platform/service_notifier.h"

#include <QByteArray>

#include <systemd/sd-daemon.h>
#include <unistd.h>

namespace platform {

namespace {

// The socket is meant for the process the manager started. A program that process starts
// (Lumikio starts Telop) inherits the variables; its messages would be refused or, worse,
// counted as the parent's pings. The manager names its main process in WATCHDOG_PID.
bool socketIsOurs() {
    if (qEnvironmentVariableIsEmpty("NOTIFY_SOCKET"))
        return false;
    const QByteArray owner = qgetenv("WATCHDOG_PID");
    return owner.isEmpty() || owner.toLongLong() == qint64(::getpid());
}

} // namespace

ServiceNotifier::ServiceNotifier(QObject* parent) : QObject(parent), m_active(socketIsOurs()) {
    m_socket = qgetenv("NOTIFY_SOCKET");
    uint64_t usec = 0;
    // Also takes WATCHDOG_USEC and WATCHDOG_PID out of the environment.
    if (sd_watchdog_enabled(1, &usec) > 0)
        m_watchdogUsec = usec;
    qunsetenv("NOTIFY_SOCKET");
    m_pingTimer.setInterval(0);
    connect(&m_pingTimer, &QTimer::timeout, this, [this] { send("WATCHDOG=1"); });
}

void ServiceNotifier::notifyReady() {
    if (m_readySent)
        return;
    m_readySent = true;
    send("READY=1");
}

void ServiceNotifier::notifyStopping() {
    m_pingTimer.stop();
    send("STOPPING=1");
}

void ServiceNotifier::startWatchdog() {
    if (!m_active || m_watchdogUsec == 0)
        return;
    // Half the period, as the manager advises, and never a busy loop for tiny periods.
    m_pingTimer.setInterval(int(qBound<quint64>(10, m_watchdogUsec / 2000, 3600 * 1000)));
    send("WATCHDOG=1");
    m_pingTimer.start();
}

void ServiceNotifier::send(const char* state) {
    if (!m_active)
        return;
    // In the environment only for the call: sd_notify unsets it again (the 1).
    qputenv("NOTIFY_SOCKET", m_socket);
    sd_notify(1, state);
}

} // namespace platform
