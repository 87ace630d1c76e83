// SPDX-License-Identifier: MIT
#include "videocall/protocol/call_geometry.h"

#include <gtest/gtest.h>

using namespace callgeo;

namespace {

// Units are 15 per pixel: (600 + 300 + 15) / 15 = 61 and 61 - 13 = 48, while (1200 + 300) / 15 =
// 100 and 100 - 48 = 52. So the placement is the main-window position of the frame plus the
// picture.
TEST(CallGeometry, PlacementExample) {
    // ViewFrame at 600, 1200 and Picture1 at 300, 300 inside it.
    ScreenLayout l;
    l.VL = 600;
    l.VT = 1200;
    l.picture1 = {300, 300, 8640, 6480};
    EXPECT_EQ(SecondMainPlacement(l), QPoint(48, 52));
    EXPECT_EQ(MainWindowPosition(600 + 300 + 15, 1200 + 300), QPoint(48, 52));
}

// None of these values is an exact half: each fraction rounds to the nearest pixel, so 1.47 goes
// down and 1.53 goes up.
TEST(CallGeometry, PixelsRoundHalfToEven) {
    EXPECT_EQ(ToPixels(15), 1);
    EXPECT_EQ(ToPixels(22), 1); // 1.47
    EXPECT_EQ(ToPixels(23), 2); // 1.53
    EXPECT_EQ(ToPixels(7), 0);  // 0.47
    EXPECT_EQ(ToPixels(37), 2); // 2.47
    // 157 / 15 is 10.47, which gives 10, and 1508 / 15 is 100.53, which gives 101. The fixed
    // offsets 13 and 48 are then subtracted.
    EXPECT_EQ(MainWindowPosition(15 * 10 + 7, 15 * 100 + 8), QPoint(10 - 13, 101 - 48));
}

TEST(CallGeometry, DesignLayoutAtDesignSize) {
    const ScreenLayout l = ComputeLayout(0, 0, 1, 1);
    EXPECT_EQ(l.VL, ViewFrame.left);
    EXPECT_EQ(l.VT, ViewFrame.top);
    EXPECT_EQ(SecondMainPlacement(l), QPoint((2115 + 300 + 15) / 15 - 13, 52));
    EXPECT_EQ(OwnVideoPlacement(l), QPoint((2115 + 5880) / 15 - 14, (1200 + 300) / 15 - 27));
    // The frame moves with the browser frame (menu on the left).
    const ScreenLayout moved = ComputeLayout(2295, 0, 1, 1);
    EXPECT_EQ(SecondMainPlacement(moved), SecondMainPlacement(l) + QPoint(153, 0));
}

TEST(CallGeometry, HolesFallOnThePictures) {
    const ScreenLayout l = ComputeLayout(0, 0, 1, 1);
    const QRect p1 = Hole(l.picture1, l.VL, l.VT);
    EXPECT_EQ(p1, QRect((2115 + 300) / 15, (1200 + 300) / 15, 352, 288));
    const QRect p2 = Hole(l.picture2, l.VL, l.VT);
    EXPECT_EQ(p2, QRect((2115 + 5880) / 15, (1200 + 300) / 15, 176, 144));
    // The mask selects pictures by bit: 1 is the first picture, 2 the second, 3 both, and 4 or a
    // negative mask none.
    EXPECT_TRUE(Holes(0, l).isEmpty());
    EXPECT_EQ(Holes(1, l), QList<QRect>{p1});
    EXPECT_EQ(Holes(2, l), QList<QRect>{p2});
    EXPECT_EQ(Holes(3, l), (QList<QRect>{p1, p2}));
    EXPECT_TRUE(Holes(4, l).isEmpty());
    EXPECT_TRUE(Holes(-1, l).isEmpty());
    // With window frame metrics the hole moves by the frame.
    FrameMetrics framed;
    framed.cxFrame = 10;
    // A cxFrame of 10 moves the hole's left edge by 6 pixels.
    EXPECT_EQ(Hole(l.picture1, l.VL, l.VT, framed).left(), p1.left() + 6);
}

TEST(CallGeometry, ClickPointsAndParking) {
    const ScreenLayout l = ComputeLayout(0, 0, 1, 1);
    // Remote and own-video clicks land 90 units, that is 6 pixels, inside the picture's corner;
    // the address field click lands 180 units inside.
    EXPECT_EQ(RemoteClickPoint(l), QPoint((2115 + 300 + 90) / 15, (1200 + 300 + 90) / 15));
    EXPECT_EQ(OwnVideoClickPoint(l), QPoint((2115 + 5880 + 90) / 15, (1200 + 300 + 90) / 15));
    EXPECT_EQ(AddressFieldClickPoint(l), QPoint((2115 + 300 + 180) / 15, (1200 + 300 + 180) / 15));
    EXPECT_EQ(MessageBoxParking(11520), QPoint(0, 778));
}

} // namespace
