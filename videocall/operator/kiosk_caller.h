// SPDX-License-Identifier: MIT
#pragma once
#include <QHostAddress>
#include <QObject>
#include <QPointer>

class QTcpSocket;

// The station's call the other way: it connects to a kiosk's listening port, says "Now" and
// its identity, and after the kiosk's reply "CallNow"; the kiosk answers "ResvOk" when its
// visitor starts a call in waiting mode, and the station then places the conference call.
class KioskCaller : public QObject {
    Q_OBJECT
public:
    KioskCaller(QHostAddress bind, QString kioskHost, quint16 port, QString identity,
                QObject* parent = nullptr);
    ~KioskCaller() override;

    void Start();
    void Stop();

signals:
    void replied(const QString& word); // every message of the kiosk, decoded
    void kioskReady();                 // "ResvOk"
    void ended(const QString& error);  // connection closed or failed

private:
    QHostAddress m_bind;
    QString m_host;
    quint16 m_port;
    QString m_identity;
    QPointer<QTcpSocket> m_socket;
    bool m_callNowSent = false;
};
