// SPDX-License-Identifier: MIT
#include "call_session.h"

#include <QRegularExpression>

namespace conference {

using platform::media::MediaPorts;

CallSession::CallSession(MediaFactory media, QObject* parent)
    : CallSession(std::move(media), Limits{}, parent) {}

CallSession::CallSession(MediaFactory media, Limits limits, QObject* parent)
    : QObject(parent), m_mediaFactory(std::move(media)), m_limits(limits) {
    // One timer serves every set-up phase: each start() replaces the previous deadline, and the
    // timeout handler works out what expired from m_state alone.
    m_timer.setSingleShot(true);
    connect(&m_server, &QTcpServer::newConnection, this, &CallSession::onConnection);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        switch (m_state) {
        case State::Calling:
            // While Calling, a connected socket means our offer went out but no answer came within
            // answerMs (NoAnswer). Otherwise the TCP connection itself did not complete within
            // connectMs (Unreachable).
            fail(m_socket && m_socket->state() == QAbstractSocket::ConnectedState
                     ? Failure::NoAnswer
                     : Failure::Unreachable);
            break;
        case State::Ringing:
            // With an offer stored, the ringMs deadline passed without accept() or decline(), so
            // the peer is told DECLINE. Without one, the peer sent no offer within offerMs and is
            // dropped with no message and no signal.
            if (m_haveOffer) {
                sendAndClose(SetupKind::Decline);
                emit incomingCancelled();
            } else {
                reset();
            }
            break;
        default:
            break;
        }
    });
}

CallSession::~CallSession() {
    // Only a peer in or setting up an outgoing call gets a BYE here; the socket and media are
    // children or members and go away with the session.
    if (m_state == State::Connected || m_state == State::Calling)
        send(SetupMessage::Of(SetupKind::Bye));
    if (m_socket)
        m_socket->flush();
    if (m_media)
        m_media->stop();
}

bool CallSession::listen(const QHostAddress& address, quint16 port) {
    // Kept so that placeCall can bind outgoing sockets to the same local address.
    m_bindAddress = address;
    return m_server.listen(address, port);
}

void CallSession::setVideoSending(bool on) {
    // Applies at once to a running call's media; otherwise prepareMedia passes it to the next
    // media object.
    m_sendVideo = on;
    if (m_media)
        m_media->setVideoSending(on);
}

bool CallSession::IsDottedAddress(const QString& address) {
    static const QRegularExpression shape(
        QStringLiteral("^(\\d{1,3})\\.(\\d{1,3})\\.(\\d{1,3})\\.(\\d{1,3})$"));
    const QRegularExpressionMatch m = shape.match(address);
    if (!m.hasMatch())
        return false;
    for (int i = 1; i <= 4; ++i)
        if (m.captured(i).toInt() > 255)
            return false;
    return true;
}

void CallSession::setState(State state) {
    // Emits only on a real change, so repeated reset() calls do not announce Idle again.
    if (m_state == state)
        return;
    m_state = state;
    emit stateChanged(state);
}

void CallSession::placeCall(const QString& address) {
    if (m_state != State::Idle)
        return;
    // Set before validation, so peer() reports the text the user entered even when it is rejected.
    m_peer = address;
    if (!IsDottedAddress(address)) {
        emit callFailed(Failure::BadAddress, address);
        return;
    }
    auto* socket = new QTcpSocket(this);
    // Calls leave from our own address, so that two programs on one machine (127.0.0.1,
    // 127.0.0.2) see each other's.
    if (m_bindAddress != QHostAddress::Any && m_bindAddress != QHostAddress::AnyIPv4)
        socket->bind(m_bindAddress);
    // The handlers are attached before connecting, so a refused connection reaches onSocketGone
    // and ends as Unreachable.
    adoptSocket(socket);
    connect(socket, &QTcpSocket::connected, this, &CallSession::onConnected);
    setState(State::Calling);
    m_timer.start(m_limits.connectMs);
    // Dials our own listening port number: the peer is expected to listen on the same port.
    socket->connectToHost(QHostAddress(address), m_server.serverPort());
}

