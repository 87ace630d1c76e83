// SPDX-License-Identifier: MIT
#include "input/keyboard/keyboard_layout.h"

#include <gtest/gtest.h>

using namespace keyboard;

namespace {
// Keys are 735 twips square, with an 840-twip column pitch and a 780-twip row pitch: column 18
// starts at 120 + 17 × 840 = 14400 and row 4 at 1740 + 4 × 780 = 4860. Large buttons step by 1500
// twips: 2040 + 6 × 1500 = 11040.
TEST(KeyboardLayout, DesignRectangles) {
    EXPECT_EQ(KeyRect(1, 0), (design::TwipRect{120, 1740, 735, 735}));
    EXPECT_EQ(KeyRect(18, 4), (design::TwipRect{14400, 4860, 735, 735}));
    EXPECT_EQ(LargeButtonRect(0), (design::TwipRect{2040, 120, 1695, 735}));
    EXPECT_EQ(LargeButtonRect(6), (design::TwipRect{11040, 120, 1695, 735}));
    EXPECT_EQ(SmallButtonRect(2), (design::TwipRect{5760, 120, 795, 735}));
    EXPECT_EQ(SmallButtonRect(8), (design::TwipRect{10140, 900, 795, 735}));
}

// The frame is not scaled: 15255 × 1.25 = 19068.75 rounds to 19069, and 6030 × 1024/768 = 8040,
// each plus 30.
TEST(KeyboardLayout, WindowIsTheScaledBorderPlusItsFrame) {
    const TwipSize at1024 = WindowSize({1, 1});
    EXPECT_EQ(at1024.width, 15285);
    EXPECT_EQ(at1024.height, 6060);
    const TwipSize at1280 = WindowSize({1.25, 1024.0 / 768});
    EXPECT_EQ(at1280.width, 19069 + 30);
    EXPECT_EQ(at1280.height, 8040 + 30);
}

// A 768-pixel screen is 11520 twips at 15 per pixel. A press at 384, the middle, counts as the
// lower half, while 383 puts the keyboard at 11520 − 6060 = 5460.
TEST(KeyboardLayout, OpensAwayFromThePress) {
    // 768-pixel screen; kiosk window fills it; keyboard 6060 twips high.
    struct Case {
        int pressY;
        int top;
    };
    for (const Case& c : {Case{767, 0}, Case{384, 0}, Case{383, 11520 - 6060}, Case{0, 5460}})
        EXPECT_EQ(OpeningTop(c.pressY, 11520, 0, 11520, 6060), c.top) << c.pressY;
    // The bottom follows the kiosk window, not the screen.
    EXPECT_EQ(OpeningTop(10, 11520, 300, 9000, 6060), 3240);
}

// Any top other than 0, even 15, moves to the top; only a top of exactly 0 moves down, to 11520 −
// 6060 = 5460.
TEST(KeyboardLayout, MoveButtonAlternatesTopAndBottom) {
    EXPECT_EQ(MovedTop(0, 11520, 6060), 5460);
    EXPECT_EQ(MovedTop(5460, 11520, 6060), 0);
    EXPECT_EQ(MovedTop(15, 11520, 6060), 0);
}

TEST(KeyboardLayout, OpacityStepsStopAtTheirBounds) {
    struct Case {
        int from;
        bool up;
        int to;
    };
    for (const Case& c : {Case{255, true, 255}, Case{250, true, 255}, Case{100, true, 110},
                          Case{55, false, 55}, Case{60, false, 55}, Case{255, false, 245}})
        EXPECT_EQ(StepOpacity(c.from, c.up), c.to) << c.from << (c.up ? " up" : " down");
    int value = 255;
    for (int i = 0; i < 30; ++i)
        value = StepOpacity(value, false);
    EXPECT_EQ(value, 55);
}

// FreeRows gives the rows of the pane, relative to the pane's top, that the keyboard leaves free.
// With the pane at y 100 and the keyboard ending at 404, the free rows start at 304. A keyboard at
// 100..300 leaves 100 rows above and 469 below, so the lower part wins.
TEST(KeyboardLayout, FreeRowsAreTheLargerPartOfThePaneTheKeyboardLeaves) {
    struct Case {
        const char* name;
        QRect pane, keyboard;
        int top, bottom;
    };
    const QRect pane(0, 0, 871, 769);
    const Case cases[] = {
        {"keyboard at the top", pane, QRect(0, 0, 1024, 404), 404, 769},
        {"keyboard at the bottom", pane, QRect(0, 364, 1024, 404), 0, 364},
        {"keyboard beside the pane", pane, QRect(900, 0, 100, 404), 0, 769},
        {"pane lower on the screen", QRect(0, 100, 871, 600), QRect(0, 0, 1024, 404), 304, 600},
        {"small keyboard in the middle, more room below", pane, QRect(0, 100, 1024, 200), 300, 769},
        {"small keyboard in the middle, more room above", pane, QRect(0, 500, 1024, 200), 0, 500},
    };
    for (const Case& c : cases) {
        const Rows rows = FreeRows(c.pane, c.keyboard);
        EXPECT_EQ(rows.top, c.top) << c.name;
        EXPECT_EQ(rows.bottom, c.bottom) << c.name;
    }
}
} // namespace
