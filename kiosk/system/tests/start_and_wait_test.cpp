// SPDX-License-Identifier: MIT
#include "kiosk/system/program_launch.h"
#include "platform/desktop/double_click.h"
#include "platform/desktop/programs.h"
#include "test_wait.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

using kiosk_system::StartAndWait;
using kiosk_system::StartAndWaitResult;
using kiosk_system_test::touch;
using kiosk_system_test::waitFor;
using kiosk_system_test::waitForGateLines;
using kiosk_system_test::writeScript;

namespace {
// This differs from the 1 ms each test sets beforehand, so a saved value left in DoubleClickTime()
// after a call shows up as a failure.
constexpr int kSaved = 430;
}

TEST(StartAndWait, AProgramThatCannotStartLeavesTheKioskAlone) {
    QTemporaryDir dir;
    QWidget kiosk;
    // This is the kiosk's own value; each case checks that it is 1 again after StartAndWait
    // returns.
    platform::SetDoubleClickTime(1);
    bool sawDisabled = false;
    QTimer probe;
    // With a zero interval the probe fires on every pass of the event loop. If StartAndWait
    // disabled the kiosk and let the loop run even once, sawDisabled would latch true.
    QObject::connect(&probe, &QTimer::timeout, &kiosk, [&] { sawDisabled |= !kiosk.isEnabled(); });
    probe.start(0);
    EXPECT_EQ(StartAndWait(dir.filePath(QStringLiteral("missing")), &kiosk, kSaved),
              StartAndWaitResult::NotStarted);
    // An empty path is the second of three inputs that must answer NotStarted.
    EXPECT_EQ(StartAndWait(QString(), &kiosk, kSaved), StartAndWaitResult::NotStarted);
    // This file exists but gets no execute permission, so it is present yet not startable.
    QFile plain(dir.filePath(QStringLiteral("not-executable")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    EXPECT_EQ(StartAndWait(plain.fileName(), &kiosk, kSaved), StartAndWaitResult::NotStarted);
    EXPECT_FALSE(sawDisabled);
    EXPECT_TRUE(kiosk.isEnabled());
    EXPECT_EQ(platform::DoubleClickTime(), 1);
}

TEST(StartAndWait, AProgramWithoutWindowIsStartedButNotWaitedFor) {
    QTemporaryDir dir;
    const QString ran = dir.filePath(QStringLiteral("ran"));
    const QString script =
        writeScript(dir.filePath(QStringLiteral("quick.sh")), "touch \"$(dirname \"$0\")/ran\"");
    QWidget kiosk;
    platform::SetDoubleClickTime(1);
    // The script exits without opening a window, so the answer is NoWindow, with the kiosk enabled
    // and 1 ms kept.
    EXPECT_EQ(StartAndWait(script, &kiosk, kSaved), StartAndWaitResult::NoWindow);
    EXPECT_TRUE(kiosk.isEnabled());
    EXPECT_EQ(platform::DoubleClickTime(), 1);
    // The marker file the script touches shows that it really ran, which separates NoWindow from
    // NotStarted.
    EXPECT_TRUE(waitFor([&] { return QFile::exists(ran); }));
}

// A program that keeps running without ever opening a window: the kiosk is disabled while
// the window is looked for, then given back although the program still runs.
TEST(StartAndWait, GivesUpOnAWindowlessProgramAfterTheSearch) {
    QTemporaryDir dir;
    const QString gate = dir.filePath(QStringLiteral("gate"));
    const QString pidFile = dir.filePath(QStringLiteral("pid"));
    const QString script =
        writeScript(dir.filePath(QStringLiteral("daemon.sh")),
                    "echo $$ > \"$(dirname \"$0\")/pid\"\n" + waitForGateLines());
    QWidget kiosk;
    platform::SetDoubleClickTime(1);
    bool sawDisabled = false;
    QTimer probe;
    QObject::connect(&probe, &QTimer::timeout, &kiosk, [&] { sawDisabled |= !kiosk.isEnabled(); });
    // The probe polls every 10 ms during the 300 ms search, so a disabled kiosk is caught at least
    // once.
    probe.start(10);
    // The last argument shortens the window search from the 5000 ms default to 300 ms.
    EXPECT_EQ(StartAndWait(script, &kiosk, kSaved, 300), StartAndWaitResult::NoWindow);
    probe.stop();
    EXPECT_TRUE(sawDisabled);
    EXPECT_TRUE(kiosk.isEnabled());
    EXPECT_EQ(platform::DoubleClickTime(), 1);

    // The script wrote its own pid before blocking on the gate. That pid must still be alive after
    // the call, because StartAndWait returns after the search without ending the program.
    ASSERT_TRUE(waitFor([&] { return QFile::exists(pidFile); }));
    QFile f(pidFile);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const qint64 pid = f.readAll().trimmed().toLongLong();
    EXPECT_TRUE(platform::IsProcessAlive(pid));
    // Opening the gate lets the script leave its loop, and the next line checks that the process
    // is gone.
    touch(gate);
    EXPECT_TRUE(waitFor([&] { return !platform::IsProcessAlive(pid); }));
}

// The kiosk window may be destroyed by its own timers while the call waits.
TEST(StartAndWait, SurvivesTheKioskWindowGoingAway) {
    QTemporaryDir dir;
    const QString script =
        writeScript(dir.filePath(QStringLiteral("daemon.sh")), waitForGateLines());
    auto* kiosk = new QWidget;
    // The timer has the widget as its context, so it deletes the widget 50 ms into the 300 ms
    // search. StartAndWait must still answer NoWindow and return normally with a pointer that no
    // longer points to a live widget.
    QTimer::singleShot(50, kiosk, [kiosk] { delete kiosk; });
    EXPECT_EQ(StartAndWait(script, kiosk, kSaved, 300), StartAndWaitResult::NoWindow);
    // This lets the waiting script end; without it the script would stop only when the temporary
    // folder is removed.
    touch(dir.filePath(QStringLiteral("gate")));
}

TEST(OpenWithShell, StartsAProgramWithoutWaiting) {
    QTemporaryDir dir;
    const QString gate = dir.filePath(QStringLiteral("gate"));
    const QString started = dir.filePath(QStringLiteral("started"));
    const QString script =
        writeScript(dir.filePath(QStringLiteral("slow.sh")),
                    "touch \"$(dirname \"$0\")/started\"\n" + waitForGateLines());
    // Waiting here would never return: the program ends only after the gate opens below.
    EXPECT_TRUE(kiosk_system::OpenWithShell(script));
    EXPECT_TRUE(waitFor([&] { return QFile::exists(started); }));
    touch(gate);
    // A path that does not exist answers false.
    EXPECT_FALSE(kiosk_system::OpenWithShell(dir.filePath(QStringLiteral("missing.exe"))));
}

// The settings check finds program paths whatever their letter case, so starting them must
// too: otherwise a button or time-out that passed the check starts nothing.
TEST(ProgramPaths, AreStartedWhateverTheirLetterCase) {
    QTemporaryDir dir;
    const QString buttonRan = dir.filePath(QStringLiteral("button-ran"));
    const QString timeOutRan = dir.filePath(QStringLiteral("timeout-ran"));
    // The scripts are written as Button.sh and TimeOut.sh, but they are started below as BUTTON.SH
    // and timeout.sh.
    writeScript(dir.filePath(QStringLiteral("Button.sh")),
                "touch \"$(dirname \"$0\")/button-ran\"");
    writeScript(dir.filePath(QStringLiteral("TimeOut.sh")),
                "touch \"$(dirname \"$0\")/timeout-ran\"");
    QWidget kiosk;
    EXPECT_EQ(StartAndWait(dir.filePath(QStringLiteral("BUTTON.SH")), &kiosk, kSaved, 300),
              StartAndWaitResult::NoWindow);
    EXPECT_TRUE(kiosk_system::OpenWithShell(dir.filePath(QStringLiteral("timeout.sh"))));
    // Both marker files must appear, which shows that each differently cased path reached its
    // script.
    EXPECT_TRUE(waitFor([&] { return QFile::exists(buttonRan) && QFile::exists(timeOutRan); }));
}
