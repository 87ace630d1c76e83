// SPDX-License-Identifier: MIT
// Figures of the real Telop program on the current X display: CPU while idle and while a
// caption scrolls, the spacing of scroll steps against a bare 50 ms sleep_until loop run at
// the same time, and the round trip of "Now" over loopback.
#include "platform/cp932.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

using namespace Qt::StringLiterals;
using Clock = std::chrono::steady_clock;

namespace {

// Returns the CPU seconds of this one process only (utime plus stime, divided by the clock ticks
// per second), without its descendants, or -1 when the stat file cannot be opened, for example
// once the process has exited.
double cpuSeconds(qint64 pid) {
    QFile f(u"/proc/%1/stat"_s.arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray line = f.readAll();
    // Fields after the command name, which is in parentheses and may hold spaces.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    // QList::value gives an empty array, and so 0, for a missing index, so a short line counts as
    // no ticks instead of reading past the list.
    const double ticks = double(fields.value(11).toLongLong() + fields.value(12).toLongLong());
    return ticks / double(sysconf(_SC_CLK_TCK));
}

// Takes v by value so the caller's order is kept; the index is p/100 x (n-1), truncated, so 10
// samples at p 50 give 4.5, which picks v[4], and 101 samples at p 99 pick v[99]; an empty list
// gives 0.
double percentile(std::vector<double> v, double p) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const auto i =
        std::size_t(std::clamp(p / 100.0 * double(v.size() - 1), 0.0, double(v.size() - 1)));
    return v[i];
}

int connectTo(quint16 port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        ::close(fd);
        return -1;
    }
    const int one = 1;
    // Without TCP_NODELAY, Nagle's algorithm can hold back the tiny "Now" requests and inflate the
    // measured round trips.
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    return fd;
}

// One request, one reply (replies are short and arrive whole on loopback).
QByteArray ask(int fd, const QByteArray& request) {
    // A partial send counts as a failure and yields an empty reply; MSG_NOSIGNAL turns a closed
    // peer into an error return instead of SIGPIPE.
    if (::send(fd, request.constData(), size_t(request.size()), MSG_NOSIGNAL) != request.size())
        return {};
    char buf[256];
    // A single read of at most 256 bytes; a closed peer (0) or an error (-1) both yield an empty
    // array.
    const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
    return n > 0 ? QByteArray(buf, n) : QByteArray();
}

// Uses a fresh connection for each call: the block first, then the command, whose reply is
// returned; an empty block, as for "Clear", sends nothing before the command.
QByteArray sendBlock(quint16 port, const QByteArray& block, const QByteArray& command) {
    const int fd = connectTo(port);
    if (fd < 0)
        return {};
    ::send(fd, block.constData(), size_t(block.size()), MSG_NOSIGNAL);
    QThread::msleep(200); // the block must arrive as its own read
    const QByteArray reply = ask(fd, command);
    ::close(fd);
    return reply;
}

} // namespace

