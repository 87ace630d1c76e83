// SPDX-License-Identifier: MIT
// The real Telop program and telop-send on the test's X display.
#include "platform/cp932.h"
#include "platform/desktop/x11_windows.h"
#include "telop/control/telop_link.h"
#include "tests/support/wait.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

using test_support::WaitUntil;

// End-to-end tests that start the built Telop from the dist folder and drive it through the
// telop-send client on the current X display. Each test gets a fixture with its own runtime
// folder, a port derived from the test process id and a step log file. Both programs receive these
// through environment variables, so the server and every client agree on them. Tests check the
// replies telop-send prints, grab the screen, and then read the step log that Telop writes. They
// count the "start", "step" and "fade" lines in that log to check passes and fade-outs.
const QString kDist = QStringLiteral(TELOP_DIST_DIR);

// Outcome of one telop-send run: its exit code and its standard output and error decoded as UTF-8.
struct SendResult {
    int exitCode = -1;
    QString out;
    QString err;
};

// One parsed step-log line: a nanosecond stamp, the event word (such as start, step or fade) and
// its numeric value.
struct Event {
    qint64 ns;
    QByteArray what;
    qint64 value;
};

class TelopE2E : public testing::Test {
protected:
    QTemporaryDir runtime; // own single-instance lock, away from other tests' copies
    // Path of the step log inside the runtime folder; Telop writes it and events() reads it back.
    QString stepLog;
    // Picked in SetUp before anything is started; environment() hands the same value to Telop and
    // to every client.
    quint16 port = 0;
    QProcess telop;

    // Order matters: the display check comes first, then the wait for a foreign Telop window to go
    // away, then the launch. After that it waits for the window captioned DovOzuza to appear and
    // for "now" to answer Idling, so each test begins with a server that is already serving.
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            GTEST_SKIP() << "needs an X display";
        // Another program's test may have a Telop of its own on this display for a while.
        if (!WaitUntil([] { return !platform::WindowWithCaptionExists(u"DovOzuza"_s); }))
            GTEST_SKIP() << "another Telop runs on this display";
        // Spreads concurrent test runs over ports 20000 to 39999; for example, pid 12345 gives
        // 32345.
        port = quint16(20000 + QCoreApplication::applicationPid() % 20000);
        stepLog = runtime.filePath(u"steps.log"_s);
        telop.setProcessEnvironment(environment());
        telop.start(kDist + u"/Telop"_s, {});
        ASSERT_TRUE(telop.waitForStarted(5000));
        ASSERT_TRUE(WaitUntil([] { return platform::WindowWithCaptionExists(u"DovOzuza"_s); }));
        ASSERT_TRUE(WaitUntil([&] { return send({u"now"_s}).out == u"Idling\n"_s; }));
    }
    // Ends Telop politely first and kills it only if it has not finished within 3 s, so the next
    // test's SetUp does not see a leftover DovOzuza window.
    void TearDown() override {
        if (telop.state() != QProcess::NotRunning) {
            telop.terminate();
            if (!telop.waitForFinished(3000))
                telop.kill();
            telop.waitForFinished(3000);
        }
    }

    // Environment shared by Telop and telop-send. It points both at the same runtime folder, port
    // and step log, so the single-instance lock and the connection stay inside this test.
    QProcessEnvironment environment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Dropped so that an inherited platform setting cannot keep Telop off the real X display
        // that the screenshots read.
        env.remove(u"QT_QPA_PLATFORM"_s);
        env.insert(u"XDG_RUNTIME_DIR"_s, runtime.path());
        env.insert(u"LUMIKIO_TELOP_PORT"_s, QString::number(port));
        env.insert(u"LUMIKIO_TELOP_STEP_LOG"_s, stepLog);
        return env;
    }

    // Runs telop-send once with the test's environment, allowing it up to 30 s to finish before
    // collecting its exit code and output.
    SendResult send(const QStringList& args) {
        QProcess p;
        p.setProcessEnvironment(environment());
        p.start(kDist + u"/telop-send"_s, args);
        p.waitForFinished(30000);
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
                QString::fromUtf8(p.readAllStandardError())};
    }

    // A missing log gives an empty list. Only lines with exactly three space-separated fields are
    // kept, so the empty piece after the final newline is skipped.
    std::vector<Event> events() const {
        QFile f(stepLog);
        std::vector<Event> out;
        if (!f.open(QIODevice::ReadOnly))
            return out;
        for (const QByteArray& line : f.readAll().split('\n')) {
            const QList<QByteArray> parts = line.split(' ');
            if (parts.size() == 3)
                out.push_back({parts[0].toLongLong(), parts[1], parts[2].toLongLong()});
        }
        return out;
    }

    // Polls "now" until Telop answers Idling, meaning the caption on screen and any queued after
    // it are done.
    bool idle() {
        return WaitUntil([&] { return send({u"now"_s}).out == u"Idling\n"_s; });
    }
};

