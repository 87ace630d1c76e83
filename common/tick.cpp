// SPDX-License-Identifier: MIT
#include "common/tick.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMetaObject>

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace tick {
namespace {

std::array<std::atomic<bool>, LatchCount> latches{};
// Loops blocked in WaitForTick. With none, a tick only raises the latches: waking an idle
// event loop twenty times a second would cost CPU for nothing.
std::atomic<int> waiters{0};

struct Source {
    std::thread thread;
    std::mutex mutex;
    std::condition_variable stopSignal;
    bool stopRequested = false;
    bool running = false;
    ~Source() {
        {
            std::lock_guard guard(mutex);
            stopRequested = true;
        }
        stopSignal.notify_all();
        if (thread.joinable())
            thread.join();
    }
};

Source& source() {
    static Source s;
    return s;
}

void wakeEventLoop() {
    if (auto* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(
            app, [] {}, Qt::QueuedConnection);
}

void run(Source& s) {
    using clock = std::chrono::steady_clock;
    auto next = clock::now();
    std::unique_lock lock(s.mutex);
    for (;;) {
        next += std::chrono::milliseconds(PeriodMs);
        if (s.stopSignal.wait_until(lock, next, [&] { return s.stopRequested; }))
            return;
        // Never catch up: a late wake-up starts the next period from now.
        const auto now = clock::now();
        if (now > next + std::chrono::milliseconds(PeriodMs))
            next = now;
        RaiseAll();
        std::atomic_thread_fence(std::memory_order_seq_cst);
        if (waiters.load() > 0)
            wakeEventLoop();
    }
}

} // namespace

void RaiseAll() {
    for (auto& latch : latches)
        latch.store(true, std::memory_order_release);
}

void StartTick() {
    Source& s = source();
    std::lock_guard guard(s.mutex);
    if (s.running)
        return;
    s.stopRequested = false;
    s.running = true;
    s.thread = std::thread([&s] { run(s); });
}

void StopTick() {
    Source& s = source();
    {
        std::lock_guard guard(s.mutex);
        if (!s.running)
            return;
        s.stopRequested = true;
        s.running = false;
    }
    s.stopSignal.notify_all();
    if (s.thread.joinable())
        s.thread.join();
}

bool IsRunning() {
    Source& s = source();
    std::lock_guard guard(s.mutex);
    return s.running;
}

bool WaitForTick(Latch latch, const std::function<bool()>& abort) {
    // Counted before the latch is checked, so a tick either finds this loop waiting or
    // raised the latch before the check.
    ++waiters;
    struct Leave {
        ~Leave() { --waiters; }
    } leave;
    for (;;) {
        if (latches[latch].exchange(false, std::memory_order_acq_rel))
            return true;
        if (abort && abort())
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}

} // namespace tick
