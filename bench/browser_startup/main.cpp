// SPDX-License-Identifier: MIT
// Time from process start to the load of a local page: the kiosk's browser pane against a
// plain engine view with the engine's defaults. Each run is a fresh process, started by this
// program, so library loading and engine start are counted; runs alternate between the two.
//   bench_browser_startup [runs per kind]     (default 7; offscreen without a DISPLAY)
// A child run is: bench_browser_startup --child pane|bare <url>
#include "platform/web/bare_view.h"
#include "platform/web/browser_pane.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <unistd.h>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

constexpr char readyLine[] = "ready\n";

int runChild(int argc, char** argv, const QString& kind, const QUrl& url) {
    // The kiosk's own start: shared GL contexts before the application object.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    const auto finish = [](bool ok) {
        std::fputs(ok ? readyLine : "failed\n", stdout);
        std::fflush(stdout);
        QCoreApplication::exit(ok ? 0 : 1);
    };
    QWidget window;
    window.resize(1024, 768);
    if (kind == u"pane") {
        auto* pane = new platform::BrowserPane(&window);
        pane->resize(window.size());
        QObject::connect(pane, &platform::BrowserPane::DocumentComplete, &app,
                         [finish](const QString&) { finish(true); });
        QObject::connect(
            pane, &platform::BrowserPane::NavigateError, &app,
            [finish](const QString&, int, bool*) { finish(false); }, Qt::DirectConnection);
        window.show();
        pane->Navigate(url.toString());
    } else {
        QWidget* view = platform::openBareWebView(url, &window, finish);
        view->resize(window.size());
        window.show();
    }
    return app.exec();
}

// Milliseconds from starting the child to its ready line; negative on failure.
double timeChild(const QString& program, const QString& kind, const QString& url) {
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (geteuid() == 0)
        env.insert(u"QTWEBENGINE_DISABLE_SANDBOX"_s, u"1"_s); // the engine refuses root otherwise
    if (!env.contains(u"QT_QPA_PLATFORM"_s) && !env.contains(u"DISPLAY"_s))
        env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::SeparateChannels);
    child.setStandardErrorFile(QProcess::nullDevice());
    QEventLoop loop;
    double ms = -1;
    QElapsedTimer timer;
    QObject::connect(&child, &QProcess::readyReadStandardOutput, &loop, [&] {
        if (child.readAllStandardOutput().contains(readyLine)) {
            ms = timer.nsecsElapsed() / 1e6;
            loop.quit();
        }
    });
    QObject::connect(&child, &QProcess::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    timer.start();
    child.start(program, {u"--child"_s, kind, url});
    loop.exec();
    child.waitForFinished(10000);
    if (child.state() != QProcess::NotRunning) {
        child.kill();
        child.waitForFinished();
    }
    return ms;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    if (argc >= 4 && QByteArray(argv[1]) == "--child")
        return runChild(argc, argv, QString::fromLocal8Bit(argv[2]),
                        QUrl(QString::fromLocal8Bit(argv[3])));

    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 7;
    QTemporaryDir dir;
    QFile page(dir.filePath(u"start.htm"_s));
    if (!dir.isValid() || !page.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "cannot write the test page\n");
        return 1;
    }
    page.write("<html><head><title>start</title></head><body><h1>start</h1>"
               "<p>A local start page.</p><a href='x.htm'>link</a></body></html>");
    page.close();
    const QString url = QUrl::fromLocalFile(page.fileName()).toString();
    const QString program = QCoreApplication::applicationFilePath();

    std::vector<double> pane, bare;
    timeChild(program, u"bare"_s, url); // warm the file cache for both kinds alike
    for (int i = 0; i < runs; ++i) {
        for (const auto& [kind, times] :
             {std::pair{u"bare"_s, &bare}, std::pair{u"pane"_s, &pane}}) {
            const double ms = timeChild(program, kind, url);
            if (ms < 0) {
                std::fprintf(stderr, "%s run failed\n", qPrintable(kind));
                return 1;
            }
            times->push_back(ms);
            std::printf("run %d %-4s %8.1f ms\n", i + 1, qPrintable(kind), ms);
        }
    }
    const double bareMedian = median(bare), paneMedian = median(pane);
    std::printf("median bare view  %8.1f ms\n", bareMedian);
    std::printf("median kiosk pane %8.1f ms\n", paneMedian);
    std::printf("ratio pane/bare   %8.3f\n", bareMedian > 0 ? paneMedian / bareMedian : 0.0);
    return 0;
}
