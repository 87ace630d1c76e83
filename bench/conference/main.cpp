// SPDX-License-Identifier: MIT
// Two conference programs on one machine, each on an X display of its own, bound to
// 127.0.0.1 and 127.0.0.2, with 640x480 test pictures at 30 frames a second, driven by
// their key strokes. Prints:
//  - set-up: from Return in "通話する" to "NetMeeting - 1 接続" on each side (several calls);
//  - glass to glass: the caller writes the system clock into each picture as it is
//    captured, the callee reads it back from each decoded picture as it hands it to its
//    window (one process clock, so no synchronisation is needed);
//  - CPU of each program (utime + stime from /proc) during a call.
//   bench_conference [calls] [seconds of call]
#include "tests/support/private_display.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// The two window titles the drive helper waits for and focuses: the idle window and the window
// during a call with one connection.
const QString kNoCall = u"NetMeeting - 通話なし"_s;
const QString kConnected = u"NetMeeting - 1 接続"_s;

// Runs a nested event loop rather than sleeping, so timers and QProcess finished signals are still
// delivered while main waits; the set-up timing below depends on this.
void pause(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Reads utime and stime of this one process from /proc, without its children; fields are counted
// after the last ')' because the command name may hold spaces, and clock ticks are divided by
// ticks per second. Returns 0 when the process is gone or the line is short.
double cpuSeconds(qint64 pid) {
    QFile f(u"/proc/%1/stat"_s.arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray line = f.readAll();
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return 0;
    return double(fields[11].toLongLong() + fields[12].toLongLong()) / double(sysconf(_SC_CLK_TCK));
}

// Sorts a copy and picks index floor(p/100 × n), clamped to n−1: with 5 values, p50 gives index 2
// and p100 gives index 5, clamped to 4, the maximum. An empty list gives 0.
double percentile(std::vector<double> v, double p) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p / 100.0 * double(v.size())))];
}

