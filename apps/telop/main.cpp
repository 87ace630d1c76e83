// SPDX-License-Identifier: MIT
// Telop: the hidden caption server. Clients send caption parameters over TCP; captions
// scroll across a strip at the top of the screen.
#include "telop/app/dov_ozuza.h"

#include "platform/desktop/x11_windows.h"
#include "platform/service_notifier.h"
#include "platform/single_instance.h"
#include "platform/termination_signals.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

// Captions name Windows faces ("ＭＳ Ｐ明朝"); the alias file beside the program maps them
// to installed fonts. It must be in place before the first font is looked up.
void useFontAliases(const char* argv0) {
    if (qEnvironmentVariableIsSet("FONTCONFIG_FILE"))
        return;
    const QString folder = QFileInfo(QString::fromLocal8Bit(argv0)).absolutePath();
    const QString conf = QDir(folder).filePath(u"Telop.fonts.conf"_s);
    if (QFileInfo::exists(conf))
        qputenv("FONTCONFIG_FILE", QFile::encodeName(conf));
}

} // namespace

int main(int argc, char** argv) {
    // Without a display the toolkit would abort; say what is wrong instead.
    const QByteArray platformName = qgetenv("QT_QPA_PLATFORM");
    if ((platformName.isEmpty() || platformName.startsWith("xcb")) && !platform::X11Available()) {
        std::fprintf(stderr, "Telop: cannot open the X display \"%s\"\n",
                     qgetenv("DISPLAY").constData());
        return 1;
    }
    useFontAliases(argv[0]);
    QApplication app(argc, argv);
    app.setApplicationName(u"Telop"_s);
    // The strip is the only window ever shown; closing it must not end the program.
    app.setQuitOnLastWindowClosed(false);

    platform::SingleInstance instance(u"Telop"_s);
    if (!instance.isFirst())
        return 0;

    telop::DovOzuza window(QCoreApplication::applicationDirPath(),
                           telop::DovOzuza::PortFromEnvironment());
    // A stop by the service manager (SIGTERM) ends Telop as a close by the kiosk does.
    platform::TerminationSignals termination;
    QObject::connect(&termination, &platform::TerminationSignals::terminationRequested, &window,
                     [&window] { window.close(); });
    platform::ServiceNotifier service;
    service.startWatchdog();
    if (!window.Start()) {
        std::fprintf(stderr, "Telop: port %u: %s; retrying every second\n",
                     unsigned(window.Server().Port()), qPrintable(window.Server().LastError()));
    }
    // Ready even while the port is still taken: the server retries it by itself, and a
    // restart would not free it sooner.
    service.notifyReady();
    const int code = app.exec();
    service.notifyStopping();
    return code;
}
