// SPDX-License-Identifier: MIT
#include "videocall/net/call_control.h"

#include "videocall/net/event_wait.h"
#include "videocall/protocol/call_protocol.h"

#include <QNetworkInterface>
#include <QTcpSocket>
#include <QTimer>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

using namespace Qt::StringLiterals;
using callproto::Negotiation;

namespace {

// A station that vanished without closing (power cut, cable pulled) is noticed by keep-alive
// probes after about a minute instead of holding the socket for ever.
void enableKeepAlive(QTcpSocket* socket) {
    // The descriptor is negative while the socket has no system socket yet; then there is nothing
    // to set.
    const int fd = int(socket->socketDescriptor());
    if (fd < 0)
        return;
    // Probing starts after 30 s of silence and repeats every 10 s. After 3 unanswered probes the
    // connection drops: 30 + 3 × 10 = 60 s, the "about a minute" above. TCP_KEEPIDLE,
    // TCP_KEEPINTVL and TCP_KEEPCNT are Linux TCP options.
    const int on = 1, idle = 30, interval = 10, count = 3;
    setsockopt(fd, SOL_SOCKET, SO_KEEPALIVE, &on, sizeof on);
    setsockopt(fd, IPPROTO_TCP, TCP_KEEPIDLE, &idle, sizeof idle);
    setsockopt(fd, IPPROTO_TCP, TCP_KEEPINTVL, &interval, sizeof interval);
    setsockopt(fd, IPPROTO_TCP, TCP_KEEPCNT, &count, sizeof count);
    // LowDelayOption turns off Nagle's algorithm, so each short call-control message leaves at
    // once instead of waiting to be merged.
    socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
}

// Only these Qt errors are told apart; every other socket error becomes Other.
callproto::SocketFault faultOf(QAbstractSocket::SocketError error) {
    switch (error) {
    case QAbstractSocket::ConnectionRefusedError:
        return callproto::SocketFault::Refused;
    case QAbstractSocket::SocketTimeoutError:
        return callproto::SocketFault::Timeout;
    case QAbstractSocket::NetworkError:
    case QAbstractSocket::HostNotFoundError:
        return callproto::SocketFault::Unreachable;
    default:
        return callproto::SocketFault::Other;
    }
}

} // namespace

// The port comes from callproto::CallPort(). The bind address is used only when the variable
// parses as IPv4; an empty, malformed or IPv6 value leaves Any.
CallControl::Config CallControl::ConfigFromEnvironment() {
    Config c;
    c.port = callproto::CallPort();
    const QHostAddress bind(qEnvironmentVariable("LUMIKIO_CALL_BIND"));
    if (bind.protocol() == QAbstractSocket::IPv4Protocol)
        c.bind = bind;
    return c;
}

CallControl::CallControl(Config config, QObject* parent)
    : QObject(parent), m_config(std::move(config)) {
    connect(&m_resvListener, &QTcpServer::newConnection, this, &CallControl::onResvConnection);
    // A single-shot timer of 1 s; each failed listen in ArmResv starts it again, so listening is
    // retried about once a second.
    m_rearm.setSingleShot(true);
    m_rearm.setInterval(1000);
    connect(&m_rearm, &QTimer::timeout, this, [this] {
        // The retry happens only when nothing is listening and no station is connected. A success
        // by other means, or a connection taken meanwhile, stops the loop.
        if (!m_resvListener.isListening() && !m_resv)
            ArmResv();
    });
}

CallControl::~CallControl() {
    // Any open socket is closed without flushing pending data.
    if (m_resv)
        m_resv->abort();
    if (m_send)
        m_send->abort();
}

bool CallControl::ArmResv() {
    // Any held station connection is dropped first, so calling ArmResv during a station's call
    // ends that call.
    dropResv();
    if (m_resvListener.isListening())
        return true;
    if (m_resvListener.listen(m_config.bind, m_config.port))
        return true;
    // Another program holds the port (a kiosk that has not ended yet): try again shortly.
    m_rearm.start();
    return false;
}

bool CallControl::ResvConnected() const {
    return m_resv && m_resv->state() == QAbstractSocket::ConnectedState;
}

quint16 CallControl::ResvPort() const {
    // When listening, this is the real port, which differs from the configured one if port 0 let
    // the system choose. Otherwise it is the configured port.
    return m_resvListener.isListening() ? m_resvListener.serverPort() : m_config.port;
}

void CallControl::SendOnResv(const QString& message) {
    // With no connected station the message is discarded without notice.
    if (!ResvConnected())
        return;
    m_resv->write(callproto::Encode(message));
    m_resv->flush();
}

QString CallControl::LocalAddress() const {
    // A specific bind address is reported as is; only Any and AnyIPv4 lead to the interface scan.
    if (m_config.bind != QHostAddress::Any && m_config.bind != QHostAddress::AnyIPv4)
        return m_config.bind.toString();
    // Interfaces and their entries are taken in the order Qt lists them; the first IPv4 entry
    // wins.
    for (const QNetworkInterface& i : QNetworkInterface::allInterfaces()) {
        const auto flags = i.flags();
        if (!(flags & QNetworkInterface::IsUp) || (flags & QNetworkInterface::IsLoopBack))
            continue;
        for (const QNetworkAddressEntry& e : i.addressEntries()) {
            if (e.ip().protocol() == QAbstractSocket::IPv4Protocol)
                return e.ip().toString();
        }
    }
    return u"127.0.0.1"_s;
}

