// SPDX-License-Identifier: MIT
// Video call figures with the real programs on loopback: Lumikio (127.0.0.1) on a display of
// its own, the operator station (127.0.0.2) with its conference program on another.
//   - tap on the call link to the call screen shown, and to "NetMeeting - 1 接続" (5 runs);
//   - CPU of the kiosk process on an idle call screen and during a call.
//   bench_call [runs, default 5] [seconds of each CPU sample, default 10]
#include "platform/cp932.h"
#include "platform/desktop/x11_windows.h"
#include "tests/support/private_display.h"
#include "tests/support/shipped_settings.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

const QString PinnedLink =
    u"<style>#call{position:fixed;left:0;top:0;width:320px;height:80px;display:block;"
    "background:#00c000;color:#ffffff;z-index:9}</style>"_s;
const QPoint LinkCentre(160, 40);
const QColor LinkColour(0x00, 0xc0, 0x00);
const QPoint EndButton(872 + 75, 142 + 28);

bool waitFor(const std::function<bool()>& condition, int ms = 60000) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) {
        if (condition())
            return true;
        QThread::msleep(10);
    }
    return condition();
}

quint16 freePort() {
    for (int tries = 0; tries < 50; ++tries) {
        QTcpServer a;
        if (!a.listen(QHostAddress(u"127.0.0.2"_s), 0))
            continue;
        QTcpServer b;
        if (b.listen(QHostAddress(u"127.0.0.1"_s), a.serverPort()))
            return a.serverPort();
    }
    return 0;
}

double cpuSeconds(qint64 pid) {
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray s = f.readAll();
    const QList<QByteArray> fields = s.mid(s.lastIndexOf(')') + 2).split(' ');
    return (fields.value(11).toDouble() + fields.value(12).toDouble()) / sysconf(_SC_CLK_TCK);
}

double median(QList<double> v) {
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v[v.size() / 2];
}

struct Rig {
    PrivateDisplay kioskDisplay;
    PrivateDisplay stationDisplay;
    QTemporaryDir folder;
    QString dist =
        qEnvironmentVariable("LUMIKIO_DIST_DIR", QStringLiteral(LUMIKIO_DIST_DIR_DEFAULT));
    quint16 callPort = freePort();
    quint16 conferencePort = freePort();
    QProcess kiosk;
    QProcess station;
    QString stationOutput;

    QString file(const QString& rel) const { return folder.filePath(rel); }
    QProcessEnvironment env(const PrivateDisplay& d, const QString& address) const {
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert(u"DISPLAY"_s, d.name());
        e.insert(u"XDG_RUNTIME_DIR"_s, file(u"run"_s));
        e.insert(u"HOME"_s, folder.path());
        e.remove(u"QT_QPA_PLATFORM"_s);
        e.insert(u"QTWEBENGINE_DISABLE_SANDBOX"_s, u"1"_s);
        e.insert(u"LUMIKIO_CALL_PORT"_s, QString::number(callPort));
        e.insert(u"LUMIKIO_CONFERENCE_PORT"_s, QString::number(conferencePort));
        e.insert(u"LUMIKIO_CONFERENCE_ADDRESS"_s, address);
        e.insert(u"LUMIKIO_CONFERENCE_TEST_SOURCES"_s, u"1"_s);
        return e;
    }
    bool prepare() {
        const QDir f(folder.path());
        for (const char* sub : {"html", "log", "run", "pic", "calls"})
            f.mkpath(QLatin1String(sub));
        for (const char* name :
             {"Lumikio", "conference", "html/blank.htm", "html/sample.htm", "pic/tv.bmp"}) {
            if (!QFile::copy(QDir(dist).filePath(QLatin1String(name)), file(QLatin1String(name))))
                return false;
            QFile::setPermissions(file(QLatin1String(name)),
                                  QFile::permissions(QDir(dist).filePath(QLatin1String(name))));
        }
        QByteArray sample = test_support::readFile(file(u"html/sample.htm"_s));
        sample.replace("</head>", PinnedLink.toUtf8() + "</head>");
        test_support::writeFile(file(u"html/sample.htm"_s), sample);
        test_support::writeFile(file(u"WaveFilePath.txt"_s), "\r\n");
        test_support::writeFile(file(u"Parameter.txt"_s),
                                QFile::encodeName(file(u"calls"_s)) + "\r\n600\r\n");
        return test_support::InstallSettings(
            folder.path(), test_support::ShippedSettingsWith(
                               dist, {{u"LogPath "_s, file(u"log"_s)},
                                      {u"StartupURL "_s,
                                       QUrl::fromLocalFile(file(u"html/sample.htm"_s)).toString()},
                                      {u"MenuPosition "_s, u"Right"_s}}));
    }
    void startStation(const QString& answer) {
        if (station.state() != QProcess::NotRunning) {
            station.kill();
            station.waitForFinished(5000);
        }
        stationOutput.clear();
        station.setProcessEnvironment(env(stationDisplay, u"127.0.0.2"_s));
        station.start(QDir(dist).filePath(u"operator-station"_s),
                      {u"--no-window"_s, u"--bind"_s, u"127.0.0.2"_s, u"--port"_s,
                       QString::number(callPort), u"--answer"_s, answer, u"--conference"_s});
    }
    bool stationSaid(const QString& line) {
        return waitFor([&] {
            // No event loop runs here: the process's output is fetched by waiting for it.
            station.waitForReadyRead(100);
            stationOutput += QString::fromUtf8(station.readAllStandardOutput());
            return stationOutput.contains(line);
        });
    }
    void startKiosk() {
        QProcessEnvironment e = env(kioskDisplay, u"127.0.0.1"_s);
        e.insert(u"LUMIKIO_CALL_BIND"_s, u"127.0.0.1"_s);
        e.insert(u"LUMIKIO_CONFERENCE_PROGRAM"_s, file(u"conference"_s));
        kiosk.setProcessEnvironment(e);
        kiosk.start(file(u"Lumikio"_s), {});
    }
    QColor pixel(QPoint at) const {
        return QGuiApplication::primaryScreen()
            ->grabWindow(0, at.x(), at.y(), 1, 1)
            .toImage()
            .pixelColor(0, 0);
    }
    void click(QPoint at) const {
        QProcess p;
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert(u"DISPLAY"_s, kioskDisplay.name());
        p.setProcessEnvironment(e);
        p.start(u"xdotool"_s, {u"mousemove"_s, QString::number(at.x()), QString::number(at.y()),
                               u"click"_s, u"1"_s});
        p.waitForFinished(10000);
    }
    ~Rig() {
        for (QProcess* p : {&kiosk, &station}) {
            p->kill();
            p->waitForFinished(5000);
        }
    }
};

} // namespace