// Builds the full set of caption options for telop-send. The colour checks below expect &h00FFFF
// as yellow text and &h800000 as a navy back, so the low byte of these values is red.
QStringList captionArgs(const QString& message, int count, int speed) {
    return {u"--font"_s,    u"ＭＳ Ｐ明朝"_s,
            u"--size"_s,    u"20"_s,
            u"--bold"_s,    u"False"_s,
            u"--italic"_s,  u"False"_s,
            u"--count"_s,   QString::number(count),
            u"--speed"_s,   QString::number(speed),
            u"--message"_s, message,
            u"--fore"_s,    u"&h00FFFF"_s,
            u"--back"_s,    u"&h800000"_s};
}

// Passes seen in the step log between two "start" lines (or the end).
std::vector<int> passesPerCaption(const std::vector<Event>& ev) {
    // One entry per "start" line; step lines that come before the first start are ignored.
    std::vector<int> passes;
    qint64 last = 0;
    for (const Event& e : ev) {
        if (e.what == "start") {
            passes.push_back(0);
            // Marks that no step has been seen yet, so the first step after a start always counts
            // as a pass.
            last = std::numeric_limits<qint64>::max();
        } else if (e.what == "step" && !passes.empty()) {
            // A step whose value is larger than the one before means the position jumped back to
            // the edge, which starts a new pass. For example, start, then 100, 80, 60, then 110,
            // 90 gives {2}.
            if (e.value > last || last == std::numeric_limits<qint64>::max())
                ++passes.back();
            last = e.value;
        }
    }
    return passes;
}

} // namespace

// Sends a two-pass caption and then check, show and now in one telop-send call. It expects the
// three replies in order, a strip at the top of the screen, and two passes followed by 24 fade
// lines in the log.
TEST_F(TelopE2E, JapaneseCaptionScrollsAcrossTheTopWithItsColoursAndPasses) {
    const SendResult r = send(captionArgs(u"本日は晴天なり。テロップの試験です。"_s, 2, 24) +
                              QStringList{u"check"_s, u"show"_s, u"now"_s});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QStringList replies = r.out.split(u'\n', Qt::SkipEmptyParts);
    // One reply line per command; the parameter block itself gets no reply.
    ASSERT_EQ(replies.size(), 3);
    EXPECT_EQ(replies[0], u"AllArrival"_s);
    EXPECT_TRUE(replies[1].startsWith(u"ShowMe"_s));
    EXPECT_EQ(replies[2], u"Busy"_s);

    // The strip is on screen: navy across the full width at the top, yellow text on it.
    QImage shot;
    int navyTop = 0, yellow = 0, navyBelow = 0;
    // The strip may take a few frames to appear, so the screen is grabbed again until row 0 is
    // entirely navy and enough yellow pixels show up.
    WaitUntil([&] {
        shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
        navyTop = yellow = navyBelow = 0;
        for (int x = 0; x < shot.width(); ++x) {
            navyTop += shot.pixelColor(x, 0) == QColor(0, 0, 0x80);
            // Row 40 lies below the strip, which is 29 px tall for a size-20 font, so no navy may
            // appear there.
            navyBelow += shot.pixelColor(x, 40) == QColor(0, 0, 0x80);
            // Yellow is counted only over the 29 strip rows, y = 0 to 28.
            for (int y = 0; y < 29; ++y)
                yellow += shot.pixelColor(x, y) == QColor(255, 255, 0);
        }
        // The result is not asserted here; the expectations below report the values from the last
        // grab.
        return navyTop == shot.width() && yellow > 100;
    });
    EXPECT_EQ(navyTop, shot.width());
    EXPECT_EQ(navyBelow, 0);
    EXPECT_GT(yellow, 100);
    // Keeps the last frame in the runtime folder for inspection.
    shot.save(runtime.filePath(u"shot.png"_s));

    ASSERT_TRUE(idle());
    const auto ev = events();
    // Count 2 must show up as exactly one caption with two passes.
    EXPECT_EQ(passesPerCaption(ev), std::vector<int>{2});
    const auto fades =
        std::count_if(ev.begin(), ev.end(), [](const Event& e) { return e.what == "fade"; });
    EXPECT_EQ(fades, 24);
}

