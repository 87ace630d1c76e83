// SPDX-License-Identifier: MIT
#include "telop_server.h"

#include <QTcpSocket>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

namespace telop {

// Serves one caption client at a time over TCP. rearm opens the listener on m_port unless a client
// is connected; on failure it records the error and retries through a one-second single-shot
// timer. onNewConnection keeps the first pending socket, turns on keep-alive and low delay for it,
// and closes the listener. On each readyRead everything read is handed to HandleRequest with the
// shared TelopState and the reply is written back, and dropClient releases the socket and calls
// rearm, so listening resumes after each client.
bool EnableKeepAlive(qintptr fd, int idleSeconds, int intervalSeconds, int count) {
    const int on = 1;
    // Unacknowledged replies to a vanished peer would otherwise hold back keep-alive probes.
    const unsigned userTimeoutMs = unsigned(idleSeconds + intervalSeconds * count) * 1000u;
    bool ok = setsockopt(int(fd), SOL_SOCKET, SO_KEEPALIVE, &on, sizeof on) == 0;
    // Each call sits before `&& ok`, so every option is still attempted after an earlier one
    // fails; ok only reports whether all of them succeeded.
    ok =
        setsockopt(int(fd), IPPROTO_TCP, TCP_KEEPIDLE, &idleSeconds, sizeof idleSeconds) == 0 && ok;
    ok = setsockopt(int(fd), IPPROTO_TCP, TCP_KEEPINTVL, &intervalSeconds,
                    sizeof intervalSeconds) == 0 &&
         ok;
    ok = setsockopt(int(fd), IPPROTO_TCP, TCP_KEEPCNT, &count, sizeof count) == 0 && ok;
    // TCP_USER_TIMEOUT is in milliseconds: for the 30, 10 and 3 passed below it is (30 + 10 × 3) ×
    // 1000 = 70000.
    ok = setsockopt(int(fd), IPPROTO_TCP, TCP_USER_TIMEOUT, &userTimeoutMs, sizeof userTimeoutMs) ==
             0 &&
         ok;
    return ok;
}

TelopServer::TelopServer(TelopState& state, EstimateFn estimate, QObject* parent)
    : QObject(parent), m_state(state), m_estimate(std::move(estimate)) {
    m_retry.setInterval(1000);
    m_retry.setSingleShot(true);
    connect(&m_retry, &QTimer::timeout, this, &TelopServer::rearm);
    connect(&m_listener, &QTcpServer::newConnection, this, &TelopServer::onNewConnection);
}

TelopServer::~TelopServer() {
    if (m_client)
        m_client->abort();
}

bool TelopServer::Listen(quint16 port) {
    m_port = port;
    rearm();
    return m_listener.isListening();
}

void TelopServer::rearm() {
    if (m_client)
        return;
    if (m_listener.isListening())
        return;
    // Any address, as the kiosk's operator station and scripts reach it over the network.
    if (m_listener.listen(QHostAddress::Any, m_port)) {
        // When 0 was asked for, this records the port the system chose, so later re-arms reuse
        // that same port.
        m_port = m_listener.serverPort();
        m_lastError.clear();
        return;
    }
    m_lastError = m_listener.errorString();
    m_retry.start();
}

void TelopServer::onNewConnection() {
    while (QTcpSocket* socket = m_listener.nextPendingConnection()) {
        if (m_client) {
            // Accepted by the system before the listener closed: refuse it the same way.
            socket->abort();
            socket->deleteLater();
            continue;
        }
        m_client = socket;
        EnableKeepAlive(socket->socketDescriptor(), 30, 10, 3);
        // Replies are a few bytes each; do not hold them back to coalesce.
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        connect(socket, &QTcpSocket::readyRead, this, &TelopServer::onReadyRead);
        connect(socket, &QTcpSocket::disconnected, this, &TelopServer::dropClient);
        connect(socket, &QTcpSocket::errorOccurred, this, &TelopServer::dropClient);
    }
    m_listener.close();
}

void TelopServer::onReadyRead() {
    QTcpSocket* socket = m_client.data();
    // Ignores data signalled by a socket that is no longer the current client.
    if (!socket || sender() != socket)
        return;
    const QByteArray request = socket->readAll();
    if (request.isEmpty())
        return;
    const Response response = HandleRequest(request, m_state, m_estimate);
    if (!response.reply.isEmpty()) {
        socket->write(response.reply);
        socket->flush();
        // A peer that stops reading leaves replies unsent and growing; beyond 1 MiB the client is
        // dropped.
        if (socket->bytesToWrite() > MaxUnsentReplyBytes) {
            dropClient();
            return;
        }
    }
    if (response.showTelop)
        QMetaObject::invokeMethod(this, &TelopServer::showTelopRequested, Qt::QueuedConnection);
}

void TelopServer::dropClient() {
    if (QTcpSocket* socket = m_client.data()) {
        // The pointer is cleared and the signals cut before abort, so the abort cannot re-enter
        // dropClient and rearm sees no client.
        m_client.clear();
        socket->disconnect(this);
        socket->abort();
        socket->deleteLater();
    }
    rearm();
}

} // namespace telop
