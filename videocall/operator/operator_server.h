// SPDX-License-Identifier: MIT
#pragma once
#include "videocall/operator/answer_policy.h"

#include <QDateTime>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTcpServer>

#include <functional>

class QTcpSocket;

// The operator side of the call-control words: kiosks connect and say "Now" + their address;
// the station answers by its policy (after a delay, if one is set), and once a kiosk it took
// says "CallNow" it gets its conference program ready and answers "ResvOk". While one kiosk
// is being served every other kiosk hears "Talking".
class OperatorServer : public QObject {
    Q_OBJECT
public:
    struct Options {
        QHostAddress bind = QHostAddress::Any;
        quint16 port = 662;
        AnswerPolicy policy;
        int delayMs = 0; // before each answer to "Now"
    };
    struct CallEntry {
        QDateTime time;
        QString address;
        QString answer; // the word sent ("CallMe", "Talking", "Busy...", "" for none yet)
    };

    explicit OperatorServer(Options options, QObject* parent = nullptr);
    ~OperatorServer() override;

    bool Listen();
    quint16 Port() const { return m_listener.serverPort(); }
    QString ErrorString() const { return m_listener.errorString(); }

    void setPolicy(const AnswerPolicy& policy) { m_options.policy = policy; }
    const AnswerPolicy& policy() const { return m_options.policy; }
    // The operator's choice for a kiosk that waits under the "ask" policy.
    void Answer(const QString& address, const AnswerPolicy& decision);

    // True while the station's own conference program holds a call.
    std::function<bool()> inConference;
    // Gets the conference program ready to take the kiosk's call (may wait in the event loop);
    // "ResvOk" follows when it returns.
    std::function<void(const QString& address)> prepareConference;

    // Calls of today, oldest first.
    QList<CallEntry> Today() const;
    int ClientCount() const { return int(m_clients.size()); }

    // More kiosks than this at once are turned away; a connection silent for longer than
    // IdleDropMs is dropped (a kiosk gives up after a minute anyway).
    static constexpr int MaxClients = 16;
    static constexpr int IdleDropMs = 120000;

signals:
    void calling(const QString& address);
    void answered(const QString& address, const QString& word);
    void ready(const QString& address);
    void callsChanged();

private:
    struct Client;
    void onNewConnection();
    void onReadyRead(Client* client);
    void reply(Client* client, const QString& word);
    void drop(Client* client);
    bool serving(const Client* except) const;

    Options m_options;
    QTcpServer m_listener;
    QList<Client*> m_clients;
    QList<CallEntry> m_calls;
};
