// SPDX-License-Identifier: MIT
#include "common/tick.h"

#include <QCoreApplication>
#include <QTimer>
#include <gtest/gtest.h>

#include <chrono>

// Stopping a source that never started must return at once and leave it reported as stopped.
TEST(Tick, StopWithoutStartDoesNothing) {
    tick::StopTick();
    EXPECT_FALSE(tick::IsRunning());
}

// The 5 ms QTimer counts the events dispatched while WaitForTick blocks, which proves that the
// waiting loop keeps running the other work of the event loop.
TEST(Tick, WaitingLoopAdvancesOncePerTickAndOthersKeepRunning) {
    tick::StartTick();
    int otherEvents = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, &timer, [&] { ++otherEvents; });
    timer.start(5);
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 6; ++i)
        ASSERT_TRUE(tick::WaitForTick(tick::StatusBar));
    const auto elapsed = std::chrono::steady_clock::now() - start;
    tick::StopTick();
    // Six steps need at least five full periods; the timer ran meanwhile.
    EXPECT_GE(elapsed, std::chrono::milliseconds(5 * tick::PeriodMs));
    EXPECT_GT(otherEvents, 0);
}

// Two raises set the latch only once, so the second wait succeeds only through its abort, which a
// single shot sets after 20 ms.
TEST(Tick, LatchRemembersOnlyOneTick) {
    tick::RaiseAll();
    tick::RaiseAll();
    EXPECT_TRUE(tick::WaitForTick(tick::TelopFade));
    bool aborted = false;
    QTimer::singleShot(20, QCoreApplication::instance(), [&] { aborted = true; });
    EXPECT_FALSE(tick::WaitForTick(tick::TelopFade, [&] { return aborted; }));
}

// Each latch is consumed separately, so lowering one leaves the other raised.
TEST(Tick, TwoLatchesAreIndependent) {
    tick::RaiseAll();
    EXPECT_TRUE(tick::WaitForTick(tick::KeyboardFade));
    EXPECT_TRUE(tick::WaitForTick(tick::UrlFade)); // still raised: consuming one left it alone
}

TEST(Tick, StoppedSourceLeavesLoopsWaitingUntilRestarted) {
    tick::StopTick();
    // An abort that is already true consumes a raised latch or otherwise returns at once, so the
    // next wait starts from a lowered latch.
    tick::WaitForTick(tick::TelopScroll, [] { return true; }); // clear any leftover
    bool gaveUp = false;
    QTimer::singleShot(150, QCoreApplication::instance(), [&] { gaveUp = true; });
    // With the source stopped, no tick arrives within 150 ms and the wait ends through its abort.
    EXPECT_FALSE(tick::WaitForTick(tick::TelopScroll, [&] { return gaveUp; }));
    QTimer::singleShot(10, QCoreApplication::instance(), [] { tick::StartTick(); });
    // Restarting the source 10 ms later lets this wait return true without any abort.
    EXPECT_TRUE(tick::WaitForTick(tick::TelopScroll));
    tick::StopTick();
}
