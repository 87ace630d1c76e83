// SPDX-License-Identifier: MIT
// The bare engine view the benchmarks measure the kiosk against: a plain QWebEngineView with
// the engine's defaults, 1024 x 768, showing the address given on the command line.
#include <QApplication>
#include <QUrl>
#include <QWebEngineView>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QWebEngineView view;
    view.resize(1024, 768);
    view.show();
    view.load(QUrl::fromUserInput(QCoreApplication::arguments().value(1)));
    return app.exec();
}
