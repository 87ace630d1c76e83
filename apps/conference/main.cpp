// SPDX-License-Identifier: MIT
// conference: video calls between two copies of this program, one call at a time, driven
// through its window captions and key strokes by the kiosk and the operator station.
//   LUMIKIO_CONFERENCE_PORT     TCP port of the call set-up (default 6640), the same on both
//   LUMIKIO_CONFERENCE_ADDRESS  local IPv4 address to listen and call from (default: all)
#include "conference/call_session.h"
#include "conference/window/conference_window.h"
#include "conference/window/keyboard_focus.h"
#include "conference/window/notices.h"

#include "platform/desktop/x11_windows.h"
#include "platform/media/media_call.h"
#include "platform/single_instance.h"

#include <QApplication>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

constexpr quint16 kDefaultPort = 6640;

quint16 portFromEnvironment() {
    bool ok = false;
    const uint port = qEnvironmentVariable("LUMIKIO_CONFERENCE_PORT").toUInt(&ok);
    return ok && port > 0 && port < 65536 ? quint16(port) : kDefaultPort;
}

QHostAddress addressFromEnvironment() {
    const QString text = qEnvironmentVariable("LUMIKIO_CONFERENCE_ADDRESS");
    const QHostAddress address(text);
    if (!text.isEmpty() && address.protocol() != QAbstractSocket::IPv4Protocol)
        std::fprintf(stderr,
                     "conference: LUMIKIO_CONFERENCE_ADDRESS \"%s\" is not an IPv4 "
                     "address; listening on all\n",
                     qPrintable(text));
    return address.protocol() == QAbstractSocket::IPv4Protocol
               ? address
               : QHostAddress(QHostAddress::AnyIPv4);
}

} // namespace

int main(int argc, char** argv) {
    const QByteArray platformName = qgetenv("QT_QPA_PLATFORM");
    if ((platformName.isEmpty() || platformName.startsWith("xcb")) && !platform::X11Available()) {
        std::fprintf(stderr, "conference: cannot open the X display \"%s\"\n",
                     qgetenv("DISPLAY").constData());
        return 1;
    }
    QApplication app(argc, argv);
    app.setApplicationName(u"conference"_s);

    const QHostAddress address = addressFromEnvironment();
    const quint16 port = portFromEnvironment();
    // One program per address and port: a second start leaves the running one in charge.
    platform::SingleInstance instance(u"conference-%1-%2"_s.arg(address.toString()).arg(port));
    if (!instance.isFirst())
        return 0;

    std::unique_ptr<platform::media::MediaEngine> media = platform::media::CreateMediaEngine();
    conference::CallSession session([&media] { return media->createCall(); });
    conference::ConferenceWindow window(session, media->capture());
    window.show();
    conference::GiveKeyboardFocus(&window);
    if (!session.listen(address, port)) {
        conference::ShowNotice(
            &window, u"ポート %1 で着信を待てません(%2)。発信だけができます。"_s.arg(port).arg(
                         session.listenError()));
    }
    return app.exec();
}
