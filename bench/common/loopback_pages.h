// SPDX-License-Identifier: MIT
#pragma once
// A small HTTP server on 127.0.0.1 for the benchmarks: serves pages from a table (or a
// function of the path), answers every other path with 204, and remembers when each path
// was asked for, on the driver's own clock. Pages report their events by fetching a path.
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHash>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <vector>

namespace bench {

class LoopbackPages {
public:
    struct Hit {
        QString path; // decoded, with its query
        qint64 ns = 0;
    };

    LoopbackPages() {
        m_clock.start();
        m_server.listen(QHostAddress::LocalHost);
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            while (QTcpSocket* s = m_server.nextPendingConnection()) {
                auto buffer = std::make_shared<QByteArray>();
                QObject::connect(s, &QTcpSocket::readyRead, s, [this, s, buffer] {
                    buffer->append(s->readAll());
                    if (!buffer->contains("\r\n\r\n"))
                        return;
                    const QByteArray first = buffer->left(buffer->indexOf('\r'));
                    buffer->clear();
                    const QList<QByteArray> parts = first.split(' ');
                    const QString path =
                        parts.size() > 1 ? QUrl::fromPercentEncoding(parts[1]) : QString();
                    hits.push_back({path, m_clock.nsecsElapsed()});
                    const QByteArray body = page ? page(path).toUtf8() : QByteArray();
                    if (body.isEmpty()) {
                        s->write("HTTP/1.1 204 No Content\r\nConnection: close\r\n\r\n");
                    } else {
                        s->write("HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\n"
                                 "Cache-Control: no-store\r\nConnection: close\r\n"
                                 "Content-Length: " +
                                 QByteArray::number(body.size()) + "\r\n\r\n" + body);
                    }
                    s->disconnectFromHost();
                });
                QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            }
        });
    }

    QString url(const QString& path) const {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path);
    }
    qint64 nowNs() const { return m_clock.nsecsElapsed(); }

    // The first hit at or after `sinceNs` whose path starts with `prefix`, or nullptr.
    const Hit* find(const QString& prefix, qint64 sinceNs = 0) const {
        for (const Hit& h : hits)
            if (h.ns >= sinceNs && h.path.startsWith(prefix))
                return &h;
        return nullptr;
    }
    int count(const QString& prefix, qint64 sinceNs = 0) const {
        int n = 0;
        for (const Hit& h : hits)
            if (h.ns >= sinceNs && h.path.startsWith(prefix))
                ++n;
        return n;
    }

    // Path -> page text; empty for "no page" (204).
    std::function<QString(const QString& path)> page;
    std::vector<Hit> hits;

private:
    QElapsedTimer m_clock;
    QTcpServer m_server;
};

// Blocks in the event loop (the server answers meanwhile) until done() or ms pass.
inline bool waitUntil(const std::function<bool()>& done, int ms) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > ms)
            return false;
        QEventLoop loop;
        QTimer::singleShot(5, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

} // namespace bench
