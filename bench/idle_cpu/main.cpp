// SPDX-License-Identifier: MIT
// CPU used by the kiosk while nobody touches it: the real Lumikio from a copy of the program
// folder, on an X display of its own, showing a static local page. After the page has settled
// the kiosk process and its engine processes are sampled from /proc for a while. Two runs:
// the idle clock counting towards a distant time-out, and the time-out off (LimitSec 0); the
// 50 ms tick runs in both.
//   bench_idle_cpu [seconds, default 60] [program folder, default the build's]
#include "bench/common/cpu_sampling.h"
#include "bench/common/folder_copy.h"
#include "platform/cp932.h"
#include "tests/support/private_display.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>

#include <cstdio>
#include <map>
#include <unistd.h>

namespace {

using bench::copyFolder;
using bench::ProcTimes;
using bench::TimesOf;

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// A settings file from the shipped one with the page and the time-out replaced.
bool prepareFolder(const QString& folder, int limitSec) {
    QFile in(QDir(folder).filePath(QStringLiteral("Default.cfg")));
    if (!in.open(QIODevice::ReadOnly))
        return false;
    QStringList lines = platform::fromCp932(in.readAll()).split(QStringLiteral("\r\n"));
    in.close();
    const QString page = QDir(folder).filePath(QStringLiteral("html/static.htm"));
    writeFile(page, QByteArrayLiteral("<html><body><h1>static</h1><p>Nothing moves here.</p>"
                                      "</body></html>"));
    const std::pair<QString, QString> values[] = {
        {QStringLiteral("StartupURL "), QUrl::fromLocalFile(page).toString()},
        {QStringLiteral("HomeURL "), QUrl::fromLocalFile(page).toString()},
        {QStringLiteral("LimitSec "), QString::number(limitSec)},
        {QStringLiteral("TimeOut "), QStringLiteral("0")},
        {QStringLiteral("LogData "), QStringLiteral("False")},
        {QStringLiteral("LogPath "), QDir(folder).filePath(QStringLiteral("log"))},
    };
    for (QString& line : lines) {
        for (const auto& [key, value] : values) {
            if (line.startsWith(key) && line.indexOf(u':') == key.size())
                line = key + QStringLiteral(": ") + value;
        }
    }
    QDir(folder).mkpath(QStringLiteral("log"));
    const QString cfg = QDir(folder).filePath(QStringLiteral("Default.cfg"));
    return writeFile(cfg, platform::toCp932(lines.join(QStringLiteral("\r\n")))) &&
           writeFile(QDir(folder).filePath(QStringLiteral("cfgPath.dat")),
                     platform::toCp932(cfg + QStringLiteral("\r\n")));
}

// Runs the kiosk, lets it settle, samples it; false when it did not stay up.
bool measure(const QString& dist, const QString& display, int limitSec, int seconds,
             ProcTimes& used, double& wall) {
    QTemporaryDir dir;
    if (!dir.isValid() || !copyFolder(dist, dir.path()) || !prepareFolder(dir.path(), limitSec))
        return false;
    QProcess kiosk;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display);
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    if (geteuid() == 0)
        env.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
    kiosk.setProcessEnvironment(env);
    kiosk.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    kiosk.start(QDir(dir.path()).filePath(QStringLiteral("Lumikio")), {});
    if (!kiosk.waitForStarted(10000))
        return false;
    // Engine start, first page, status-bar slide: all over well within this.
    QThread::sleep(12);
    const ProcTimes before = TimesOf(kiosk.processId());
    QElapsedTimer clock;
    clock.start();
    QThread::sleep(seconds);
    const ProcTimes after = TimesOf(kiosk.processId());
    wall = clock.elapsed() / 1000.0;
    const bool alive = kiosk.state() == QProcess::Running;
    kiosk.terminate();
    if (!kiosk.waitForFinished(5000)) {
        kiosk.kill();
        kiosk.waitForFinished(5000);
    }
    used = {after.self - before.self, after.all - before.all};
    return alive;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int seconds = args.size() > 1 ? args[1].toInt() : 60;
    const QString dist = args.size() > 2 ? args[2] : QStringLiteral(LUMIKIO_DIST_DIR_DEFAULT);
    if (seconds <= 0 || !QFile::exists(QDir(dist).filePath(QStringLiteral("Lumikio")))) {
        std::fprintf(stderr, "usage: bench_idle_cpu [seconds] [program folder with Lumikio]\n");
        return 2;
    }
    if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty()) {
        std::fprintf(stderr, "Xvfb is needed\n");
        return 2;
    }
    PrivateDisplay display;
    if (!display.ok()) {
        std::fprintf(stderr, "no display\n");
        return 1;
    }
    std::printf("idle kiosk on a static page, %d s sampled after 12 s to settle\n", seconds);
    std::printf("%-28s %12s %12s %14s %14s\n", "run", "kiosk cpu s", "kiosk %core", "with engine s",
                "with engine %");
    const struct {
        const char* name;
        int limitSec;
    } runs[] = {{"idle clock on (LimitSec 3600)", 3600}, {"idle clock off (LimitSec 0)", 0}};
    int failures = 0;
    for (const auto& run : runs) {
        ProcTimes used;
        double wall = 0;
        if (!measure(dist, display.name(), run.limitSec, seconds, used, wall)) {
            std::printf("%-28s the kiosk did not stay up\n", run.name);
            ++failures;
            continue;
        }
        std::printf("%-28s %12.2f %11.2f%% %14.2f %13.2f%%\n", run.name, used.self,
                    100.0 * used.self / wall, used.all, 100.0 * used.all / wall);
        std::fflush(stdout);
    }
    return failures == 0 ? 0 : 1;
}
