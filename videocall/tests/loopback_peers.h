// SPDX-License-Identifier: MIT
#pragma once
#include "kiosk/system/tests/test_wait.h"

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

#include <functional>

// Peers of the call sockets on loopback: the kiosk on 127.0.0.1, stations on 127.0.0.2.
namespace loopback {

inline const QHostAddress Kiosk{QStringLiteral("127.0.0.1")};
inline const QHostAddress Station{QStringLiteral("127.0.0.2")};

using test_support::WaitUntil;

// A port free on both addresses: the call port is the same number on either side.
inline quint16 FreeCallPort() {
    for (int tries = 0; tries < 50; ++tries) {
        QTcpServer a;
        if (!a.listen(Station, 0))
            continue;
        QTcpServer b;
        if (b.listen(Kiosk, a.serverPort()))
            return a.serverPort();
    }
    return 0;
}

// A station that does whatever its script says with each arrival.
class ScriptedStation : public QObject {
public:
    using Script = std::function<void(QTcpSocket& socket, const QByteArray& arrival)>;
    ScriptedStation(quint16 port, Script script) : m_script(std::move(script)) {
        m_server.listen(Station, port);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = m_server.nextPendingConnection()) {
                m_socket = s;
                ++connections;
                connect(s, &QTcpSocket::readyRead, this, [this, s] {
                    const QByteArray bytes = s->readAll();
                    received << bytes;
                    if (m_script)
                        m_script(*s, bytes);
                });
            }
        });
    }
    bool listening() const { return m_server.isListening(); }
    QTcpSocket* socket() const { return m_socket; }
    QList<QByteArray> received;
    int connections = 0;

private:
    QTcpServer m_server;
    QPointer<QTcpSocket> m_socket;
    Script m_script;
};

// A client connected from `from` to `to`:`port`; collects what arrives.
class Client : public QObject {
public:
    Client(const QHostAddress& from, const QHostAddress& to, quint16 port) {
        socket.bind(from);
        connect(&socket, &QTcpSocket::readyRead, this, [this] { received += socket.readAll(); });
        socket.connectToHost(to, port);
    }
    bool connected() {
        return WaitUntil([this] {
                   return socket.state() == QAbstractSocket::ConnectedState ||
                          socket.state() == QAbstractSocket::UnconnectedState;
               }) &&
               socket.state() == QAbstractSocket::ConnectedState;
    }
    void send(const QByteArray& bytes) {
        socket.write(bytes);
        socket.flush();
    }
    QTcpSocket socket;
    QByteArray received;
};

} // namespace loopback
