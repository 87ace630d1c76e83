// SPDX-License-Identifier: MIT
// Time from one key stroke of the kiosk's keyboard (key_delivery::KeyStroke) to the first
// frame of the page that shows the new character in the focused field. Each stroke waits
// for the frames the engine draws after it and compares the field's pixels with those
// before the stroke, so "visible" means drawn, not merely in the document.
//   bench_key_to_field [strokes per series]    (default 200; offscreen without a DISPLAY)
// Series: plain letters with the input method closed; romaji vowels with it open (each
// stroke grows the pending kana); Convert of a seven-kana reading (Anthy) to the drawn kanji.
#include "input/key_delivery.h"
#include "input/key_table.h"
#include "platform/web/browser_pane.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QQuickWidget>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Blocks in the event loop until done() holds or ms pass.
bool waitFor(const std::function<bool()>& done, int ms) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > ms)
            return false;
        QEventLoop loop;
        QTimer::singleShot(5, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

QVariant evaluate(platform::BrowserPane& pane, const QString& script) {
    QVariant result;
    bool done = false;
    pane.runJavaScript(script, [&](const QVariant& v) {
        result = v;
        done = true;
    });
    waitFor([&] { return done; }, 5000);
    return result;
}

double percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    const size_t i = std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5));
    return v[i];
}

struct Series {
    const char* name;
    bool ime;
    // Typed (not timed) into an empty field before each timed stroke; null: strokes follow
    // one another, the field emptied every 12.
    const char* prefix = nullptr;
    int timedKey = 0; // 0: letters or vowels in turn
    int share = 1;    // 1 / share of the strokes
};

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("HOME", QFile::encodeName(home.path())); // Anthy's lock file
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    const int strokes = argc > 1 ? std::max(10, std::atoi(argv[1])) : 200;

    QFile page(home.filePath(u"field.html"_s));
    page.open(QIODevice::WriteOnly);
    // No caret blinking: only the typed characters change the field's pixels.
    page.write(R"(<html><body style="margin:0"><input id="f" style="position:absolute;
        left:10px;top:10px;width:780px;height:60px;font-size:32px;caret-color:transparent">
        </body></html>)");
    page.close();

    QWidget window;
    window.resize(800, 200);
    auto* pane = new platform::BrowserPane(&window);
    pane->resize(window.size());
    window.show();
    bool loaded = false;
    QObject::connect(pane, &platform::BrowserPane::DocumentComplete, &app,
                     [&](const QString&) { loaded = true; });
    pane->Navigate(QUrl::fromLocalFile(page.fileName()).toString());
    if (!waitFor([&] { return loaded && pane->inputWidget(); }, 20000)) {
        std::fputs("page did not load\n", stderr);
        return 1;
    }
    auto* view = qobject_cast<QQuickWidget*>(pane->inputWidget());
    if (!view || !view->quickWindow()) {
        std::fputs("the engine's view is not a QQuickWidget on this Qt; nothing measured\n",
                   stderr);
        return 1;
    }
    window.activateWindow();
    pane->inputWidget()->setFocus();
    key_delivery::KeyDelivery delivery;
    delivery.SetLastPageWindow(pane->inputWidget());
    evaluate(*pane, u"document.getElementById('f').focus()"_s);

    const QRect field(12, 12, 776, 56);
    // QQuickWidget draws the page through a render control: afterRendering marks each frame.
    int frames = 0;
    qint64 lastFrameNs = 0;
    QElapsedTimer clock;
    clock.start();
    QObject::connect(
        view->quickWindow(), &QQuickWindow::afterRendering, &app,
        [&] {
            ++frames;
            lastFrameNs = clock.nsecsElapsed();
        },
        Qt::DirectConnection);

    std::printf("strokes per series: %d, platform: %s\n", strokes,
                qPrintable(QGuiApplication::platformName()));
    const Series allSeries[] = {
        {"letters, input method closed", false},
        {"romaji, input method open (pending kana)", true},
        {"Convert of 'watashinonamae' with Anthy", true, "WATASHINONAMAE", vk::Convert, 4},
    };
    for (const Series& series : allSeries) {
        delivery.SetImeOpen(series.ime ? ime::OpenIme : ime::CloseIme);
        std::vector<double> ms;
        int lost = 0;
        for (int i = 0; i < strokes / series.share; ++i) {
            if (series.prefix || i % 12 == 0) {
                // A fresh field so the text never scrolls (not timed).
                delivery.SetImeOpen(ime::CloseIme);
                evaluate(*pane, u"document.getElementById('f').value = ''"_s);
                delivery.SetImeOpen(series.ime ? ime::OpenIme : ime::CloseIme);
                for (const char* p = series.prefix; p && *p; ++p)
                    delivery.KeyStroke(*p);
                waitFor([] { return false; }, 60);
            }
            const QImage before = view->grabFramebuffer().copy(field);
            const int key = series.timedKey ? series.timedKey
                            : series.ime    ? "AIUEO"[i % 5]
                                            : 'A' + i % 26;
            const qint64 start = clock.nsecsElapsed();
            delivery.KeyStroke(key);
            // Event-driven: after each drawn frame, look at the field once.
            QEventLoop loop;
            QTimer timeout;
            timeout.setSingleShot(true);
            QObject::connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
            qint64 seenAt = 0;
            auto check = QObject::connect(
                view->quickWindow(), &QQuickWindow::afterRendering, &loop,
                [&] {
                    const qint64 frameAt = lastFrameNs;
                    if (view->grabFramebuffer().copy(field) != before) {
                        seenAt = frameAt;
                        loop.quit();
                    }
                },
                Qt::QueuedConnection);
            timeout.start(2000);
            loop.exec();
            QObject::disconnect(check);
            if (!seenAt) {
                ++lost;
                continue;
            }
            ms.push_back(double(seenAt - start) / 1e6);
        }
        if (ms.empty()) {
            std::printf("%s: no stroke became visible\n", series.name);
            continue;
        }
        std::printf("%s: n=%zu p50=%.2f ms p90=%.2f ms p99=%.2f ms max=%.2f ms not seen=%d\n",
                    series.name, ms.size(), percentile(ms, 0.5), percentile(ms, 0.9),
                    percentile(ms, 0.99), *std::max_element(ms.begin(), ms.end()), lost);
    }
    delivery.SetImeOpen(ime::CloseIme);
    std::printf("frames drawn: %d\n", frames);
    return 0;
}
