// SPDX-License-Identifier: MIT
#include "videocall/operator/kiosk_caller.h"

#include "videocall/protocol/call_protocol.h"

#include <QTcpSocket>

KioskCaller::KioskCaller(QHostAddress bind, QString kioskHost, quint16 port, QString identity,
                         QObject* parent)
    : QObject(parent), m_bind(std::move(bind)), m_host(std::move(kioskHost)), m_port(port),
      m_identity(std::move(identity)) {}

KioskCaller::~KioskCaller() {
    Stop();
}

void KioskCaller::Start() {
    // Start also restarts: a previous connection is dropped and the flag reset, so each connection
    // sends "CallNow" at most once.
    Stop();
    auto* socket = new QTcpSocket(this);
    m_socket = socket;
    m_callNowSent = false;
    // The socket is bound only for a specific local address.
    if (m_bind != QHostAddress::Any)
        socket->bind(m_bind);
    connect(socket, &QTcpSocket::connected, this, [this, socket] {
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        // "Now" and the identity go out as one message as soon as the connection is up.
        socket->write(callproto::Encode(callproto::Now() + m_identity));
    });
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
        const QByteArray bytes = socket->readAll();
        // `replied` gets the decoded bytes cut to MaxMessageBytes. Recognition below looks at the
        // whole buffer.
        emit replied(callproto::Decode(bytes.left(callproto::MaxMessageBytes)));
        const callproto::OperatorMessage m = callproto::RecognizeAtOperator(bytes);
        // "CallNow" only after the kiosk's reply, so that the two words never share a packet.
        if (m.word == callproto::OperatorWord::Talking && !m_callNowSent) {
            // The flag keeps a repeated "Talking" from sending "CallNow" again.
            m_callNowSent = true;
            socket->write(callproto::Encode(callproto::CallNow()));
        } else if (m.word == callproto::OperatorWord::ResvOk) {
            emit kioskReady();
        }
    });
    // A close by the kiosk reports an empty error. The error handler skips RemoteHostClosedError
    // so that case is not also reported with an error string.
    connect(socket, &QTcpSocket::disconnected, this, [this] { emit ended(QString()); });
    connect(socket, &QTcpSocket::errorOccurred, this,
            [this, socket](QAbstractSocket::SocketError e) {
                if (e != QAbstractSocket::RemoteHostClosedError)
                    emit ended(socket->errorString());
            });
    socket->connectToHost(m_host, m_port);
}

void KioskCaller::Stop() {
    // Clear, disconnect this object's slots, then abort. Abort's signals therefore emit no
    // `ended`, and deleteLater covers a signal of this socket still on the stack.
    if (QTcpSocket* socket = m_socket.data()) {
        m_socket.clear();
        socket->disconnect(this);
        socket->abort();
        socket->deleteLater();
    }
}