void CallSession::adoptSocket(QTcpSocket* socket) {
    // Per-connection state starts fresh, so a partial line, a BYE flag or an offer from an earlier
    // call cannot leak into this one.
    m_socket = socket;
    m_buffer.clear();
    m_byeReceived = false;
    m_haveOffer = false;
    connect(socket, &QTcpSocket::readyRead, this, &CallSession::onReadyRead);
    connect(socket, &QTcpSocket::disconnected, this, &CallSession::onSocketGone);
    connect(socket, &QTcpSocket::errorOccurred, this, &CallSession::onSocketGone);
}

void CallSession::onConnection() {
    // Loops because several connections may be pending per signal. A caller arriving while we are
    // not Idle gets BUSY and is never adopted; its socket deletes itself once disconnected.
    while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        if (m_state != State::Idle) {
            socket->write(FormatSetupMessage(SetupMessage::Of(SetupKind::Busy)));
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            socket->disconnectFromHost();
            continue;
        }
        socket->setParent(this);
        m_peer = socket->peerAddress().toString();
        adoptSocket(socket);
        setState(State::Ringing);
        m_timer.start(m_limits.offerMs);
        // Bytes that arrived before readyRead was connected would otherwise sit unread until more
        // data came.
        if (socket->bytesAvailable() > 0)
            onReadyRead();
    }
}

bool CallSession::prepareMedia() {
    // Media binds to the set-up socket's local address, so media uses the same interface. The
    // handlers below act only while Connected, so media events during set-up are ignored. On
    // failure m_media may stay set until reset() clears it.
    m_media = m_mediaFactory();
    if (!m_media || !m_socket || !m_media->prepare(m_socket->localAddress()))
        return false;
    m_media->setVideoSending(m_sendVideo);
    connect(m_media.get(), &platform::media::MediaCall::remoteFrame, this,
            &CallSession::remoteFrame);
    connect(m_media.get(), &platform::media::MediaCall::remoteSilent, this, [this] {
        if (m_state == State::Connected)
            fail(Failure::Lost);
    });
    connect(m_media.get(), &platform::media::MediaCall::failed, this, [this] {
        if (m_state == State::Connected)
            fail(Failure::MediaError);
    });
    return true;
}

bool CallSession::startMedia(const MediaItem& video, const MediaItem& audio) {
    // The peer's receiving ports come from its message; the address is taken from the set-up
    // socket.
    const MediaPorts remote{video.rtpPort, video.rtcpPort, audio.rtpPort, audio.rtcpPort};
    return m_media && m_socket && m_media->start(m_socket->peerAddress(), remote);
}

namespace {

SetupMessage ownMedia(SetupKind kind, const MediaPorts& ports) {
    SetupMessage m = SetupMessage::Of(kind);
    m.video = SupportedVideo();
    m.video.rtpPort = ports.videoRtp;
    m.video.rtcpPort = ports.videoRtcp;
    m.audio = SupportedAudio();
    m.audio.rtpPort = ports.audioRtp;
    m.audio.rtcpPort = ports.audioRtcp;
    return m;
}

} // namespace

void CallSession::onConnected() {
    // A late connected signal after a timeout or hang-up is ignored. Media is prepared first
    // because the offer must carry our receiving ports; the deadline then switches from connect to
    // answer.
    if (m_state != State::Calling)
        return;
    if (!prepareMedia()) {
        fail(Failure::MediaError);
        return;
    }
    send(ownMedia(SetupKind::Offer, m_media->localPorts()));
    m_timer.start(m_limits.answerMs);
}

void CallSession::onReadyRead() {
    if (!m_socket)
        return;
    // Bytes accumulate and whole lines are parsed one at a time. A partial line stays buffered.
    // m_socket is rechecked each round because a handled message may reset the session and close
    // the socket.
    m_buffer += m_socket->readAll();
    while (m_socket && !m_buffer.isEmpty()) {
        const ParseResult r = ParseSetupMessage(m_buffer);
        if (r.status == ParseStatus::Incomplete)
            return;
        // A bad line is dropped as well, since consumed covers it.
        m_buffer.remove(0, r.consumed);
        if (r.status == ParseStatus::Bad) {
            qWarning("conference: bad set-up message from %s: %s", qPrintable(m_peer),
                     qPrintable(r.error));
            // The reaction depends on the state. Before an offer, the peer is refused with
            // "message". After an announced offer, the call is dropped and withdrawn. As caller it
            // ends as Incompatible; mid-call it ends as Lost, and fail() sends BYE. Parsing stops
            // after a bad line.
            if (m_state == State::Ringing && !m_haveOffer) {
                sendAndClose(SetupKind::Refuse, QStringLiteral("message"));
            } else if (m_state == State::Ringing) {
                closeSocket();
                reset();
                emit incomingCancelled();
            } else if (m_state == State::Calling) {
                fail(Failure::Incompatible);
            } else if (m_state == State::Connected) {
                fail(Failure::Lost);
            }
            return;
        }
        handle(r.message);
    }
}

