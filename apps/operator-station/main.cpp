// SPDX-License-Identifier: MIT
// The operator station: answers kiosks' calls on the call-control port, brings its own
// conference program into the call, and can call a kiosk the other way. A window for the
// operator, or with --no-window a fixed answer for scripts, reporting on standard output.
#include "videocall/conference/conference_desktop.h"
#include "videocall/conference/station_conference.h"
#include "videocall/operator/kiosk_caller.h"
#include "videocall/operator/operator_server.h"
#include "videocall/operator/operator_window.h"
#include "videocall/protocol/call_protocol.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QHostAddress>
#include <QTimer>

#include <cstdio>
#include <memory>

namespace {

// Each line goes straight to standard output and is flushed at once, so a script reading through a
// pipe sees it without waiting for the buffer to fill; these lines are the station's whole report
// to scripts.
void report(const QString& line) {
    std::fputs(line.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char* argv[]) {
    bool windowed = true;
    // The raw arguments are scanned before any application object exists, because --no-window
    // decides which application class to create; the parser below only accepts it as a known
    // option.
    for (int i = 1; i < argc; ++i) {
        if (qstrcmp(argv[i], "--no-window") == 0)
            windowed = false;
    }
    // Without a window the station needs no display of its own toolkit; the conference
    // program it drives still uses the display of the environment.
    std::unique_ptr<QCoreApplication> app(windowed ? new QApplication(argc, argv)
                                                   : new QCoreApplication(argc, argv));
    QCoreApplication::setApplicationName(QStringLiteral("operator-station"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Operator station for the kiosk's video calls"));
    parser.addHelpOption();
    // Without a window no operator is there to be asked, so the default answer becomes "accept"
    // instead of "ask".
    const QCommandLineOption answerOption(
        QStringLiteral("answer"), QStringLiteral("accept, talking, busy:TEXT, silent or ask."),
        QStringLiteral("policy"), windowed ? QStringLiteral("ask") : QStringLiteral("accept"));
    const QCommandLineOption delayOption(QStringLiteral("delay"),
                                         QStringLiteral("Milliseconds before each answer."),
                                         QStringLiteral("ms"), QStringLiteral("0"));
    const QCommandLineOption bindOption(QStringLiteral("bind"),
                                        QStringLiteral("Local IPv4 address to listen on."),
                                        QStringLiteral("address"), QStringLiteral("0.0.0.0"));
    // The default shown and used comes from callproto::CallPort(), read once here when the option
    // is built.
    const QCommandLineOption portOption(
        QStringLiteral("port"),
        QStringLiteral("Call-control port (default LUMIKIO_CALL_PORT or 662)."),
        QStringLiteral("port"), QString::number(callproto::CallPort()));
    const QCommandLineOption conferenceOption(
        QStringLiteral("conference"),
        QStringLiteral("Drive the station's own conference program (accept the kiosk's call)."));
    const QCommandLineOption callOption(QStringLiteral("call"),
                                        QStringLiteral("Call the kiosk at this address."),
                                        QStringLiteral("address"));
    const QCommandLineOption identityOption(QStringLiteral("identity"),
                                            QStringLiteral("Identity sent after \"Now\"."),
                                            QStringLiteral("text"));
    const QCommandLineOption noWindowOption(QStringLiteral("no-window"),
                                            QStringLiteral("Run without a window."));
    parser.addOptions({answerOption, delayOption, bindOption, portOption, conferenceOption,
                       callOption, identityOption, noWindowOption});
    // Besides parsing, process handles --help and rejects unknown options itself before anything
    // below runs.
    parser.process(*app);

    const auto policy = ParseAnswerPolicy(parser.value(answerOption));
    bool delayOk = false;
    const int delay = parser.value(delayOption).toInt(&delayOk);
    const QHostAddress bind(parser.value(bindOption));
    bool portOk = false;
    const uint port = parser.value(portOption).toUInt(&portOk);
    // Any one bad value ends the program with exit code 2 before a port is opened; a policy that
    // does not parse gives an empty result here.
    if (!policy || !delayOk || delay < 0 || bind.protocol() != QAbstractSocket::IPv4Protocol ||
        !portOk || port > 65535) {
        std::fputs("operator-station: bad --answer, --delay, --bind or --port\n", stderr);
        return 2;
    }

    X11ConferenceDesktop desktop(QCoreApplication::applicationDirPath());
    StationConference conference(desktop);
    const bool driveConference = parser.isSet(conferenceOption);

    // Policy and delay go in with the address and port as one settings value.
    OperatorServer server({bind, quint16(port), *policy, delay});
    // The server's conference hooks are set only with --conference; otherwise the server runs
    // without them and the station's conference program is never started or asked.
    if (driveConference) {
        server.inConference = [&] { return conference.InCall(); };
        server.prepareConference = [&](const QString&) {
            if (!conference.PrepareToAccept())
                report(QStringLiteral("conference program not available"));
        };
    }
    QObject::connect(&server, &OperatorServer::calling, &server,
                     [](const QString& a) { report(QStringLiteral("calling ") + a); });
    QObject::connect(&server, &OperatorServer::answered, &server,
                     [](const QString& a, const QString& w) {
                         report(QStringLiteral("answered ") + a + u' ' + w);
                     });
    QObject::connect(&server, &OperatorServer::ready, &server,
                     [](const QString& a) { report(QStringLiteral("ready ") + a); });
    // On failure the server's own error text is reported on standard output and the exit code is
    // 1.
    if (!server.Listen()) {
        report(QStringLiteral("cannot listen: ") + server.ErrorString());
        return 1;
    }
    // The port in this line is the one the server reports, not the parsed option.
    report(QStringLiteral("listening %1:%2").arg(bind.toString()).arg(server.Port()));

    // Only one outgoing call is kept: assigning a new caller destroys the previous one and with it
    // the connections made to it.
    std::unique_ptr<KioskCaller> caller;
    const auto callKiosk = [&](const QString& kiosk) {
        const QString identity =
            parser.isSet(identityOption) ? parser.value(identityOption) : bind.toString();
        caller = std::make_unique<KioskCaller>(bind, kiosk, quint16(port), identity);
        QObject::connect(caller.get(), &KioskCaller::replied, caller.get(),
                         [](const QString& w) { report(QStringLiteral("reply ") + w); });
        QObject::connect(caller.get(), &KioskCaller::ended, caller.get(),
                         [](const QString& e) { report(QStringLiteral("ended ") + e); });
        // The kiosk address is captured by value because this slot runs later, after callKiosk has
        // returned; the station places its conference call only once the kiosk reports it is
        // ready.
        QObject::connect(caller.get(), &KioskCaller::kioskReady, caller.get(), [&, kiosk] {
            if (driveConference && !conference.PlaceCall(kiosk))
                report(QStringLiteral("conference call not placed"));
        });
        caller->Start();
    };
    // Scripts follow the station's own conference call on standard output.
    QTimer conferenceWatch;
    // Starts false to match the "conference idle" line written at start-up, so the watch below
    // reports only changes.
    bool inCall = false;
    if (driveConference) {
        // Deferred to the running event loop; polling starts only after EnsureRunning has
        // answered, which fixes the order of the first lines a script reads.
        QTimer::singleShot(0, app.get(), [&] {
            report(conference.EnsureRunning() ? QStringLiteral("conference idle")
                                              : QStringLiteral("conference program not available"));
            conferenceWatch.start(250);
        });
        QObject::connect(&conferenceWatch, &QTimer::timeout, app.get(), [&] {
            // The call state is polled every 250 ms, and a line is written only when it differs
            // from the last one reported.
            if (conference.InCall() != inCall) {
                inCall = !inCall;
                report(inCall ? QStringLiteral("conference connected")
                              : QStringLiteral("conference idle"));
            }
        });
    }
    if (parser.isSet(callOption))
        QTimer::singleShot(0, app.get(), [&] { callKiosk(parser.value(callOption)); });

    std::unique_ptr<OperatorWindow> window;
    if (windowed) {
        window = std::make_unique<OperatorWindow>(server);
        // The window gets its own copy of the callKiosk lambda, which still refers to the locals
        // of main and so must not outlive them.
        QObject::connect(window.get(), &OperatorWindow::callKioskRequested, window.get(),
                         callKiosk);
        window->show();
    }
    return app->exec();
}