// Runs the phases in order on one Telop process: idle CPU, then scrolling CPU with the step log
// and the bare loop side by side, then Clear, then "Now" round trips, and finally terminates
// Telop.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // The phase length is at least 5 s: "2" or a non-number (atoi gives 0) becomes 5, and no
    // argument gives 30.
    const int seconds = argc > 1 ? std::max(5, atoi(argv[1])) : 30;
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fprintf(stderr,
                     "telop_figures: needs an X display (for example Xvfb :43 at 1024x768)\n");
        return 1;
    }
    const QString dist = qEnvironmentVariable(
        "LUMIKIO_DIST_DIR", QCoreApplication::applicationDirPath() + u"/../dist"_s);
    // The temporary folder is Telop's XDG_RUNTIME_DIR and holds the step log; it is removed when
    // main returns.
    QTemporaryDir runtime;
    const QString log = runtime.filePath(u"steps.log"_s);
    // pid mod 20000 keeps the port within 30000..49999; for example, pid 123456 gives 33456.
    const quint16 port = quint16(30000 + QCoreApplication::applicationPid() % 20000);

    QProcess telop;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Removed so that Telop does not inherit a platform override from this process and uses the X
    // display named by DISPLAY.
    env.remove(u"QT_QPA_PLATFORM"_s);
    env.insert(u"XDG_RUNTIME_DIR"_s, runtime.path());
    env.insert(u"LUMIKIO_TELOP_PORT"_s, QString::number(port));
    env.insert(u"LUMIKIO_TELOP_STEP_LOG"_s, log);
    telop.setProcessEnvironment(env);
    telop.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    telop.start(QDir(dist).filePath(u"Telop"_s), {});
    if (!telop.waitForStarted(5000)) {
        std::fprintf(stderr, "telop_figures: cannot start %s/Telop\n", qPrintable(dist));
        return 1;
    }
    const qint64 pid = telop.processId();
    int probe = -1;
    // Polls every 100 ms for up to about 10 s until Telop accepts a connection; the probe
    // connection is closed at once.
    for (int i = 0; i < 100 && probe < 0; ++i) {
        QThread::msleep(100);
        probe = connectTo(port);
    }
    if (probe < 0) {
        std::fprintf(stderr, "telop_figures: Telop does not listen on %u\n", unsigned(port));
        return 1;
    }
    ::close(probe);
    // Gives Telop time to settle before the idle window starts.
    QThread::msleep(2000);

    std::printf("Telop figures, %d s per phase, DISPLAY=%s\n", seconds,
                qgetenv("DISPLAY").constData());

    // Idle.
    double c0 = cpuSeconds(pid);
    auto t0 = Clock::now();
    QThread::sleep(seconds);
    // CPU seconds used over wall seconds elapsed, as a percentage; for example, 0.3 s in 30 s is 1
    // %.
    double idleCpu =
        (cpuSeconds(pid) - c0) / std::chrono::duration<double>(Clock::now() - t0).count() * 100.0;
    std::printf("CPU idle:               %.2f %% of one core\n", idleCpu);

    // Scrolling: a caption long enough to run through the whole phase.
    const QByteArray block = platform::toCp932(
        u"フォント名：IPAPGothic\rフォントサイズ：20\rフォント太字：0\rフォント斜体：0\r"
        u"表示回数：1000\r表示速度：2\r"
        u"メッセージ：テロップ計測用の字幕です。Telop benchmark caption.\r"
        u"文字色：&hFFFF\r背景色：&h800000"_s);
    const QByteArray shown = sendBlock(port, block, "ShowTelop");
    // Any reply that does not start with "ShowMe", an empty one included, ends the run with status
    // 1.
    if (!shown.startsWith("ShowMe")) {
        std::fprintf(stderr, "telop_figures: ShowTelop answered \"%s\"\n", shown.constData());
        return 1;
    }
    QThread::msleep(1000);

    // The bare loop runs meanwhile, on this process's own thread.
    std::atomic<bool> stopBare = false;
    std::vector<double> bare;
    // Deadlines advance by exactly 50 ms each round, so a late wake-up does not push back later
    // deadlines; each entry is the gap in ms since the previous wake-up, for direct comparison
    // with Telop's steps.
    std::thread bareLoop([&] {
        auto next = Clock::now();
        auto last = next;
        while (!stopBare) {
            next += std::chrono::milliseconds(50);
            std::this_thread::sleep_until(next);
            const auto now = Clock::now();
            bare.push_back(std::chrono::duration<double, std::milli>(now - last).count());
            last = now;
        }
    });
    QFile logFile(log);
    logFile.open(QIODevice::ReadOnly);
    // Reading to the end here means that the later readAll returns only the lines written during
    // the scrolling window.
    logFile.readAll(); // steps before the window
    c0 = cpuSeconds(pid);
    t0 = Clock::now();
    QThread::sleep(seconds);
    const double scrollCpu =
        (cpuSeconds(pid) - c0) / std::chrono::duration<double>(Clock::now() - t0).count() * 100.0;
    // The thread is joined before bare is read, so the vector is never touched by two threads at
    // once.
    stopBare = true;
    bareLoop.join();
    std::vector<double> steps;
    qint64 prev = -1;
    // Only lines of the form "<ns> step <x>" count; each interval is the difference from the
    // previous step, in ms, so 1000000000 followed by 1050000000 gives 50.0, and the first step
    // only sets prev.
    for (const QByteArray& line : logFile.readAll().split('\n')) {
        const QList<QByteArray> parts = line.split(' ');
        if (parts.size() != 3 || parts[1] != "step")
            continue;
        const qint64 ns = parts[0].toLongLong();
        if (prev >= 0)
            steps.push_back(double(ns - prev) / 1e6);
        prev = ns;
    }
    std::printf("CPU scrolling:          %.2f %% of one core (speed 2 px per tick, font size 20)\n",
                scrollCpu);
    std::printf("Scroll step interval:   p50 %.2f ms  p99 %.2f ms  (%zu intervals)\n",
                percentile(steps, 50), percentile(steps, 99), steps.size());
    std::printf("Bare sleep_until 50 ms: p50 %.2f ms  p99 %.2f ms  (%zu intervals)\n",
                percentile(bare, 50), percentile(bare, 99), bare.size());
    // The ratio is printed only when the bare p99 is positive, which avoids a division by zero.
    if (!bare.empty() && percentile(bare, 99) > 0)
        std::printf("p99 ratio (steps/bare): %.2f\n", percentile(steps, 99) / percentile(bare, 99));
    // The caption is cleared and the reply ignored; the 2 s pause lets Telop go back to idle
    // before the round trips.
    sendBlock(port, QByteArray(), "Clear");
    QThread::msleep(2000);

    // "Now" round trips on one connection.
    const int fd = connectTo(port);
    std::vector<double> rtt;
    rtt.reserve(10000);
    // Up to 10000 requests on a single connection, timed in microseconds; the loop stops at the
    // first reply that is neither "Idling" nor "Busy", including an empty one from a failed send
    // or receive.
    for (int i = 0; i < 10000 && fd >= 0; ++i) {
        const auto a = Clock::now();
        const QByteArray r = ask(fd, "Now");
        const auto b = Clock::now();
        if (r != "Idling" && r != "Busy") {
            std::fprintf(stderr, "telop_figures: Now answered \"%s\"\n", r.constData());
            break;
        }
        rtt.push_back(std::chrono::duration<double, std::micro>(b - a).count());
    }
    if (fd >= 0)
        ::close(fd);
    std::printf("Now round trip:         p50 %.0f us  p99 %.0f us  (%zu requests)\n",
                percentile(rtt, 50), percentile(rtt, 99), rtt.size());

    // Sends SIGTERM and waits at most 3 s for Telop to exit.
    telop.terminate();
    telop.waitForFinished(3000);
    return 0;
}
