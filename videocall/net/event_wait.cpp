// SPDX-License-Identifier: MIT
#include "videocall/net/event_wait.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTimer>

#include <chrono>

namespace callwait {

// A steady clock is unaffected by wall-clock changes, so the difference of two values is the true
// elapsed time.
long long NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

bool WaitUntil(const std::function<bool()>& done, int timeoutMs) {
    // A negative timeout means no deadline at all.
    QDeadlineTimer deadline =
        timeoutMs < 0 ? QDeadlineTimer(QDeadlineTimer::Forever) : QDeadlineTimer(timeoutMs);
    // Wakes the loop at the deadline when nothing else happens.
    QTimer wake;
    wake.setSingleShot(true);
    wake.setTimerType(Qt::PreciseTimer);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        // The single-shot timer is started when it is not running, so the blocking processEvents
        // wakes at the deadline even if no other event arrives.
        if (!deadline.isForever() && !wake.isActive())
            wake.start(int(qMax<qint64>(1, deadline.remainingTime())));
        // The thread sleeps until an event arrives, and `done` is checked again after each batch.
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

bool PollUntil(const std::function<bool()>& done, int timeoutMs, int periodMs) {
    QTimer poll;
    // The poll timer's timeouts have no slot. They only wake processEvents, so `done` is
    // re-evaluated every periodMs. The timer stops when `poll` leaves scope.
    poll.setInterval(periodMs);
    poll.start();
    return WaitUntil(done, timeoutMs);
}

void Pause(int ms) {
    // The condition never holds, so this always runs until the deadline.
    WaitUntil([] { return false; }, ms);
}

} // namespace callwait
