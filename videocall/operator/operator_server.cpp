// SPDX-License-Identifier: MIT
#include "videocall/operator/operator_server.h"

#include "videocall/protocol/call_protocol.h"

#include <QTcpSocket>
#include <QTimer>

// Per-connection state. The accepted, deciding and answering flags together make sure each
// connection has at most one "Now" handled.
struct OperatorServer::Client {
    QPointer<QTcpSocket> socket;
    QString address;
    bool accepted = false;  // answered "CallMe"
    bool deciding = false;  // waits for the operator's choice
    bool answering = false; // an answer is on its way (delay)
    // Set when "Now" arrives; -1 before that, so reply logs nothing.
    int entry = -1;         // index in m_calls
    // Restarted on every read; when it fires the client is dropped.
    QTimer idle;
};

OperatorServer::OperatorServer(Options options, QObject* parent)
    : QObject(parent), m_options(std::move(options)) {
    connect(&m_listener, &QTcpServer::newConnection, this, &OperatorServer::onNewConnection);
}

OperatorServer::~OperatorServer() {
    // Only clients still in m_clients are aborted and deleted here.
    for (Client* c : m_clients) {
        if (c->socket)
            c->socket->abort();
        delete c;
    }
}

bool OperatorServer::Listen() {
    return m_listener.listen(m_options.bind, m_options.port);
}

// Entries from earlier days stay in m_calls; only those whose local date is today are returned.
QList<OperatorServer::CallEntry> OperatorServer::Today() const {
    QList<CallEntry> today;
    const QDate date = QDate::currentDate();
    for (const CallEntry& e : m_calls) {
        if (e.time.date() == date)
            today << e;
    }
    return today;
}

// The operator counts as serving while the conference hook says so or while another accepted
// client exists. `except` leaves out the client being answered.
bool OperatorServer::serving(const Client* except) const {
    if (inConference && inConference())
        return true;
    for (const Client* c : m_clients) {
        if (c != except && c->accepted)
            return true;
    }
    return false;
}

void OperatorServer::onNewConnection() {
    while (QTcpSocket* socket = m_listener.nextPendingConnection()) {
        // Connections beyond MaxClients are refused by aborting them at once.
        if (m_clients.size() >= MaxClients) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        auto* c = new Client;
        c->socket = socket;
        c->address = socket->peerAddress().toString();
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        c->idle.setSingleShot(true);
        c->idle.setInterval(IdleDropMs);
        // The timeout, the disconnect and the error may all fire for one client. drop's removeOne
        // makes every call after the first do nothing.
        connect(&c->idle, &QTimer::timeout, this, [this, c] { drop(c); });
        c->idle.start();
        connect(socket, &QTcpSocket::readyRead, this, [this, c] { onReadyRead(c); });
        connect(socket, &QTcpSocket::disconnected, this, [this, c] { drop(c); });
        connect(socket, &QTcpSocket::errorOccurred, this, [this, c] { drop(c); });
        m_clients << c;
    }
}

void OperatorServer::onReadyRead(Client* c) {
    if (!c->socket)
        return;
    // Any data at all, even an unrecognized word, resets the idle timer.
    c->idle.start();
    const callproto::OperatorMessage m = callproto::RecognizeAtOperator(c->socket->readAll());
    switch (m.word) {
    case callproto::OperatorWord::Now: {
        if (c->accepted || c->deciding || c->answering)
            return; // one "Now" per connection
        // From here on the client is known by the address sent in the message, not by its peer
        // address; Answer matches on this address.
        c->address = m.address;
        c->entry = int(m_calls.size());
        m_calls << CallEntry{QDateTime::currentDateTime(), m.address, {}};
        emit calling(m.address);
        emit callsChanged();
        // Another kiosk is being served: the operator is in a call whatever the policy says.
        const AnswerPolicy policy =
            serving(c) ? AnswerPolicy{AnswerPolicy::Talking, {}} : m_options.policy;
        if (policy.kind == AnswerPolicy::Silent)
            return;
        if (policy.kind == AnswerPolicy::Ask) {
            c->deciding = true;
            return;
        }
        // `accepted` is set before the delayed reply is sent. A second kiosk arriving during the
        // delay then already sees this one as served.
        c->accepted = policy.kind == AnswerPolicy::Accept;
        c->answering = true;
        const QString word = ReplyFor(policy);
        // With the socket as context, the reply is cancelled if the socket is deleted. The
        // m_clients check covers a client dropped while its socket still exists.
        QTimer::singleShot(m_options.delayMs, c->socket.data(), [this, c, word] {
            if (!m_clients.contains(c))
                return;
            c->answering = false;
            reply(c, word);
        });
        break;
    }
    case callproto::OperatorWord::CallNow:
        // "CallNow" counts only on a connection that was answered "CallMe".
        if (!c->accepted)
            return;
        if (prepareConference)
            prepareConference(c->address);
        // Preparing may wait in the event loop, long enough for the kiosk to go away.
        if (m_clients.contains(c) && c->socket) {
            reply(c, callproto::ResvOk());
            emit ready(c->address);
        }
        break;
    default:
        break;
    }
}

void OperatorServer::Answer(const QString& address, const AnswerPolicy& decision) {
    for (Client* c : m_clients) {
        // Only the first deciding client with this address is answered. An address with no
        // deciding client is ignored.
        if (c->deciding && c->address == address) {
            c->deciding = false;
            const QString word = ReplyFor(decision);
            // A Silent or Ask decision clears `deciding` but sends nothing, so the kiosk gets no
            // reply.
            if (word.isEmpty())
                return;
            // An Accept is downgraded when another kiosk is served by now: the reply is Talking
            // and `accepted` stays false. Other decisions are sent as given.
            c->accepted = decision.kind == AnswerPolicy::Accept && !serving(c);
            reply(c, c->accepted || decision.kind != AnswerPolicy::Accept ? word
                                                                          : callproto::Talking());
            return;
        }
    }
}

void OperatorServer::reply(Client* c, const QString& word) {
    if (!c->socket)
        return;
    c->socket->write(callproto::Encode(word));
    c->socket->flush();
    // Only the first reply is logged. A later "ResvOk" after "CallMe" leaves the entry unchanged,
    // but `answered` is emitted for every reply.
    if (c->entry >= 0 && c->entry < m_calls.size() && m_calls[c->entry].answer.isEmpty()) {
        m_calls[c->entry].answer = word;
        emit callsChanged();
    }
    emit answered(c->address, word);
}

void OperatorServer::drop(Client* c) {
    // False means the client was already dropped.
    if (!m_clients.removeOne(c))
        return;
    if (QTcpSocket* socket = c->socket.data()) {
        socket->disconnect(this);
        socket->abort();
        socket->deleteLater();
    }
    // Stopped so that the timeout cannot call drop again before the deletion runs.
    c->idle.stop();
    // Deleted later: the timer or socket signal that got here may still be on the stack.
    QTimer::singleShot(0, this, [c] { delete c; });
}
