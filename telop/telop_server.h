// SPDX-License-Identifier: MIT
#pragma once
#include "protocol.h"

#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QTimer>

class QTcpSocket;

namespace telop {

// The caption server: one client at a time. While a client is connected nothing listens,
// so other clients are refused by the system; listening resumes when it leaves or its
// connection fails. Keep-alive probes drop a peer that vanished without closing.
class TelopServer : public QObject {
    Q_OBJECT
public:
    TelopServer(TelopState& state, EstimateFn estimate, QObject* parent = nullptr);
    ~TelopServer() override;

    // Starts listening on `port` (0 picks a free one). When the port cannot be opened the
    // server keeps retrying once a second and returns false.
    bool Listen(quint16 port);
    quint16 Port() const { return m_port; }
    bool IsListening() const { return m_listener.isListening(); }
    bool HasClient() const { return !m_client.isNull(); }
    QString LastError() const { return m_lastError; }

    // A client that lets replies pile up unread beyond this is dropped.
    static constexpr qint64 MaxUnsentReplyBytes = 1 << 20;

signals:
    // "ShowTelop" was answered; the reply has been handed to the system.
    void showTelopRequested();

private:
    void rearm();
    void onNewConnection();
    void onReadyRead();
    void dropClient();

    TelopState& m_state;
    EstimateFn m_estimate;
    QTcpServer m_listener;
    QPointer<QTcpSocket> m_client;
    QTimer m_retry;
    quint16 m_port = 0;
    QString m_lastError;
};

// Turns on keep-alive for a connected socket with probes after `idleSeconds` of silence,
// so a peer that disappeared (power cut, cable pulled) is detected in about
// idle + interval × count seconds. Returns false when the system refused an option.
bool EnableKeepAlive(qintptr socketDescriptor, int idleSeconds, int intervalSeconds, int count);

} // namespace telop
