// SPDX-License-Identifier: MIT
// Lumikio: the full-screen kiosk browser.
#include "kiosk/window/kiosk_form.h"
#include "platform/desktop/programs.h"
#include "platform/service_notifier.h"
#include "platform/single_instance.h"
#include "platform/startup_trace.h"
#include "platform/termination_signals.h"
#include "platform/web/browser_pane.h"

#include <QApplication>
#include <QFont>
#include <QStringList>

namespace {

int runKiosk(QApplication& app, platform::ServiceNotifier& service) {
    // A stop by the service manager (SIGTERM) runs the shutdown sequence, which also closes
    // Telop, as the exit button does.
    platform::TerminationSignals termination;
    const QString commandLine = QCoreApplication::arguments().mid(1).join(u' ');
    KioskForm form(QCoreApplication::applicationDirPath(), commandLine, KioskServices::Program());
    platform::startup_trace::Mark("kiosk window created");
    QObject::connect(&form, &KioskForm::ended, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    QObject::connect(
        &termination, &platform::TerminationSignals::terminationRequested, &form,
        [&form] { form.close(); }, Qt::QueuedConnection);
    if (!form.Load())
        return 0;
    // Ready once the start page (or the notice page standing for it) has loaded; the engine
    // reports blank pages of its own before that. The engine has started by then, and its
    // start put these signals back to their default action.
    QObject::connect(
        form.mainPane(), &platform::BrowserPane::DocumentComplete, &form,
        [&service, &termination](const QString&) {
            termination.install();
            service.notifyReady();
        },
        Qt::SingleShotConnection);
    return app.exec();
}

} // namespace

int main(int argc, char* argv[]) {
    platform::startup_trace::Mark("main entered");
    // Destroyed last, after the application has shut the browser engine down: the engine's
    // helper processes would otherwise outlive the kiosk by seconds, and a stopped kiosk
    // leaves nothing running.
    struct EndHelpersAtExit {
        ~EndHelpersAtExit() { platform::EndDescendantProcesses(); }
    } endHelpers;
    // The browser engine needs shared GL contexts before the application exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    // Lower case, as programs name themselves here; it also keeps the toolkit's helper
    // windows from carrying the kiosk window's caption.
    QApplication::setApplicationName(QStringLiteral("lumikio"));
    QApplication::setQuitOnLastWindowClosed(false);
    platform::startup_trace::Mark("application created");

    platform::SingleInstance instance(QStringLiteral("Lumikio"));
    if (!instance.isFirst())
        return 0;

    // Texts of the window are laid out for these Japanese faces; map them to the IPA fonts.
    QFont::insertSubstitution(QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("IPAPGothic"));
    QFont::insertSubstitution(QStringLiteral("ＭＳ ゴシック"), QStringLiteral("IPAGothic"));
    QFont::insertSubstitution(QStringLiteral("ＭＳ Ｐ明朝"), QStringLiteral("IPAPMincho"));

    // Watchdog pings from this (the user-interface) thread start before the window builds
    // itself; the service counts as ready once the start page has loaded.
    platform::ServiceNotifier service;
    service.startWatchdog();

    const int code = runKiosk(app, service);
    service.notifyStopping();
    return code;
}
