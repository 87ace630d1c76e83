// SPDX-License-Identifier: MIT
#pragma once
#include <QObject>

class QSocketNotifier;

namespace platform {

// Turns SIGTERM (how the service manager and `kill` stop a program), SIGINT and SIGHUP into
// a signal on the user-interface thread, so that the program ends through its own shutdown
// instead of dying where it stands. One object per process; the default actions come back
// when it is destroyed.
class TerminationSignals : public QObject {
    Q_OBJECT
public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;

    // Puts the handlers back in place. The browser engine resets these signals to their
    // default action when it starts, so the kiosk calls this once the engine runs.
    void install();

signals:
    // Emitted on the thread of this object, once per signal received.
    void terminationRequested(int signalNumber);

private:
    void drain();

    QSocketNotifier* m_notifier = nullptr;
};

} // namespace platform
