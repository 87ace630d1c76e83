// SPDX-License-Identifier: MIT
#include "input/common/fade_window.h"

#include <QWidget>
#include <gtest/gtest.h>

namespace {
// Each case lists the values from start in steps of 20 toward target, stopping before a value that
// would reach or pass it. So 15 to 45 gives 15 and 35, because 55 passes 45, and 15 to 35 gives
// only 15. The start always comes first, even when it is already past the target.
TEST(FadeSteps, OneValuePerTickUntilTheTarget) {
    struct Case {
        int start, target;
        bool up;
        std::vector<int> steps;
    };
    const Case cases[] = {
        {15, 245, true, {15, 35, 55, 75, 95, 115, 135, 155, 175, 195, 215, 235}},
        {255, 15, false, {255, 235, 215, 195, 175, 155, 135, 115, 95, 75, 55, 35}},
        {15, 45, true, {15, 35}},
        {55, 15, false, {55, 35}},
        {15, 35, true, {15}},
        {15, 5, true, {15}}, // the first step always shows
    };
    for (const Case& c : cases)
        EXPECT_EQ(input::FadeSteps(c.start, c.target, c.up), c.steps)
            << c.start << "->" << c.target;
}

TEST(FadeWindow, EndsOnTheLastStep) {
    tick::StartTick();
    QWidget w;
    w.show();
    EXPECT_TRUE(input::FadeWindow(&w, tick::KeyboardFade, 15, 100, true));
    // Going from 15 up to 100 steps through 15, 35, 55, 75 and 95, so the opacity ends at 95 out
    // of 255.
    EXPECT_NEAR(w.windowOpacity(), 95 / 255.0, 0.01);
    tick::StopTick();
}

TEST(FadeWindow, GivesUpInsteadOfHanging) {
    QWidget w;
    // The fade reports false without the tick, for a null widget, or when the callback answers
    // true (here from its fourth call on).
    tick::StopTick();
    EXPECT_FALSE(input::FadeWindow(&w, tick::UrlFade, 255, 15, false));
    tick::StartTick();
    int asked = 0;
    EXPECT_FALSE(input::FadeWindow(&w, tick::UrlFade, 255, 15, false, [&] { return ++asked > 3; }));
    EXPECT_FALSE(input::FadeWindow(nullptr, tick::UrlFade, 255, 15, false));
    tick::StopTick();
}
} // namespace
