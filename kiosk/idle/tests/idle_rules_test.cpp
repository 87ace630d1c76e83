// SPDX-License-Identifier: MIT
#include "kiosk/idle/idle_rules.h"

#include <gtest/gtest.h>

using idle::TimeOutAction;

TEST(IdleRules, TickCountsExpiresAndStaysSuspended) {
    struct Case {
        int count;
        int limit;
        int next;
        bool expired;
    } cases[] = {
        {0, 0, 0, false},   // limit 0: the clock is off
        {5, 0, 5, false},   //   whatever the count
        {0, 3, 1, false},   // counting
        {1, 3, 2, false},   //
        {2, 3, -1, true},   // the third tick after a reset fires
        {0, 1, -1, true},   // limit 1: the first tick fires
        {-1, 3, -1, false}, // suspended: nothing happens
        {-1, 1, -1, false}, //   not even with limit 1
        {0, -5, -1, true},  // a negative limit fires at once
        {32766, 40000, 32767, false},
        {32767, 40000, 0, false}, // 15-bit wrap: a limit above 32767 is never reached
        {32767, 32767, 0, false}, // wrapping also passes 32767 itself
        {32766, 32767, -1, true}, // the largest reachable limit
    };
    for (const Case& c : cases) {
        const idle::TickOutcome out = idle::Tick(c.count, c.limit);
        EXPECT_EQ(out.count, c.next) << c.count << " / " << c.limit;
        EXPECT_EQ(out.expired, c.expired) << c.count << " / " << c.limit;
    }
}

TEST(IdleRules, LimitBeyondTheCounterNeverFires) {
    int count = 0;
    for (int second = 0; second < 3 * 32768; ++second) {
        const idle::TickOutcome out = idle::Tick(count, 32768);
        ASSERT_FALSE(out.expired) << second;
        count = out.count;
    }
}

TEST(IdleRules, FiresOnTheLimitthTickAfterAReset) {
    for (int limit : {1, 2, 10, 300}) {
        int count = 0;
        int ticks = 0;
        bool expired = false;
        while (!expired && ticks < 1000) {
            const idle::TickOutcome out = idle::Tick(count, limit);
            count = out.count;
            expired = out.expired;
            ++ticks;
        }
        EXPECT_EQ(ticks, limit);
        EXPECT_EQ(count, idle::Suspended);
    }
}

TEST(IdleRules, TimeOutValuesMapToTheirActions) {
    struct Case {
        int value;
        TimeOutAction action;
    } cases[] = {{0, TimeOutAction::Home},
                 {1, TimeOutAction::End},
                 {2, TimeOutAction::EndAfterProgram},
                 {3, TimeOutAction::EndAfterScreenSaver},
                 {4, TimeOutAction::Nothing},
                 {-1, TimeOutAction::Nothing},
                 {32767, TimeOutAction::Nothing}};
    for (const Case& c : cases)
        EXPECT_EQ(idle::ActionFor(c.value), c.action) << c.value;
}

TEST(IdleRules, LogoFramesCycleOverTheLoadingPictures) {
    struct Case {
        int frame;
        int count;
        int next;
    } cases[] = {
        {2, 5, 3}, {4, 5, 5}, {5, 5, 2}, // 2..5, then back to 2
        {2, 2, 2},                       // one loading frame stays
        {2, 1, 2},                       // no loading frame: position 2 (shown as the replacement)
        {2, 0, 2},                       // empty list
    };
    for (const Case& c : cases)
        EXPECT_EQ(idle::NextLogoFrame(c.frame, c.count), c.next) << c.frame << "/" << c.count;
}

TEST(IdleRules, StatusBarSlidesFiveTwipsUntilBelowTheScreen) {
    // A 300-twip bar at the bottom of a 768-pixel screen.
    const int screen = 11520;
    int top = screen - 300;
    int steps = 0;
    for (;;) {
        const idle::SlideStep step = idle::SlideStatusBar(top, screen);
        ASSERT_EQ(step.top, top + 5);
        top = step.top;
        ++steps;
        if (step.gone)
            break;
        ASSERT_LT(steps, 1000);
    }
    EXPECT_EQ(steps, 61); // the top must pass the edge, landing on it is not enough
    EXPECT_EQ(top, screen + 5);
}
