// SPDX-License-Identifier: MIT
#include "platform/desktop/x11_windows.h"

#include <gtest/gtest.h>

// The offscreen programs (and every test of the kiosk) run without a display: the window
// calls must answer "nothing" and do nothing rather than fail.
TEST(X11WithoutDisplay, AnswersNothing) {
    const QByteArray saved = qgetenv("DISPLAY");
    qunsetenv("DISPLAY");
    EXPECT_FALSE(platform::X11Available());
    EXPECT_FALSE(platform::WindowWithCaptionExists(QStringLiteral("DovOzuza")));
    EXPECT_FALSE(platform::CloseWindowWithCaption(QStringLiteral("DovOzuza")));
    EXPECT_TRUE(platform::TopLevelWindowsOfProcess(qint64(1)).isEmpty());
    platform::SetTopmost(1, true);
    if (!saved.isEmpty())
        qputenv("DISPLAY", saved);
}
