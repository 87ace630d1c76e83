// SPDX-License-Identifier: MIT
#pragma once
#include "videocall/protocol/negotiation.h"

#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QTimer>

#include <functional>

class QTcpSocket;

// The kiosk's two call-control sockets: `Send` for its own calls to an operator station and
// `Resv`, listening for a station that calls the kiosk. Resv holds one connection at a time:
// while one is open nothing listens, so a second station is refused by the system.
class CallControl : public QObject {
    Q_OBJECT
public:
    struct Config {
        QHostAddress bind = QHostAddress::Any; // local address of both sockets
        quint16 port = 662;                    // of Resv and of the station called
    };
    // LUMIKIO_CALL_PORT and LUMIKIO_CALL_BIND (an IPv4 address), else port 662 on every
    // interface.
    static Config ConfigFromEnvironment();

    explicit CallControl(Config config, QObject* parent = nullptr);
    ~CallControl() override;

    // Listens on Resv again (closing a connection it holds). False when the port is taken;
    // the listener then keeps retrying.
    bool ArmResv();
    bool ResvListening() const { return m_resvListener.isListening(); }
    bool ResvConnected() const;
    void SendOnResv(const QString& message);
    // The kiosk's own address as the call-control sockets see it: the bound address, else the
    // first IPv4 address of an interface that is up and not the loopback, else 127.0.0.1.
    QString LocalAddress() const;
    quint16 ResvPort() const;

    // What the negotiation reports while it runs.
    struct NegotiationHooks {
        std::function<void(int code, const QString& reason)> showMessage;
        std::function<bool()> callAbort; // the end button was pressed
        std::function<void()> keepAwake; // every turn of the wait (IdleSeconds := 0)
    };
    // The outgoing exchange with the station at `peerHost`, blocking in the event loop until
    // its outcome; `reason` gets the reason of an unsuccessful call.
    callproto::Outcome NegotiateCall(const QString& peerHost, const QString& localAddress,
                                     const NegotiationHooks& hooks, QString& reason);
    void CloseSend();
    bool SendOpen() const;

signals:
    // "Now" + identity on Resv (already answered "Talking").
    void callerIdentified(const QString& callerId);
    // "CallNow" on Resv.
    void callNowReceived();

private:
    void onResvConnection();
    void onResvReadyRead();
    void dropResv();

    Config m_config;
    QTcpServer m_resvListener;
    QPointer<QTcpSocket> m_resv;
    QPointer<QTcpSocket> m_send;
    QTimer m_rearm; // retries listening while another program holds the port
};
