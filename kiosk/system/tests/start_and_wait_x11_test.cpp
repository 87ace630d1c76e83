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
};

} // namespace

// The started program opens a window and ends only when the test, having looked at the
// kiosk while the program ran, opens the gate. Started directly and through a wrapper
// script that keeps the program as its child.
TEST(StartAndWaitX11, KioskStaysDisabledWhileTheProgramsWindowRuns) {
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "needs an X display";
    for (const bool wrapped : {false, true}) {
        SCOPED_TRACE(wrapped ? "through a wrapper script" : "started directly");
        QTemporaryDir dir;
        const QString gate = dir.filePath(QStringLiteral("gate"));
        const QString caption =
            QStringLiteral("待機テスト") + QUuid::createUuid().toString(QUuid::WithoutBraces);
        QString program = QStringLiteral(WINDOW_HELPER);
        if (wrapped) {
            const QByteArray line = "\"" + program.toUtf8() + "\" '" + caption.toUtf8() + "' '" +
                                    gate.toUtf8() + "'\ntrue";
            program = kiosk_system_test::writeScript(dir.filePath(QStringLiteral("run.sh")), line);
        } else {
            // The helper takes its caption and gate from a wrapper that execs it.
            const QByteArray line = "exec \"" + program.toUtf8() + "\" '" + caption.toUtf8() +
                                    "' '" + gate.toUtf8() + "'";
            program = kiosk_system_test::writeScript(dir.filePath(QStringLiteral("exec.sh")), line);
        }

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
            if ((!seen.kioskEnabled && seen.doubleClick == kSaved) || ++seen.ticksWithWindow > 100)
                kiosk_system_test::touch(gate);
        });
        probe.start(50);
        EXPECT_EQ(StartAndWait(program, &kiosk, kSaved), StartAndWaitResult::Waited);
        probe.stop();
        kiosk_system_test::touch(gate); // lets the helper go should the wait have failed

        EXPECT_TRUE(seen.seenWindow);
        EXPECT_FALSE(seen.kioskEnabled);
        EXPECT_EQ(seen.doubleClick, kSaved);
        EXPECT_TRUE(kiosk.isEnabled());
        EXPECT_EQ(platform::DoubleClickTime(), 1);
        EXPECT_TRUE(kiosk_system_test::waitFor(
            [&] { return !platform::WindowWithCaptionExists(caption); }));
    }
}