// One conference program on a private X display of its own, started by the constructor and ended
// by the destructor, plus helper processes that act on that display.
class Station {
public:
    Station(const QString& address, quint16 port, const QString& runtime,
            const QList<QPair<QString, QString>>& extra) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"DISPLAY"_s, display.name());
        env.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
        env.insert(u"LUMIKIO_CONFERENCE_ADDRESS"_s, address);
        env.insert(u"LUMIKIO_CONFERENCE_PORT"_s, QString::number(port));
        env.insert(u"LUMIKIO_CONFERENCE_TEST_SOURCES"_s, u"1"_s);
        env.insert(u"XDG_RUNTIME_DIR"_s, runtime);
        for (const auto& [name, value] : extra)
            env.insert(name, value);
        program.setProcessEnvironment(env);
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.start(
            qEnvironmentVariable("LUMIKIO_DIST_DIR", QStringLiteral(LUMIKIO_DIST_DIR_DEFAULT)) +
                u"/conference"_s,
            {});
        // Whether the start succeeded is checked later, when main waits for the idle title.
        program.waitForStarted(10000);
    }
    ~Station() {
        program.terminate();
        if (!program.waitForFinished(5000))
            program.kill();
    }
    // Starts the drive tool on this station's display and returns at once; the caller owns the
    // QProcess, which has no parent.
    QProcess* helper(const QStringList& args) {
        auto* p = new QProcess;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"DISPLAY"_s, display.name());
        p->setProcessEnvironment(env);
        p->start(QStringLiteral(CONFERENCE_DRIVE), args);
        return p;
    }
    // Blocking form of helper: true only if the tool finishes within 60 s with exit code 0.
    bool drive(const QStringList& args) {
        std::unique_ptr<QProcess> p(helper(args));
        return p->waitForFinished(60000) && p->exitCode() == 0;
    }
    // Focuses the window titled main, then sends the strokes; the strokes are skipped if focusing
    // fails.
    bool menu(const QStringList& strokes, const QString& main) {
        return drive({u"focus"_s, main}) && drive(QStringList{u"keys"_s} + strokes);
    }
    PrivateDisplay display;
    QProcess program;
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // A non-numeric argument gives 0 from atoi and is raised to the minimum: 1 call, 3 seconds.
    const int calls = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    const int seconds = argc > 2 ? std::max(3, atoi(argv[2])) : 15;
    // Stays 0 unless one port is free on both addresses: the first listen picks any port, the
    // second must get the same one.
    quint16 port = 0;
    {
        QTcpServer one, two;
        if (one.listen(QHostAddress(u"127.0.0.1"_s), 0) &&
            two.listen(QHostAddress(u"127.0.0.2"_s), one.serverPort()))
            port = one.serverPort();
    }
    QTemporaryDir dir;
    const QString stampLog = dir.filePath(u"latency.txt"_s);
    // Both stations share the temporary folder as their runtime folder; the callee writes
    // latencies to stampLog.
    Station caller(u"127.0.0.1"_s, port, dir.path(), {{u"LUMIKIO_CONFERENCE_STAMP"_s, u"1"_s}});
    Station callee(u"127.0.0.2"_s, port, dir.path(),
                   {{u"LUMIKIO_CONFERENCE_STAMP_LOG"_s, stampLog}});
    if (!caller.display.ok() || !callee.display.ok() || !caller.drive({u"wait"_s, kNoCall}) ||
        !callee.drive({u"wait"_s, kNoCall})) {
        std::fprintf(stderr, "bench_conference: the programs did not start\n");
        return 1;
    }
    // One-time menu strokes, each sent while the idle window has focus.
    callee.menu({u"alt"_s, u"c"_s, u"u"_s}, kNoCall);
    caller.menu({u"alt"_s, u"t"_s, u"v"_s, u"s"_s}, kNoCall);
    caller.menu({u"alt"_s, u"v"_s, u"m"_s}, kNoCall);

    std::vector<double> setupCaller, setupCallee;
    for (int i = 0; i < calls; ++i) {
        // Opens a new call and types the callee's address before Return is timed.
        caller.menu({u"ctrl+n"_s}, kNoCall);
        caller.drive({u"wait"_s, u"通話する"_s});
        caller.drive({u"address"_s, u"127.0.0.2"_s});
        // The watchers run before Return, so their own start is not counted.
        std::unique_ptr<QProcess> seenCaller(caller.helper({u"wait"_s, kConnected}));
        std::unique_ptr<QProcess> seenCallee(callee.helper({u"wait"_s, kConnected}));
        seenCaller->waitForStarted();
        seenCallee->waitForStarted();
        pause(200);
        // Started only after both watchers run and the pause has passed, so it measures from
        // Return alone.
        QElapsedTimer clock;
        clock.start();
        double a = -1, b = -1;
        QObject::connect(seenCaller.get(), &QProcess::finished, seenCaller.get(),
                         [&] { a = double(clock.elapsed()); });
        QObject::connect(seenCallee.get(), &QProcess::finished, seenCallee.get(),
                         [&] { b = double(clock.elapsed()); });
        caller.drive({u"keys"_s, u"return"_s});
        // A side not connected within 60 s keeps −1, which is pushed as is and sorts first in
        // percentile.
        while ((a < 0 || b < 0) && clock.elapsed() < 60000)
            pause(1);
        setupCaller.push_back(a);
        setupCallee.push_back(b);
        // Every call but the last is hung up, and both sides must show the idle title again before
        // the next call.
        if (i + 1 < calls) {
            caller.menu({u"alt"_s, u"c"_s, u"h"_s}, kConnected);
            caller.drive({u"wait"_s, kNoCall});
            callee.drive({u"wait"_s, kNoCall});
        }
    }

    // The last call stays up: let it settle, then sample.
    pause(2000);
    // Drops the stamps written during set-up and settling.
    QFile::remove(stampLog);
    const double cpuCaller0 = cpuSeconds(caller.program.processId());
    const double cpuCallee0 = cpuSeconds(callee.program.processId());
    QElapsedTimer window;
    window.start();
    pause(seconds * 1000);
    const double wall = double(window.elapsed()) / 1000.0;
    // Percent of one core: for example, 3 s of CPU over a 15 s window gives 20 %.
    const double cpuCaller = (cpuSeconds(caller.program.processId()) - cpuCaller0) / wall * 100;
    const double cpuCallee = (cpuSeconds(callee.program.processId()) - cpuCallee0) / wall * 100;

    std::vector<double> latency;
    QFile log(stampLog);
    // Each non-empty line is one picture's latency, printed below as milliseconds.
    if (log.open(QIODevice::ReadOnly))
        for (const QByteArray& line : log.readAll().split('\n'))
            if (!line.isEmpty())
                latency.push_back(line.toDouble());

    double load = 0;
    if (QFile f(u"/proc/loadavg"_s); f.open(QIODevice::ReadOnly))
        load = f.readAll().split(' ').value(0).toDouble();
    std::printf("conference call, 640x480@30 test pictures, VP8 + Opus over loopback "
                "(load average %.1f on %ld cores)\n",
                load, sysconf(_SC_NPROCESSORS_ONLN));
    std::printf("set-up, Return to \"1 接続\" (%d calls): caller p50 %.0f ms max %.0f ms; "
                "callee p50 %.0f ms max %.0f ms\n",
                calls, percentile(setupCaller, 50), percentile(setupCaller, 100),
                percentile(setupCallee, 50), percentile(setupCallee, 100));
    std::printf("glass to glass (%zu pictures in %.0f s = %.1f per second): p50 %.0f ms, "
                "p99 %.0f ms, max %.0f ms\n",
                latency.size(), wall, double(latency.size()) / wall, percentile(latency, 50),
                percentile(latency, 99), percentile(latency, 100));
    std::printf("CPU during the call: caller %.1f %% of a core, callee %.1f %% of a core\n",
                cpuCaller, cpuCallee);
    caller.menu({u"alt"_s, u"c"_s, u"h"_s}, kConnected);
    // Fails when no picture latency was logged during the window.
    return latency.empty() ? 1 : 0;
}
