// SPDX-License-Identifier: MIT
#include "kiosk/system/program_launch.h"
#include "platform/desktop/double_click.h"
#include "platform/desktop/x11_windows.h"
#include "test_wait.h"

#include <QTemporaryDir>
#include <QTimer>
#include <QUuid>
#include <QWidget>
#include <gtest/gtest.h>

using kiosk_system::StartAndWait;
using kiosk_system::StartAndWaitResult;

namespace {

constexpr int kSaved = 480;

struct Observation {
    bool seenWindow = false;
    int ticksWithWindow = 0;
    bool kioskEnabled = true;
    int doubleClick = -1;
    bool programFocused = false;
};

QByteArray quoted(const QString& text) {
    return "'" + text.toUtf8() + "'";
}

} // namespace

// The started program opens a window and ends only when the test, having looked at the
// kiosk while the program ran, opens the gate.
TEST(StartAndWaitX11, KioskStaysDisabledWhileTheProgramsWindowRuns) {
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "needs an X display";
    struct Case {
        const char* name;
        bool wrapped;     // a script that keeps the program as its child
        bool hiddenFirst; // the program makes an unmapped window before its real one
    };
    const Case cases[] = {
        {"started directly", false, false},
        {"through a wrapper script", true, false},
        {"with a hidden window first", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString gate = dir.filePath(QStringLiteral("gate"));
        const QString focusedMark = gate + QStringLiteral(".focused");
        const QString caption =
            QStringLiteral("待機テスト") + QUuid::createUuid().toString(QUuid::WithoutBraces);
        QByteArray command = "\"" + QByteArray(WINDOW_HELPER) + "\" " + quoted(caption) + " " +
                             quoted(gate) + (c.hiddenFirst ? " hidden-first" : "");
        command = c.wrapped ? command + "\ntrue" : "exec " + command;
        const QString program =
            kiosk_system_test::writeScript(dir.filePath(QStringLiteral("run.sh")), command);

        QWidget kiosk;
        kiosk.show();
        platform::SetDoubleClickTime(1);
        Observation seen;
        QTimer probe;
        // The kiosk may notice the window a little after the probe does; the probe keeps
        // looking for a while before it opens the gate with whatever it saw last.
        QObject::connect(&probe, &QTimer::timeout, &kiosk, [&] {
            if (QFile::exists(gate) || !platform::WindowWithCaptionExists(caption))
                return;
            seen.seenWindow = true;
            seen.kioskEnabled = kiosk.isEnabled();
            seen.doubleClick = platform::DoubleClickTime();
            seen.programFocused = QFile::exists(focusedMark);
            const bool all =
                !seen.kioskEnabled && seen.doubleClick == kSaved && seen.programFocused;
            if (all || ++seen.ticksWithWindow > 100)
                kiosk_system_test::touch(gate);
        });
        probe.start(50);
        EXPECT_EQ(StartAndWait(program, &kiosk, kSaved), StartAndWaitResult::Waited);
        probe.stop();
        kiosk_system_test::touch(gate); // lets the helper go should the wait have failed

        EXPECT_TRUE(seen.seenWindow);
        EXPECT_FALSE(seen.kioskEnabled);
        EXPECT_EQ(seen.doubleClick, kSaved);
        EXPECT_TRUE(seen.programFocused);
        EXPECT_TRUE(kiosk.isEnabled());
        EXPECT_EQ(platform::DoubleClickTime(), 1);
        EXPECT_TRUE(kiosk_system_test::WaitUntil(
            [&] { return !platform::WindowWithCaptionExists(caption); }));
    }
}