void CallSession::handle(const SetupMessage& message) {
    // The caller gives up; a callee still waiting for the offer refuses with "version". Once an
    // offer is stored, or while Connected, the line is ignored.
    if (message.kind == SetupKind::OtherVersion) {
        if (m_state == State::Calling)
            fail(Failure::Incompatible);
        else if (m_state == State::Ringing && !m_haveOffer)
            sendAndClose(SetupKind::Refuse, QStringLiteral("version"));
        return;
    }
    switch (m_state) {
    case State::Calling:
        switch (message.kind) {
        case SetupKind::Answer:
            // REFUSE "codec" is sent explicitly, because fail() sends nothing for Incompatible.
            if (!IsSupportedVideo(message.video) || !IsSupportedAudio(message.audio)) {
                send(SetupMessage::Of(SetupKind::Refuse, QStringLiteral("codec")));
                fail(Failure::Incompatible);
            } else if (!startMedia(message.video, message.audio)) {
                fail(Failure::MediaError);
            } else {
                // The answer deadline is cancelled before Connected, or it would fire mid-call.
                m_timer.stop();
                setState(State::Connected);
            }
            return;
        case SetupKind::Busy:
            fail(Failure::Busy);
            return;
        case SetupKind::Decline:
            fail(Failure::Declined);
            return;
        case SetupKind::Refuse:
            fail(Failure::Incompatible);
            return;
        case SetupKind::Bye:
            // A BYE before the answer is treated as the callee refusing.
            fail(Failure::Declined);
            return;
        // Any other kind, such as an OFFER from the callee, breaks the set-up.
        default:
            fail(Failure::Incompatible);
            return;
        }
    case State::Ringing:
        // Only the first OFFER counts. While waiting for our user, everything but BYE is ignored.
        if (!m_haveOffer && message.kind == SetupKind::Offer) {
            handleOffer(message);
        } else if (message.kind == SetupKind::Bye) {
            reset();
            emit incomingCancelled();
        }
        return;
    case State::Connected:
        // The peer's BYE ends the call normally with byPeer true.
        if (message.kind == SetupKind::Bye) {
            m_byeReceived = true;
            reset();
            emit callEnded(true);
        }
        return; // anything else during a call is ignored
    case State::Idle:
        return;
    }
}

void CallSession::handleOffer(const SetupMessage& offer) {
    // Codecs are checked before the offer is stored. With autoAccept on, incomingCall is never
    // emitted. Otherwise the ring deadline replaces the offer deadline.
    if (!IsSupportedVideo(offer.video) || !IsSupportedAudio(offer.audio)) {
        sendAndClose(SetupKind::Refuse, QStringLiteral("codec"));
        return;
    }
    m_offer = offer;
    m_haveOffer = true;
    if (m_autoAccept) {
        accept();
        return;
    }
    m_timer.start(m_limits.ringMs);
    emit incomingCall(m_peer);
}

void CallSession::accept() {
    // Order: stop the ring timer, prepare media, send ANSWER with our ports, then start media
    // toward the offer's ports. If media cannot start after ANSWER went out, the peer is told BYE.
    if (m_state != State::Ringing || !m_haveOffer)
        return;
    m_timer.stop();
    if (!prepareMedia()) {
        sendAndClose(SetupKind::Refuse, QStringLiteral("media"));
        // Emitted here because sendAndClose only resets and reports nothing.
        emit callFailed(Failure::MediaError, m_peer);
        return;
    }
    send(ownMedia(SetupKind::Answer, m_media->localPorts()));
    if (!startMedia(m_offer.video, m_offer.audio)) {
        send(SetupMessage::Of(SetupKind::Bye));
        fail(Failure::MediaError);
        return;
    }
    setState(State::Connected);
}

