// SPDX-License-Identifier: MIT
#include "platform/desktop/session_commands.h"

#include <gtest/gtest.h>

// Only the command lines are checked: running the real runner would end the machine.
TEST(SessionCommands, FallbackCommandLines) {
    const QByteArray saved = qgetenv("XDG_SESSION_ID");
    const bool had = qEnvironmentVariableIsSet("XDG_SESSION_ID");

    qputenv("XDG_SESSION_ID", "c7");
    EXPECT_EQ(platform::FallbackSessionCommand(platform::SessionCommand::PowerOff),
              (QStringList{QStringLiteral("systemctl"), QStringLiteral("poweroff")}));
    EXPECT_EQ(platform::FallbackSessionCommand(platform::SessionCommand::Reboot),
              (QStringList{QStringLiteral("systemctl"), QStringLiteral("reboot")}));
    EXPECT_EQ(platform::FallbackSessionCommand(platform::SessionCommand::LogOff),
              (QStringList{QStringLiteral("loginctl"), QStringLiteral("terminate-session"),
                           QStringLiteral("c7")}));

    qunsetenv("XDG_SESSION_ID");
    EXPECT_EQ(platform::OwnSessionName(), QStringLiteral("auto"));
    EXPECT_EQ(platform::FallbackSessionCommand(platform::SessionCommand::LogOff).last(),
              QStringLiteral("auto"));

    if (had)
        qputenv("XDG_SESSION_ID", saved);
}