// Queues two one-pass captions while idle and checks that they play back to back with the fade
// only after the last. It then shows a slow caption and clears it early.
TEST_F(TelopE2E, QueuedCaptionsFollowWithoutAFadeAndClearEndsTheOneOnScreen) {
    SendResult r = send(captionArgs(u"一つ目"_s, 1, 40) + QStringList{u"queue"_s});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.startsWith(u"Queued"_s));
    // Skips the six letters of "Queued" to read the total seconds of the queue.
    const int first = r.out.mid(6).trimmed().toInt();
    r = send(captionArgs(u"二つ目"_s, 1, 40) + QStringList{u"queue"_s});
    // The second caption has the same parameters and so the same estimate, which makes the running
    // total twice the first.
    EXPECT_EQ(r.out, u"Queued%1\n"_s.arg(first * 2));
    // Queued while idle: the once-a-second check brings them on screen.
    ASSERT_TRUE(WaitUntil([&] { return send({u"now"_s}).out == u"Busy\n"_s; }));
    ASSERT_TRUE(idle());
    auto ev = events();
    EXPECT_EQ(passesPerCaption(ev), (std::vector<int>{1, 1}));
    // No fade line between the two starts; 24 after the last.
    const auto secondStart = std::find_if(
        std::next(std::find_if(ev.begin(), ev.end(), [](auto& e) { return e.what == "start"; })),
        ev.end(), [](auto& e) { return e.what == "start"; });
    ASSERT_NE(secondStart, ev.end());
    EXPECT_EQ(std::count_if(ev.begin(), secondStart, [](auto& e) { return e.what == "fade"; }), 0);
    EXPECT_EQ(std::count_if(secondStart, ev.end(), [](auto& e) { return e.what == "fade"; }), 24);

    // A slow caption, then Clear: it ends at once and fades out.
    const auto seen = std::ptrdiff_t(ev.size());
    // Count 30 at speed 1 would take far longer than the test waits, so the caption ends only
    // through clear.
    r = send(captionArgs(u"長く続く字幕"_s, 30, 1) + QStringList{u"show"_s});
    ASSERT_EQ(r.exitCode, 0);
    // Scrolling: its steps reach the log.
    ASSERT_TRUE(WaitUntil([&] {
        const auto now = events();
        // The start offset is capped at the log's current length, so a shorter read cannot run
        // past the end.
        return std::any_of(now.begin() + std::min(seen, std::ptrdiff_t(now.size())), now.end(),
                           [](const Event& e) { return e.what == "step"; });
    }));
    EXPECT_EQ(send({u"clear"_s}).out, u"Cleared\n"_s);
    ASSERT_TRUE(idle());
    ev = events();
    ev.erase(ev.begin(), ev.begin() + seen);
    EXPECT_EQ(std::count_if(ev.begin(), ev.end(), [](auto& e) { return e.what == "fade"; }), 24);
    // Fewer than 40 steps shows that clear cut the scroll short instead of letting it run.
    EXPECT_LT(std::count_if(ev.begin(), ev.end(), [](auto& e) { return e.what == "step"; }), 40);
}