int main(int argc, char* argv[]) {
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    const int seconds = argc > 2 ? std::max(1, atoi(argv[2])) : 10;
    auto rig = std::make_unique<Rig>();
    if (!rig->kioskDisplay.ok() || !rig->stationDisplay.ok() || !rig->prepare()) {
        std::fprintf(stderr, "bench_call: no display or program folder\n");
        return 1;
    }
    // This process watches the kiosk's display: its pixels and window captions.
    qputenv("DISPLAY", rig->kioskDisplay.name().toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication app(argc, argv);

    rig->startStation(u"accept"_s);
    if (!rig->stationSaid(u"conference idle"_s)) {
        std::fprintf(stderr, "bench_call: operator station not ready: %s\n",
                     rig->stationOutput.toUtf8().constData());
        return 1;
    }
    rig->startKiosk();
    const auto linkShown = [&] { return rig->pixel(LinkCentre) == LinkColour; };
    if (!waitFor(linkShown)) {
        std::fprintf(stderr, "bench_call: the kiosk did not show its page\n");
        return 1;
    }
    const qint64 pid = rig->kiosk.processId();
    QList<double> toScreen, toConnected;
    double callCpu = 0;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer clock;
        clock.start();
        rig->click(LinkCentre);
        if (!waitFor([&] { return !linkShown(); }))
            break;
        toScreen << clock.nsecsElapsed() / 1e6;
        if (!waitFor([] { return platform::WindowWithCaptionExists(u"NetMeeting - 1 接続"_s); }))
            break;
        toConnected << clock.nsecsElapsed() / 1e6;
        if (run == 0) {
            const double before = cpuSeconds(pid);
            QThread::sleep(seconds);
            callCpu = (cpuSeconds(pid) - before) / seconds * 100;
        }
        rig->click(EndButton);
        if (!waitFor(linkShown) ||
            !waitFor([] { return !platform::WindowWithCaptionExists(u"自分のビデオ"_s); }))
            break;
        QThread::sleep(1);
    }

    // An idle call screen: the station refuses, the screen stays with its message.
    rig->startStation(u"busy:只今休憩中"_s);
    double idleCpu = -1;
    if (rig->stationSaid(u"conference idle"_s)) {
        rig->click(LinkCentre);
        if (rig->stationSaid(u"answered 127.0.0.1 Busy"_s)) {
            QThread::sleep(2);
            const double before = cpuSeconds(pid);
            QThread::sleep(seconds);
            idleCpu = (cpuSeconds(pid) - before) / seconds * 100;
        }
    }

    std::printf("runs %lld of %d\n", qlonglong(toConnected.size()), runs);
    std::printf("tap to call screen shown      p50 %8.1f ms\n", median(toScreen));
    std::printf("tap to \"NetMeeting - 1 接続\"   p50 %8.1f ms\n", median(toConnected));
    std::printf("kiosk CPU during a call           %6.2f %% of a core (%d s)\n", callCpu, seconds);
    std::printf("kiosk CPU on an idle call screen  %6.2f %% of a core (%d s)\n", idleCpu, seconds);
    return toConnected.size() == runs ? 0 : 1;
}
