// SPDX-License-Identifier: MIT
#include "kiosk/layout/kiosk_layout.h"

#include <gtest/gtest.h>

using design::TwipRect;
using namespace kiosk_layout;

namespace {
Input designInput() {
    // Marks all nine design buttons as shown, using -1 as the shown value, just as the
    // FillMenuSlots test does. The other Input fields keep their defaults, which these tests treat
    // as the design screen.
    Input in;
    for (int i = 0; i < 9; ++i)
        in.buttonShown[i] = -1;
    return in;
}
} // namespace

TEST(KioskLayout, DesignScreenKeepsDesignRectangles) {
    const Layout l = Compute(designInput());
    // At the design size, the panel (13065 + 2295 = 15360 wide) sits at the right edge and the
    // pane fills the rest.
    EXPECT_EQ(l.panel, (TwipRect{13065, 0, 2295, 11520}));
    EXPECT_EQ(l.pane, (TwipRect{0, 0, 13065, 11535}));
    EXPECT_EQ(l.frame, l.pane);
    EXPECT_EQ(l.logo, design::imgLogo);
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(l.buttons[i], design::imgBtn(i)) << i;
        EXPECT_TRUE(l.buttonVisible[i]) << i;
        EXPECT_EQ(l.menuSlots[i].button, i);
    }
    EXPECT_EQ(l.cursor[0], design::imgCur[0]);
    EXPECT_FALSE(l.menuOnLeft);
    // The fifth help rectangle ends at the panel's bottom: 11520 - 255 = 11265.
    EXPECT_EQ(l.help[4].top, 11520 - 255);
}

TEST(KioskLayout, ButtonScaleShrinksPanelAndButtonsTowardsTopLeft) {
    Input in = designInput();
    in.buttonScale = 0.65;
    const Layout l = Compute(in);
    // 2295 × 0.65 = 1491.75, which rounds to 1492. The pane takes the remaining 15360 - 1492 =
    // 13868.
    EXPECT_EQ(l.panel.width, 1492); // 2295 x 0.65
    EXPECT_EQ(l.panel.left, 15360 - 1492);
    EXPECT_EQ(l.pane.width, 15360 - 1492);
    EXPECT_EQ(l.buttons[1], (TwipRect{10, 1385, 1463, 546}));
    EXPECT_EQ(l.logo, (TwipRect{0, 20, 1463, 780}));
}

TEST(KioskLayout, HiddenLogoMovesSlotsAndCursorPadUp) {
    Input in = designInput();
    in.logoView = false;
    const Layout l = Compute(in);
    EXPECT_FALSE(l.logoVisible);
    // Hiding the logo shifts everything below it up by 1230 twips. Cursor 1 moves from 10435 to
    // 9205.
    EXPECT_EQ(l.logoShift, -1230);
    EXPECT_EQ(l.buttons[0].top, 30);
    EXPECT_EQ(l.cursor[1].top, 10435 - 1230);
}

// The "None" case keeps the panel's position but gives the pane the full 15360 width.
TEST(KioskLayout, MenuSides) {
    struct Case {
        int code;
        int frameLeft, panelLeft, paneWidth;
        bool onLeft;
    } cases[] = {
        {MenuRight, 0, 13065, 13065, false},
        {MenuLeft, 2295, 0, 13065, true},
        {MenuNone, 0, 13065, 15360, false},
    };
    for (const Case& c : cases) {
        Input in = designInput();
        in.menuPosition = c.code;
        const Layout l = Compute(in);
        EXPECT_EQ(l.frame.left, c.frameLeft) << c.code;
        EXPECT_EQ(l.panel.left, c.panelLeft) << c.code;
        EXPECT_EQ(l.pane.width, c.paneWidth) << c.code;
        EXPECT_EQ(l.frame.width, c.paneWidth) << c.code;
        EXPECT_EQ(l.pane.left, 0) << c.code;
        EXPECT_EQ(l.menuOnLeft, c.onLeft) << c.code;
    }
}

TEST(KioskLayout, SetMenuPositionMovesAnExistingLayout) {
    Layout l = Compute(designInput());
    // Changes the layout in place for a screen 15360 wide. Switching back to the right restores
    // the design positions.
    SetMenuPosition(l, MenuLeft, 15360);
    EXPECT_EQ(l.frame.left, 2295);
    EXPECT_EQ(l.panel.left, 0);
    EXPECT_TRUE(l.menuOnLeft);
    SetMenuPosition(l, MenuRight, 15360);
    EXPECT_EQ(l.frame.left, 0);
    EXPECT_EQ(l.panel.left, 13065);
    EXPECT_FALSE(l.menuOnLeft);
}

TEST(KioskLayout, LargerScreenScalesByWorkAreaAndHeight) {
    Input in = designInput();
    // 1280 pixels at 15 twips per pixel is 19200 twips, so horizontal = 19200 / 15360 = 1.25 and
    // vertical = 1024 / 768.
    in.screen = {1280 * 15, 1280 * 15, 1024 * 15};
    const Layout l = Compute(in);
    EXPECT_DOUBLE_EQ(l.factors.horizontal, 1.25);
    EXPECT_NEAR(l.factors.vertical, 1024.0 / 768.0, 1e-12);
    // 2295 × 1.25 = 2868.75, which rounds to 2869. The pane height follows the vertical factor:
    // 11535 × 1024 / 768 = 15380.
    EXPECT_EQ(l.panel.width, 2869); // 2295 x 1.25, rounded
    EXPECT_EQ(l.pane.width, 19200 - 2869);
    EXPECT_EQ(l.pane.height, 15380);
}

TEST(KioskLayout, SlotsTakeShownButtonsInOrderWithoutGaps) {
    struct Case {
        std::vector<int> shown;
        std::vector<int> expectedSlots; // button per slot in use
    } cases[] = {
        {{0, 2, 5}, {0, 2, 5}},
        {{}, {}},
        {{13}, {13}},
        {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, {0, 1, 2, 3, 4, 5, 6, 7, 8}},
    };
    for (const Case& c : cases) {
        // One entry per button 0 to 14. A -1 marks a button as shown and 0 leaves it out.
        std::array<std::int16_t, 15> shown{};
        for (int b : c.shown)
            shown[b] = -1;
        std::array<MenuSlot, 9> menuSlots;
        std::array<TwipRect, 16> buttons{};
        std::array<bool, 16> visible{};
        FillMenuSlots(shown, 0, menuSlots, buttons, visible);
        int used = 0;
        for (int s = 0; s < 9; ++s) {
            if (!menuSlots[s].inUse)
                continue;
            ASSERT_LT(used, int(c.expectedSlots.size()));
            EXPECT_EQ(s, used) << "no gaps";
            EXPECT_EQ(menuSlots[s].button, c.expectedSlots[used]);
            // A button placed in slot s takes the design rectangle of slot s, not that of its own
            // index.
            EXPECT_EQ(buttons[menuSlots[s].button], design::imgBtn(s));
            ++used;
        }
        EXPECT_EQ(used, int(c.expectedSlots.size()));
        EXPECT_FALSE(visible[14]);
        // Buttons 14 and 15 stay invisible but get the rectangles of slots 0 and 1, ready for the
        // call menu.
        EXPECT_EQ(buttons[14], design::imgBtn(0)); // call buttons wait in the first menuSlots
        EXPECT_EQ(buttons[15], design::imgBtn(1));
        // With twelve shown, only the first nine get slots, so button 9 stays invisible.
        if (c.shown.size() > 9) {
            EXPECT_FALSE(visible[9]);
        }
    }
}
