// SPDX-License-Identifier: MIT
#include "kiosk/menu/menu_rules.h"

#include <gtest/gtest.h>

// The cases cover the whole cycle 0..4 and sizes outside it, including large negatives, which all
// restart at 0.
TEST(MenuRules, TextSizeStepsThroughFiveSizes) {
    struct Case {
        int size;
        int next;
    } cases[] = {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 0}, {-1, 0}, {7, 0}, {-40000, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(menu::NextTextSize(c.size), c.next) << c.size;

    // Five presses starting from 0 must bring the size back to 0, so the cycle has exactly five
    // sizes.
    int size = 0;
    for (int press = 0; press < 5; ++press)
        size = menu::NextTextSize(size);
    EXPECT_EQ(size, 0);
}

TEST(MenuRules, PadsSendOneStrokeUpAndDownFourSideways) {
    struct Case {
        int pad;
        menu::Arrow arrow;
        int count;
    } cases[] = {{0, menu::Arrow::Up, 1},
                 {1, menu::Arrow::Down, 1},
                 {2, menu::Arrow::Right, 4},
                 {3, menu::Arrow::Left, 4}};
    for (const Case& c : cases) {
        const menu::PadStrokes s = menu::StrokesFor(c.pad);
        EXPECT_EQ(s.arrow, c.arrow) << c.pad;
        EXPECT_EQ(s.count, c.count) << c.pad;
        // Normal pictures sit at positions 1..4 and pressed ones at 5..8; for example, pad 2 uses
        // 3 and 7.
        EXPECT_EQ(menu::PadNormalPicture(c.pad), c.pad + 1);
        EXPECT_EQ(menu::PadPressedPicture(c.pad), c.pad + 5);
    }
    // Pads outside 0..3 fall to the default PadStrokes, whose count is 0.
    EXPECT_EQ(menu::StrokesFor(4).count, 0);
    EXPECT_EQ(menu::StrokesFor(-1).count, 0);
}

TEST(MenuRules, LogoTapMovesThePanelToTheOtherSide) {
    EXPECT_EQ(menu::LogoTapPosition(868), 1); // on the right: to the left
    EXPECT_EQ(menu::LogoTapPosition(0), 0);   // on the left: to the right
}
