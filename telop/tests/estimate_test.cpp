// SPDX-License-Identifier: MIT
#include "telop/estimate.h"
#include "telop/scroll_state.h"

#include <gtest/gtest.h>

using telop::ScrollState;

// Table tests for the telop estimate, strip geometry and scroll-state helpers, all in twips at 15
// per pixel. EstimateSeconds cases trace the run length A = 2 × screen + text through ticks and
// seconds. ScrollState is stepped to the end by runToEnd, which counts ticks and passes and checks
// them against worked ceilings. Other checks cover a stop request, clamped speeds and counts, and
// the restart position of later passes.
TEST(EstimateSeconds, Table) {
    struct Case {
        const char* name;
        std::int64_t text;
        std::int64_t screen;
        std::int16_t speed;
        std::int16_t count;
        // Seconds for all passes: ticks for one pass divided by 20, then multiplied by the count.
        // For example, 587 ticks gives 29, and a count of 3 gives 87.
        std::int32_t expected;
    };
    // 1024 px screen = 15360 twips.
    const Case cases[] = {
        // A = 30720 + 4500 = 35220; T = floor(35220 / 15 / 4) = 587; 587 / 20 -> 29.
        {"one pass", 4500, 15360, 4, 1, 29},
        {"three passes", 4500, 15360, 4, 3, 87},
        // A = 30720 + 6780 = 37500 -> 2500 ticks at 1 px -> 125 s.
        {"slow", 6780, 15360, 1, 1, 125},
        {"speed 0 runs at 1 px", 6780, 15360, 0, 1, 125},
        {"negative speed runs at 1 px", 6780, 15360, -3, 1, 125},
        {"count 0 multiplies as given", 4500, 15360, 4, 0, 0},
        {"negative count multiplies as given", 4500, 15360, 4, -2, -58},
        {"huge text saturates", std::int64_t(1) << 40, 15360, 1, 32767, INT32_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(telop::EstimateSeconds(c.text, c.screen, c.speed, c.count), c.expected);
    }
}

// A 1024 px screen gives a strip 15360 twips wide. A size-20 font gives 400 twips of text with 20
// twips above and below it, so 440 twips in all. That is 29 px after rounding down from 29.3.
TEST(StripGeometry, FromFontSize) {
    const auto g = telop::ComputeStripGeometry(20, 1024);
    EXPECT_EQ(g.stripWidth, 15360);
    EXPECT_EQ(g.stripHeight, 440);
    EXPECT_EQ(g.textHeight, 400);
    EXPECT_EQ(g.textTop, 20);
    EXPECT_EQ(telop::TwipsToPixels(g.stripHeight), 29);
    // Sizes no strip can show are brought into range, never to zero height.
    EXPECT_GT(telop::ComputeStripGeometry(0, 1024).stripHeight, 0);
    EXPECT_GT(telop::ComputeStripGeometry(-5, 1024).stripHeight, 0);
    EXPECT_LE(telop::TwipsToPixels(telop::ComputeStripGeometry(32767, 1024).stripHeight), 800);
}

namespace {

// Totals for one run of a scroll: ticks stepped and ticks that did not just move.
struct ScrollRun {
    int ticks = 0;
    int passes = 0;
};

// Steps without a stop request until the state reports Finished. Every outcome other than Moved
// counts as a pass ending. The cap at ten million ticks keeps a broken state from hanging the
// test, and the counts then fail the expectations.
ScrollRun runToEnd(const telop::TelopParams& p, int stripTwips, std::int64_t textTwips) {
    ScrollState s(p, stripTwips, textTwips);
    ScrollRun r;
    for (;;) {
        ++r.ticks;
        const auto o = s.Step(false);
        if (o != ScrollState::Outcome::Moved)
            ++r.passes;
        if (o == ScrollState::Outcome::Finished)
            return r;
        if (r.ticks > 10'000'000)
            return r;
    }
}

} // namespace

// Speed 4 px is 60 twips a tick: 15360 + 1 + 4500 = 19861 twips, and 19861 / 60 = 331.02, which
// rounds up to 332.
TEST(ScrollState, FirstPassLeavesAfterTheExpectedTicks) {
    telop::TelopParams p;
    p.DisplayCount = 1;
    p.DisplaySpeed = 4;
    // ceiling((1024 * 15 + 1 + 300 * 15) / 60) = 332
    EXPECT_EQ(runToEnd(p, 1024 * 15, 300 * 15).ticks, 332);
}

// Counts of zero or below still give one pass, and speeds of zero or below run at 1 px.
TEST(ScrollState, PassesAndSpeeds) {
    struct Case {
        std::int16_t count;
        std::int16_t speed;
        int passes;
        int ticks;
    };
    // 100 px strip, 50 px text. First pass: ceil((1500 + 1 + 750) / (15 * v)) ticks; later
    // passes start one pixel out: (100 + 1 + 50) / v.
    const Case cases[] = {
        {3, 1, 3, 151 + 151 + 151},
        {1, 1, 1, 151},
        {0, 1, 1, 151},
        {-4, 1, 1, 151},
        {2, 0, 2, 302},
        {1, -7, 1, 151},
        {2, 10, 2, 16 + 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "count " << c.count << " speed " << c.speed);
        telop::TelopParams p;
        p.DisplayCount = c.count;
        p.DisplaySpeed = c.speed;
        const ScrollRun r = runToEnd(p, 1500, 750);
        EXPECT_EQ(r.passes, c.passes);
        EXPECT_EQ(r.ticks, c.ticks);
    }
}

// The first pass starts one twip beyond the strip and moves 2 × 15 = 30 twips a tick. A stop
// request then finishes the scroll on the next tick even with four passes left.
TEST(ScrollState, StopEndsAtTheNextTickWhateverPassesRemain) {
    telop::TelopParams p;
    p.DisplayCount = 5;
    p.DisplaySpeed = 2;
    ScrollState s(p, 15360, 3000);
    EXPECT_EQ(s.Step(false), ScrollState::Outcome::Moved);
    EXPECT_EQ(s.LeftTwips(), 15361 - 30);
    EXPECT_EQ(s.Step(true), ScrollState::Outcome::Finished);
}

// At 101 px a tick (1515 twips), text of zero width leaves the 1500-twip strip on the first tick.
// The next pass starts at 1500 + 15, one pixel beyond the edge, with one pass left.
TEST(ScrollState, LaterPassesRestartOnePixelBeyondTheEdge) {
    telop::TelopParams p;
    p.DisplayCount = 2;
    p.DisplaySpeed = 101;
    ScrollState s(p, 1500, 0);
    EXPECT_EQ(s.Step(false), ScrollState::Outcome::NextPass);
    EXPECT_EQ(s.LeftTwips(), 1515);
    EXPECT_EQ(s.PassesLeft(), 1);
}
