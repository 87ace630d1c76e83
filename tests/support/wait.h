// SPDX-License-Identifier: MIT
#pragma once
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

#include <functional>

namespace test_support {

// Lets events run, blocked in the event loop between checks (a 20 ms timer wakes it, no
// spinning), until the condition holds. The bound only keeps a broken build from hanging the
// run; it is no timing requirement, and nothing should be asserted about how long it took.
inline bool WaitUntil(const std::function<bool()>& condition, int boundMs = 60000) {
    const QDeadlineTimer deadline(boundMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QEventLoop loop;
        QTimer::singleShot(20, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

} // namespace test_support
