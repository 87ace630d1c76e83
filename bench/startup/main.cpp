// SPDX-License-Identifier: MIT
// Start-up of the kiosk against a bare browser view loading the same local page.
//
//   bench_startup [runs] [programFolder]   alternates both, prints medians and the ratio
//   bench_startup kiosk <programFolder>    one kiosk start (prints "ready" on the start page)
//   bench_startup bare <url>               one bare view start (prints "ready" on load)
//
// Times are wall time from the driver's process start request to the child's "ready" line,
// so both include loading the program and the engine. Memory is the resident set of the
// process and of its engine helpers when the page has loaded.
#include "kiosk/window/kiosk_form.h"
#include "platform/cp932.h"
#include "platform/web/browser_pane.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTimer>
#include <QUrl>
#include <QWebEngineView>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// A memory figure in KiB from /proc/<pid>/status (VmRSS, VmHWM).
long statusKiB(const QString& pid, const char* field) {
    QFile f(QStringLiteral("/proc/%1/status").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(int(qstrlen(field))).trimmed().split(' ').value(0).toLong();
    return 0;
}

QString parentOf(const QString& pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return {};
    const QByteArray s = stat.readAll();
    // The second field after the command name in parentheses is the parent's id.
    return QString::fromLatin1(s.mid(s.lastIndexOf(')') + 2).split(' ').value(1));
}

// Resident set of the engine helper processes started by this process (the zygote and the
// renderers below it).
long helpersKiB() {
    const QString self = QString::number(QCoreApplication::applicationPid());
    long total = 0;
    for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QString ancestor = parentOf(pid);
        bool ours = false;
        for (int depth = 0; depth < 4 && !ancestor.isEmpty() && ancestor != u'0'; ++depth) {
            if (ancestor == self) {
                ours = true;
                break;
            }
            ancestor = parentOf(ancestor);
        }
        if (ours)
            total += statusKiB(pid, "VmRSS:");
    }
    return total;
}

void reportReady() {
    const QString self = QString::number(QCoreApplication::applicationPid());
    std::printf("ready %ld %ld %ld\n", statusKiB(self, "VmRSS:"), statusKiB(self, "VmHWM:"),
                helpersKiB());
    std::fflush(stdout);
}

int runKiosk(const QString& folder) {
    QApplication::setQuitOnLastWindowClosed(false);
    KioskForm form(folder, QString());
    bool seen = false;
    QObject::connect(form.mainPane(), &platform::BrowserPane::DocumentComplete, &form,
                     [&](const QString&) {
                         if (seen)
                             return;
                         seen = true;
                         reportReady();
                         QTimer::singleShot(0, &form, [&] { form.close(); });
                     });
    QObject::connect(&form, &KioskForm::ended, qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    if (!form.Load()) {
        std::fprintf(stderr, "kiosk did not start\n");
        return 1;
    }
    return QApplication::exec();
}

int runBare(const QString& url) {
    QWebEngineView view;
    view.resize(871, 768);
    QObject::connect(&view, &QWebEngineView::loadFinished, &view, [&](bool) {
        reportReady();
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    });
    view.show();
    view.load(QUrl(url));
    return QApplication::exec();
}

struct Sample {
    double ms = 0;
    long rss = 0, hwm = 0, helpers = 0;
};

bool runChild(const QStringList& args, Sample& out) {
    QProcess p;
    p.setProcessChannelMode(QProcess::SeparateChannels);
    QElapsedTimer clock;
    clock.start();
    p.start(QCoreApplication::applicationFilePath(), args);
    while (p.waitForReadyRead(60000)) {
        const QByteArray line = p.readLine();
        if (line.startsWith("ready")) {
            out.ms = clock.nsecsElapsed() / 1e6;
            const QList<QByteArray> f = line.trimmed().split(' ');
            out.rss = f.value(1).toLong();
            out.hwm = f.value(2).toLong();
            out.helpers = f.value(3).toLong();
            p.waitForFinished(30000);
            return true;
        }
    }
    p.kill();
    p.waitForFinished();
    return false;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

int drive(int runs, const QString& folder) {
    const QString page =
        QUrl::fromLocalFile(QDir(folder).filePath(QStringLiteral("html/sample.htm"))).toString();
    std::vector<double> kiosk, bare;
    Sample last, lastBare;
    // One warm-up of each, so the file cache treats both alike.
    runChild({QStringLiteral("bare"), page}, lastBare);
    runChild({QStringLiteral("kiosk"), folder}, last);
    for (int i = 0; i < runs; ++i) {
        Sample s;
        if (runChild({QStringLiteral("bare"), page}, s)) {
            bare.push_back(s.ms);
            lastBare = s;
        }
        if (runChild({QStringLiteral("kiosk"), folder}, s)) {
            kiosk.push_back(s.ms);
            last = s;
        }
    }
    const double k = median(kiosk), b = median(bare);
    std::printf("start-up to start page loaded, median of %d runs\n", runs);
    std::printf("  kiosk      %8.1f ms\n  bare view  %8.1f ms\n  ratio      %8.2f\n", k, b,
                b > 0 ? k / b : 0);
    std::printf("resident memory with the start page shown (KiB)\n");
    std::printf("  kiosk      process %ld (peak %ld), engine helpers %ld, total %ld\n", last.rss,
                last.hwm, last.helpers, last.rss + last.helpers);
    std::printf("  bare view  process %ld (peak %ld), engine helpers %ld, total %ld\n",
                lastBare.rss, lastBare.hwm, lastBare.helpers, lastBare.rss + lastBare.helpers);
    return kiosk.empty() || bare.empty() ? 1 : 0;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QFont::insertSubstitution(QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("IPAPGothic"));
    const QStringList args = QCoreApplication::arguments();
    if (args.value(1) == QStringLiteral("kiosk"))
        return runKiosk(args.value(2));
    if (args.value(1) == QStringLiteral("bare"))
        return runBare(args.value(2));
    bool ok = false;
    const int runs = args.value(1).toInt(&ok);
    const QString folder = args.value(2, QStringLiteral(LUMIKIO_DIST_DIR_BENCH));
    return drive(ok && runs > 0 ? runs : 5, folder);
}
