// SPDX-License-Identifier: MIT
#include "platform/desktop/double_click.h"

#include <gtest/gtest.h>

TEST(DoubleClick, SetReadAndBackToDefault) {
    const int platformDefault = platform::DoubleClickTime();
    EXPECT_GT(platformDefault, 0);
    platform::SetDoubleClickTime(1);
    EXPECT_EQ(platform::DoubleClickTime(), 1);
    platform::SetDoubleClickTime(750);
    EXPECT_EQ(platform::DoubleClickTime(), 750);
    // Setting zero is expected to drop the override, so the reading returns to the platform
    // default captured first rather than becoming zero.
    platform::SetDoubleClickTime(0);
    EXPECT_EQ(platform::DoubleClickTime(), platformDefault);
}
