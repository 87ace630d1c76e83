// SPDX-License-Identifier: MIT
// Video call figures with the real programs on loopback: Lumikio (127.0.0.1) on a display of
// its own, the operator station (127.0.0.2) with its conference program on another.
//   - tap on the call link to the call screen shown, and to "NetMeeting - 1 接続" (5 runs);
//   - CPU of the kiosk process on an idle call screen and during a call.
//   bench_call [runs, default 5] [seconds of each CPU sample, default 10]
#include "bench/common/cpu_sampling.h"
#include "platform/desktop/x11_windows.h"
#include "videocall/tests/call_program_rig.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

#include <algorithm>
#include <cstdio>

using namespace Qt::StringLiterals;
using namespace callrig;
using test_support::WaitUntil;

namespace {

double median(QList<double> v) {
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v[v.size() / 2];
}

// One pixel of the kiosk's display, read by this process (a screenshot program would add
// its own start to every figure).
QColor pixel(QPoint at) {
    return QGuiApplication::primaryScreen()
        ->grabWindow(0, at.x(), at.y(), 1, 1)
        .toImage()
        .pixelColor(0, 0);
}

// Percent of a core the kiosk process used over `seconds`, the event loop running.
double kioskCpu(qint64 pid, int seconds) {
    const double before = bench::TimesOf(pid).self;
    QDeadlineTimer until(seconds * 1000);
    WaitUntil([&] { return until.hasExpired(); }, seconds * 1000 + 1000);
    return (bench::TimesOf(pid).self - before) / seconds * 100;
}

int fail(CallProgramRig& rig, const char* what) {
    std::fprintf(stderr, "bench_call: %s\n%s\n", what, rig.report().c_str());
    return 1;
}

} // namespace

int main(int argc, char* argv[]) {
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    const int seconds = argc > 2 ? std::max(1, atoi(argv[2])) : 10;
    CallProgramRig rig(
        qEnvironmentVariable("LUMIKIO_DIST_DIR", QStringLiteral(LUMIKIO_DIST_DIR_DEFAULT)));
    if (const QString why = rig.missing(); !why.isEmpty())
        return fail(rig, why.toUtf8().constData());
    if (const QString error = rig.prepare(600); !error.isEmpty())
        return fail(rig, error.toUtf8().constData());
    // This process watches the kiosk's display: its pixels and window captions.
    qputenv("DISPLAY", rig.kioskDisplay().name().toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication app(argc, argv);

    rig.startStation(u"accept"_s);
    if (!rig.stationSaid(u"conference idle"_s))
        return fail(rig, "the operator station is not ready");
    rig.startKiosk();
    const auto linkShown = [] { return pixel(LinkCentre) == LinkColour; };
    if (!WaitUntil(linkShown))
        return fail(rig, "the kiosk did not show its page");
    const qint64 pid = rig.kiosk.processId();
    QList<double> toScreen, toConnected;
    double callCpu = -1;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer clock;
        clock.start();
        rig.click(LinkCentre);
        if (!WaitUntil([&] { return !linkShown(); }))
            return fail(rig, "no call screen");
        toScreen << clock.nsecsElapsed() / 1e6;
        if (!WaitUntil([] { return platform::WindowWithCaptionExists(u"NetMeeting - 1 接続"_s); }))
            return fail(rig, "the call did not connect");
        toConnected << clock.nsecsElapsed() / 1e6;
        if (run == 0)
            callCpu = kioskCpu(pid, seconds);
        rig.click(EndButton);
        // The run is over when the page is back and the call's line is written.
        if (!WaitUntil(linkShown) ||
            !WaitUntil([&] { return rig.callLogLines().size() == run + 1; }) ||
            !WaitUntil([] { return !platform::WindowWithCaptionExists(u"自分のビデオ"_s); }))
            return fail(rig, "the call did not end");
        std::fprintf(stderr, "run %d: screen %.0f ms, connected %.0f ms\n", run + 1,
                     toScreen.last(), toConnected.last());
    }

    // An idle call screen: the station refuses, the screen stays with its message.
    rig.startStation(u"busy:只今休憩中"_s);
    double idleCpu = -1;
    if (rig.stationSaid(u"conference idle"_s)) {
        rig.click(LinkCentre);
        if (rig.stationSaid(u"answered 127.0.0.1 Busy"_s) &&
            WaitUntil([&] { return rig.callLogLines().size() == runs + 1; }))
            idleCpu = kioskCpu(pid, seconds);
    }

    std::printf("runs %lld of %d\n", qlonglong(toConnected.size()), runs);
    std::printf("tap to call screen shown      p50 %8.1f ms\n", median(toScreen));
    std::printf("tap to \"NetMeeting - 1 接続\"   p50 %8.1f ms\n", median(toConnected));
    std::printf("kiosk CPU during a call           %6.2f %% of a core (%d s)\n", callCpu, seconds);
    std::printf("kiosk CPU on an idle call screen  %6.2f %% of a core (%d s)\n", idleCpu, seconds);
    return 0;
}
