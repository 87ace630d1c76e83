// SPDX-License-Identifier: MIT
#pragma once
#include "conference/protocol/setup_message.h"
#include "platform/media/media_call.h"

#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <functional>
#include <memory>

// One conference program's calls: listens for peers on its TCP port, places a call to a
// dotted IPv4 address, agrees on ports and codecs (setup_message.h) and runs the call's
// media until either side hangs up. At most one call: a second caller is told BUSY.
namespace conference {

class CallSession : public QObject {
    Q_OBJECT
public:
    enum class State {
        Idle,
        Calling,   // connecting to the peer or waiting for its answer
        Ringing,   // a peer connected; waiting for its offer or for our user's answer
        Connected, // media flows both ways
    };
    enum class Failure {
        BadAddress,   // not a dotted IPv4 address
        Unreachable,  // nobody listens there, or the connection could not be made
        NoAnswer,     // connected, but no answer came in time
        Busy,         // the peer is in another call
        Declined,     // the peer's user refused
        Incompatible, // the peer speaks another version, other codecs or garbage
        Lost,         // the peer vanished during the call
        MediaError,   // our own media could not start or stopped with an error
    };
    Q_ENUM(Failure)

    using MediaFactory = std::function<std::unique_ptr<platform::media::MediaCall>()>;

    // Limits of the set-up; the defaults are for people, tests may shorten them.
    struct Limits {
        int connectMs = 10000; // TCP connection to the peer
        int answerMs = 30000;  // from our offer to its answer (the peer's user may decide)
        int offerMs = 10000;   // from an incoming connection to its offer
        int ringMs = 30000;    // our user's time to accept an incoming call
    };

    explicit CallSession(MediaFactory media, QObject* parent = nullptr);
    CallSession(MediaFactory media, Limits limits, QObject* parent = nullptr);
    ~CallSession() override;

    bool listen(const QHostAddress& address, quint16 port);
    QString listenError() const { return m_server.errorString(); }
    quint16 port() const { return m_server.serverPort(); }

    State state() const { return m_state; }
    QString peer() const { return m_peer; }
    bool autoAccept() const { return m_autoAccept; }
    void setAutoAccept(bool on) { m_autoAccept = on; }
    bool videoSending() const { return m_sendVideo; }
    void setVideoSending(bool on);

    // Calls the conference program at `address` (on this program's own port). Ignored
    // unless idle.
    void placeCall(const QString& address);
    // Answers the incoming call announced by incomingCall().
    void accept();
    void decline();
    // Ends the call in any state but Idle; the peer is told.
    void hangUp();

    // True for a dotted IPv4 address: four numbers 0..255.
    static bool IsDottedAddress(const QString& address);

signals:
    void stateChanged(conference::CallSession::State state);
    // A peer offers a call and automatic accept is off: accept() or decline().
    void incomingCall(const QString& peer);
    // The incoming call ended before our user answered.
    void incomingCancelled();
    void callFailed(conference::CallSession::Failure failure, const QString& peer);
    // The connected call ended normally (byPeer: the peer hung up).
    void callEnded(bool byPeer);
    void remoteFrame(const QImage& frame);

private:
    void setState(State state);
    void adoptSocket(QTcpSocket* socket);
    void onConnection();
    void onConnected();
    void onReadyRead();
    void onSocketGone();
    void handle(const SetupMessage& message);
    void handleOffer(const SetupMessage& offer);
    bool startMedia(const MediaItem& remoteVideo, const MediaItem& remoteAudio);
    bool prepareMedia();
    void send(const SetupMessage& message);
    void sendAndClose(SetupKind kind, const QString& reason = {});
    // Back to idle: closes the socket (after a last message, if any) and the media.
    void reset();
    void fail(Failure failure);
    void closeSocket();

    MediaFactory m_mediaFactory;
    Limits m_limits;
    QTcpServer m_server;
    QHostAddress m_bindAddress;
    QPointer<QTcpSocket> m_socket;
    QByteArray m_buffer;
    std::unique_ptr<platform::media::MediaCall> m_media;
    SetupMessage m_offer;
    bool m_haveOffer = false;
    QTimer m_timer;
    State m_state = State::Idle;
    QString m_peer;
    bool m_autoAccept = false;
    bool m_byeReceived = false;
    bool m_sendVideo = true;
};

} // namespace conference