void CallControl::onResvConnection() {
    // Every pending connection is drained, but only the first becomes m_resv; later ones are
    // aborted.
    while (QTcpSocket* socket = m_resvListener.nextPendingConnection()) {
        if (m_resv) {
            // Accepted by the system before the listener closed: refused all the same.
            socket->abort();
            socket->deleteLater();
            continue;
        }
        m_resv = socket;
        enableKeepAlive(socket);
        connect(socket, &QTcpSocket::readyRead, this, &CallControl::onResvReadyRead);
        // A disconnect or an error both re-arm: ArmResv drops this socket and listens again.
        connect(socket, &QTcpSocket::disconnected, this, &CallControl::ArmResv);
        connect(socket, &QTcpSocket::errorOccurred, this, &CallControl::ArmResv);
    }
    // Closing the listener after taking a connection keeps one station at a time. Further
    // connection attempts are refused by the system until ArmResv listens again.
    m_resvListener.close();
}

void CallControl::onResvReadyRead() {
    QTcpSocket* socket = m_resv.data();
    // Ignores reads from a socket that is no longer m_resv, or a call arriving while none is held.
    if (!socket || sender() != socket)
        return;
    // Everything buffered is read at once and recognized as one message. "Now" is answered with
    // "Talking" before callerIdentified is emitted.
    const callproto::ResvMessage m = callproto::RecognizeOnResv(socket->readAll());
    switch (m.word) {
    case callproto::ResvWord::Now:
        socket->write(callproto::Encode(callproto::Talking()));
        socket->flush();
        emit callerIdentified(m.callerId);
        break;
    case callproto::ResvWord::CallNow:
        emit callNowReceived();
        break;
    case callproto::ResvWord::Other:
        break;
    }
}

void CallControl::dropResv() {
    // Order matters. Clearing m_resv first makes the socket count as gone. Disconnecting this
    // object's slots keeps abort's disconnected and error signals from re-entering ArmResv.
    // deleteLater is used because the socket's own signal may be on the stack.
    if (QTcpSocket* socket = m_resv.data()) {
        m_resv.clear();
        socket->disconnect(this);
        socket->abort();
        socket->deleteLater();
    }
}

bool CallControl::SendOpen() const {
    // Open means any state but unconnected: looking up the host, connecting, connected or closing.
    return m_send && m_send->state() != QAbstractSocket::UnconnectedState;
}

void CallControl::CloseSend() {
    if (QTcpSocket* socket = m_send.data()) {
        m_send.clear();
        // Unlike dropResv, this removes every connection of the socket, including the
        // negotiation's lambdas, so none runs after the Send socket is closed.
        socket->disconnect();
        socket->abort();
        socket->deleteLater();
    }
}

callproto::Outcome CallControl::NegotiateCall(const QString& peerHost, const QString& localAddress,
                                              const NegotiationHooks& hooks, QString& reason) {
    // All of the negotiation's limits are measured from this steady-clock time stamp.
    Negotiation n(localAddress, callwait::NowMs());
    // Any previous outgoing socket is closed first, so only one outgoing exchange exists at a
    // time.
    CloseSend();
    auto* socket = new QTcpSocket(this);
    m_send = socket;
    if (m_config.bind != QHostAddress::Any)
        socket->bind(m_config.bind);

    // Carries out what Negotiation decided: send, show, then close. The send checks m_send because
    // an earlier close in the same negotiation may already have cleared it.
    const auto apply = [&](const Negotiation::Actions& a) {
        if (!a.send.isEmpty() && m_send) {
            m_send->write(callproto::Encode(a.send));
            m_send->flush();
        }
        if (a.show && hooks.showMessage)
            hooks.showMessage(*a.show, n.reason());
        if (a.close)
            CloseSend();
    };
    // Receiver of this negotiation's connections; they end with it.
    QObject context;
    connect(socket, &QTcpSocket::connected, &context, [&] {
        enableKeepAlive(socket);
        apply(n.Connected(callwait::NowMs()));
    });
    connect(socket, &QTcpSocket::readyRead, &context, [&] {
        // Data arriving after the socket stopped being the Send socket is not given to the
        // negotiation.
        if (m_send == socket)
            apply(n.Arrived(socket->readAll(), callwait::NowMs()));
    });
    connect(socket, &QTcpSocket::errorOccurred, &context, [&](QAbstractSocket::SocketError e) {
        // The station closing the connection is a normal turn of the exchange, reported as
        // PeerClosed. Other errors go through faultOf.
        if (e == QAbstractSocket::RemoteHostClosedError)
            apply(n.PeerClosed(callwait::NowMs()));
        else
            apply(n.Failed(faultOf(e), callwait::NowMs()));
    });
    const QHostAddress peer(peerHost);
    // A string that is not a literal address, such as a host name, goes through name lookup. A
    // literal address connects directly.
    if (peer.isNull())
        socket->connectToHost(peerHost, m_config.port);
    else
        socket->connectToHost(peer, m_config.port);

    const auto aborted = [&] { return hooks.callAbort && hooks.callAbort(); };
    // Each turn checks for abort, waits for the negotiation's next deadline or its end, then lets
    // Tick act on any limit that has expired.
    while (!n.finished()) {
        if (aborted()) {
            apply(n.Aborted(callwait::NowMs()));
            break;
        }
        // Clamped to 0 when the deadline has already passed. For example, deadline 1000 and now
        // 1200 give left -200, so the wait is 0 and WaitUntil checks its condition once and
        // returns.
        const long long left = n.DeadlineMs() - callwait::NowMs();
        callwait::WaitUntil(
            [&] {
                // keepAwake runs on every check of the condition, which is once per batch of
                // events processed.
                if (hooks.keepAwake)
                    hooks.keepAwake();
                return n.finished() || aborted();
            },
            int(qMax(0LL, left)));
        apply(n.Tick(callwait::NowMs()));
    }
    // The reason is copied out whatever the outcome; it is meant for unsuccessful calls.
    reason = n.reason();
    return n.outcome();
}
