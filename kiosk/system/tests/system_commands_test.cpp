// SPDX-License-Identifier: MIT
#include "kiosk/system/autorun.h"
#include "kiosk/system/system_commands.h"
#include "platform/desktop/testing/recording_session_runner.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(SystemCommands, WordsReachTheirSessionCommand) {
    // known is the expected return value, and calls holds the runner methods expected to be
    // recorded, in order.
    struct Case {
        const char* word;
        bool known;
        QStringList calls;
    };
    // Only the three exact upper-case words are known. Lower or mixed case, a leading or trailing
    // space, other words and the empty string must each return false and record no call.
    const Case cases[] = {
        {"SHUTDOWN", true, {QStringLiteral("powerOff")}},
        {"LOGOFF", true, {QStringLiteral("logOff")}},
        {"REBOOT", true, {QStringLiteral("reboot")}},
        // Anything else must not end the session.
        {"shutdown", false, {}},
        {"Reboot", false, {}},
        {" LOGOFF", false, {}},
        {"SHUTDOWN ", false, {}},
        {"CLOSE", false, {}},
        {"HTTP://SHUTDOWN", false, {}},
        {"", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        // Each case gets a fresh runner, so calls recorded by one case never carry over into the
        // next.
        platform::RecordingSessionRunner runner;
        EXPECT_EQ(kiosk_system::RunSystemCommand(QString::fromLatin1(c.word), runner), c.known);
        EXPECT_EQ(runner.calls, c.calls);
    }
}

TEST(SystemCommands, AutorunOfAtrx) {
    QTemporaryDir home;
    // The test points XDG_CONFIG_HOME at a temporary folder so the autostart entry is written
    // there. The old value is restored at the end.
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path()));

    EXPECT_EQ(kiosk_system::AutorunQuery(), QString());
    // The register call writes PellaroWeb.desktop under autostart. The query then answers the
    // registered folder with ATRX appended, and the non-ASCII folder name is kept.
    ASSERT_TRUE(kiosk_system::AutorunRegister(QStringLiteral("/opt/キオスク")));
    EXPECT_TRUE(QFile::exists(home.path() + QStringLiteral("/autostart/PellaroWeb.desktop")));
    EXPECT_EQ(kiosk_system::AutorunQuery(), QStringLiteral("/opt/キオスク/ATRX"));
    EXPECT_TRUE(kiosk_system::AutorunRemove());
    EXPECT_EQ(kiosk_system::AutorunQuery(), QString());

    // If the variable was empty or unset before, it is removed rather than set to an empty value.
    if (saved.isEmpty())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", saved);
}