// Checks that a second client is refused while one holds the connection, and that a second Telop
// started with the same runtime folder exits at once with code 0 while the first keeps serving.
TEST_F(TelopE2E, OneClientAtATimeAndASecondCopyEndsAtOnce) {
    // A client holding the connection makes telop-send report a refusal.
    QProcess holder;
    holder.setProcessEnvironment(environment());
    // The helper script connects to the test's port, prints "up", then holds the connection for 3
    // s before exiting.
    holder.start(u"python3"_s, {u"-c"_s,
                                u"import socket,sys,time\n"
                                u"s=socket.create_connection(('127.0.0.1',int(sys.argv[1])))\n"
                                u"print('up',flush=True)\ntime.sleep(3)\n"_s,
                                QString::number(port)});
    // Reading "up" means the connection is already established before telop-send tries to connect.
    ASSERT_TRUE(holder.waitForReadyRead(5000));
    // The 2000 ms client timeout ends well before the holder's 3 s sleep, so the refusal is seen
    // while the holder is still connected.
    const SendResult refused = send({u"now"_s, u"--timeout"_s, u"2000"_s});
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_TRUE(refused.err.contains(u"refused"_s)) << refused.err.toStdString();
    holder.waitForFinished(10000);
    // Once the holder has gone, the server must accept clients again.
    EXPECT_TRUE(idle());

    QProcess second;
    second.setProcessEnvironment(environment());
    second.start(kDist + u"/Telop"_s, {});
    // The second copy finds the first one's single-instance lock in the shared runtime folder and
    // must end within 5 s.
    EXPECT_TRUE(second.waitForFinished(5000));
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(send({u"now"_s}).out, u"Idling\n"_s);
}

// Uses the telop_link call twice. While a window captioned ATRX exists, Telop must keep running.
// Once that window is gone and a caption is playing, Telop must exit normally with code 0 and its
// DovOzuza window must disappear.
TEST_F(TelopE2E, ClosedByCaptionDuringACaptionUnlessTheAttractScreenRuns) {
    // The kiosk's step at its exit leaves Telop running while a window "ATRX" exists.
    {
        QWidget atrx;
        atrx.setWindowTitle(u"ATRX"_s);
        // Creates the native window so the ATRX caption exists on the display without showing the
        // widget.
        atrx.winId();
        ASSERT_TRUE(WaitUntil([] { return platform::WindowWithCaptionExists(u"ATRX"_s); }));
        // Called while ATRX exists, so Telop must stay up.
        telop_link::CloseTelopUnlessAttractRuns();
        // Still serving after the step.
        EXPECT_EQ(send({u"now"_s}).out, u"Idling\n"_s);
        EXPECT_EQ(telop.state(), QProcess::Running);
    }
    // A slow 50-pass caption keeps Telop busy when the second close request arrives.
    ASSERT_EQ(send(captionArgs(u"終了試験"_s, 50, 1) + QStringList{u"show"_s, u"queue"_s}).exitCode,
              0);
    ASSERT_TRUE(WaitUntil([&] { return send({u"now"_s}).out == u"Busy\n"_s; }));
    // The widget was destroyed at the end of the block, but the window is checked again until it
    // has really gone from the display.
    ASSERT_TRUE(WaitUntil([] { return !platform::WindowWithCaptionExists(u"ATRX"_s); }));
    telop_link::CloseTelopUnlessAttractRuns();
    ASSERT_TRUE(telop.waitForFinished(5000));
    EXPECT_EQ(telop.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(telop.exitCode(), 0);
    EXPECT_TRUE(WaitUntil([] { return !platform::WindowWithCaptionExists(u"DovOzuza"_s); }));
}
