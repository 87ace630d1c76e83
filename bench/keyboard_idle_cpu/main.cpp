// SPDX-License-Identifier: MIT
// CPU used by the kiosk while its touch keyboard is open and idle: the real Lumikio from a copy
// of the program folder, on an X display of its own, showing a page with one text field. The
// field is touched with xdotool (XTest) so that the keyboard opens; after its fade the kiosk
// process and its engine processes are sampled from /proc. A focused field blinks its caret,
// which the engine draws whether a keyboard is open or not, so the runs separate the two: no
// touch; a password field touched (caret, no keyboard); the text field touched (keyboard and
// caret); the text field and then the page beside it touched (keyboard, no caret).
//   bench_keyboard_idle_cpu [seconds, default 30] [program folder, default the build's]
#include "bench/common/cpu_sampling.h"
#include "bench/common/folder_copy.h"
#include "platform/cp932.h"
#include "tests/support/private_display.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QPoint>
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

// The shipped settings with a page holding one text field in the upper half of the screen,
// and no idle time-out.
bool prepareFolder(const QString& dist, const QString& folder) {
    if (!copyFolder(dist, folder))
        return false;
    QFile in(QDir(folder).filePath(QStringLiteral("Default.cfg")));
    if (!in.open(QIODevice::ReadOnly))
        return false;
    QStringList lines = platform::fromCp932(in.readAll()).split(QStringLiteral("\r\n"));
    in.close();
    const QString page = QDir(folder).filePath(QStringLiteral("html/field.htm"));
    writeFile(page, QByteArrayLiteral(
                        "<html><body style='margin:0'><input type='text' "
                        "style='position:absolute;left:20px;top:100px;width:400px;height:40px'>"
                        "<input type='password' "
                        "style='position:absolute;left:20px;top:200px;width:400px;height:40px'>"
                        "</body></html>"));
    const std::pair<QString, QString> values[] = {
        {QStringLiteral("StartupURL "), QUrl::fromLocalFile(page).toString()},
        {QStringLiteral("HomeURL "), QUrl::fromLocalFile(page).toString()},
        {QStringLiteral("LimitSec "), QStringLiteral("0")},
        {QStringLiteral("LogData "), QStringLiteral("False")},
        {QStringLiteral("LogPath "), QDir(folder).filePath(QStringLiteral("log"))},
    };
    for (QString& line : lines)
        for (const auto& [key, value] : values)
            if (line.startsWith(key) && line.indexOf(u':') == key.size())
                line = key + QStringLiteral(": ") + value;
    QDir(folder).mkpath(QStringLiteral("log"));
    const QString cfg = QDir(folder).filePath(QStringLiteral("Default.cfg"));
    return writeFile(cfg, platform::toCp932(lines.join(QStringLiteral("\r\n")))) &&
           writeFile(QDir(folder).filePath(QStringLiteral("cfgPath.dat")),
                     platform::toCp932(cfg + QStringLiteral("\r\n")));
}

bool xdotool(const QString& display, const QStringList& args, QByteArray* out = nullptr) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display);
    p.setProcessEnvironment(env);
    p.start(QStringLiteral("xdotool"), args);
    if (!p.waitForFinished(10000))
        return false;
    if (out)
        *out = p.readAllStandardOutput();
    return p.exitCode() == 0;
}

enum class Outcome { Ok, Died, NoKeyboard };

struct Run {
    const char* name;
    QList<QPoint> touches;
    bool keyboard; // expected open while sampled
};

Outcome measure(const QString& dist, const QString& display, const Run& run, int seconds,
                ProcTimes& used, double& wall) {
    QTemporaryDir dir;
    if (!dir.isValid() || !prepareFolder(dist, dir.path()))
        return Outcome::Died;
    QProcess kiosk;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display);
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    if (geteuid() == 0)
        env.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
    // Its own single-instance lock: another kiosk on the machine must not stop this one.
    QDir(dir.path()).mkpath(QStringLiteral("run"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), QDir(dir.path()).filePath(QStringLiteral("run")));
    kiosk.setProcessEnvironment(env);
    kiosk.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    kiosk.start(QDir(dir.path()).filePath(QStringLiteral("Lumikio")), {});
    if (!kiosk.waitForStarted(10000))
        return Outcome::Died;
    // Engine start, first page, status-bar slide: all over well within this. Waiting for the
    // end also notices a kiosk that has already gone.
    if (kiosk.waitForFinished(12000))
        return Outcome::Died;
    Outcome outcome = Outcome::Ok;
    for (const QPoint& at : run.touches) {
        xdotool(display, {QStringLiteral("mousemove"), QString::number(at.x()),
                          QString::number(at.y()), QStringLiteral("click"), QStringLiteral("1")});
        // Fade-in: a dozen 50 ms ticks.
        QThread::sleep(3);
    }
    if (run.keyboard) {
        QByteArray found;
        xdotool(display,
                {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                 QStringLiteral("--name"), QStringLiteral("^KeyboardForm$")},
                &found);
        if (found.trimmed().isEmpty())
            outcome = Outcome::NoKeyboard;
    }
    const ProcTimes before = TimesOf(kiosk.processId());
    QElapsedTimer clock;
    clock.start();
    QThread::sleep(seconds);
    const ProcTimes after = TimesOf(kiosk.processId());
    wall = clock.elapsed() / 1000.0;
    if (kiosk.waitForFinished(100))
        outcome = Outcome::Died;
    kiosk.terminate();
    if (!kiosk.waitForFinished(5000)) {
        kiosk.kill();
        kiosk.waitForFinished(5000);
    }
    used = {after.self - before.self, after.all - before.all};
    return outcome;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int seconds = args.size() > 1 ? args[1].toInt() : 30;
    const QString dist = args.size() > 2 ? args[2] : QStringLiteral(LUMIKIO_DIST_DIR_DEFAULT);
    if (seconds <= 0 || !QFile::exists(QDir(dist).filePath(QStringLiteral("Lumikio")))) {
        std::fprintf(stderr, "usage: bench_keyboard_idle_cpu [seconds] [program folder]\n");
        return 2;
    }
    for (const char* tool : {"Xvfb", "xdotool"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) {
            std::fprintf(stderr, "%s is needed\n", tool);
            return 2;
        }
    }
    PrivateDisplay display;
    if (!display.ok()) {
        std::fprintf(stderr, "no display\n");
        return 1;
    }
    std::printf("kiosk on a page with a text and a password field, %d s sampled\n", seconds);
    std::printf("%-26s %12s %12s %14s %14s\n", "run", "kiosk cpu s", "kiosk %core", "with engine s",
                "with engine %");
    int failures = 0;
    const QPoint textField(200, 120), passwordField(200, 220), besideFields(600, 250);
    const Run runs[] = {
        {"nothing touched", {}, false},
        {"password field (caret)", {passwordField}, false},
        {"keyboard open + caret", {textField}, true},
        {"keyboard open, no caret", {textField, besideFields}, true},
    };
    for (const Run& run : runs) {
        const char* name = run.name;
        ProcTimes used;
        double wall = 0;
        const Outcome outcome = measure(dist, display.name(), run, seconds, used, wall);
        if (outcome != Outcome::Ok) {
            std::printf("%-26s %s\n", name,
                        outcome == Outcome::Died ? "the kiosk did not stay up"
                                                 : "the keyboard did not open");
            ++failures;
            continue;
        }
        std::printf("%-26s %12.2f %11.2f%% %14.2f %13.2f%%\n", name, used.self,
                    100.0 * used.self / wall, used.all, 100.0 * used.all / wall);
        std::fflush(stdout);
    }
    return failures == 0 ? 0 : 1;
}