void CallSession::decline() {
    // Only an announced call can be declined; before the offer, nothing has been shown to the
    // user.
    if (m_state == State::Ringing && m_haveOffer)
        sendAndClose(SetupKind::Decline);
}

void CallSession::hangUp() {
    // The state is kept because reset() sets Idle. An announced incoming call is declined rather
    // than sent BYE. callEnded(false) is emitted only for a connected call; other states end with
    // no signal.
    const State was = m_state;
    if (was == State::Idle)
        return;
    if (was == State::Ringing && m_haveOffer) {
        decline();
        return;
    }
    if (m_socket && m_socket->state() == QAbstractSocket::ConnectedState)
        send(SetupMessage::Of(SetupKind::Bye));
    reset();
    if (was == State::Connected)
        emit callEnded(false);
}

void CallSession::onSocketGone() {
    // Only the current call's socket reaches here; closed ones are cut off in closeSocket.
    // It is gone: nothing more is written to it.
    const bool refused = m_socket && m_socket->error() == QAbstractSocket::ConnectionRefusedError;
    // Closing first means the fail() or reset() below finds no socket and writes nothing.
    closeSocket();
    switch (m_state) {
    case State::Calling:
        // Media is prepared only in onConnected, so a missing m_media means TCP never connected:
        // Unreachable. After the offer, NoAnswer.
        fail(refused || !m_media ? Failure::Unreachable : Failure::NoAnswer);
        break;
    case State::Ringing: {
        // Read before reset() clears it.
        const bool announced = m_haveOffer;
        reset();
        if (announced)
            emit incomingCancelled();
        break;
    }
    case State::Connected:
        // A close that follows the peer's BYE is a normal end; any other close mid-call is Lost.
        if (m_byeReceived) {
            reset();
            emit callEnded(true);
        } else {
            fail(Failure::Lost);
        }
        break;
    case State::Idle:
        break;
    }
}

void CallSession::send(const SetupMessage& message) {
    // Messages for a socket that is not connected are silently dropped.
    if (m_socket && m_socket->state() == QAbstractSocket::ConnectedState) {
        m_socket->write(FormatSetupMessage(message));
        // Straight to the kernel: a hang-up may be the program's last act.
        m_socket->flush();
    }
}

void CallSession::sendAndClose(SetupKind kind, const QString& reason) {
    send(SetupMessage::Of(kind, reason));
    reset();
}

void CallSession::closeSocket() {
    // The socket is detached first: m_socket is cleared and its signals to this are cut, so
    // closing it cannot re-enter onSocketGone or onReadyRead. An already unconnected socket is
    // deleted at once.
    if (!m_socket)
        return;
    QTcpSocket* socket = m_socket;
    m_socket = nullptr;
    socket->disconnect(this);
    if (socket->state() == QAbstractSocket::UnconnectedState) {
        socket->deleteLater();
        return;
    }
    // The last message still goes out; the peer may be gone, so do not wait for long.
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    // The wait is capped at 3 s; abort() then discards unsent data.
    QTimer::singleShot(3000, socket, [socket] {
        socket->abort();
        socket->deleteLater();
    });
    socket->disconnectFromHost();
}

void CallSession::reset() {
    // The timer stops first so no stale timeout fires. The media's signals are cut before stop(),
    // so a failure raised while stopping cannot call fail() again. Idle is announced last.
    m_timer.stop();
    closeSocket();
    if (m_media) {
        m_media->disconnect(this);
        m_media->stop();
        m_media.reset();
    }
    m_buffer.clear();
    m_haveOffer = false;
    setState(State::Idle);
}

void CallSession::fail(Failure failure) {
    // Only Lost and MediaError warn the peer with BYE; the other failures come from the peer's own
    // message or a connection that never worked.
    if (failure == Failure::Lost || failure == Failure::MediaError)
        send(SetupMessage::Of(SetupKind::Bye));
    const QString peer = m_peer;
    reset();
    // Emitted after reset(), so handlers already see Idle and may place a new call.
    emit callFailed(failure, peer);
}

} // namespace conference
