// SPDX-License-Identifier: MIT
#pragma once
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

// The service manager's end of the notification socket (NOTIFY_SOCKET): a datagram socket
// bound at a path, collecting what the programs report.
class FakeNotifySocket {
public:
    explicit FakeNotifySocket(const QString& path) : m_path(path) {
        m_fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        sockaddr_un addr = {};
        addr.sun_family = AF_UNIX;
        const QByteArray name = QFile::encodeName(path);
        qstrncpy(addr.sun_path, name.constData(), sizeof addr.sun_path);
        m_bound = m_fd >= 0 && name.size() < qsizetype(sizeof addr.sun_path) &&
                  ::bind(m_fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    }
    ~FakeNotifySocket() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FakeNotifySocket(const FakeNotifySocket&) = delete;
    FakeNotifySocket& operator=(const FakeNotifySocket&) = delete;

    bool bound() const { return m_bound; }
    const QString& path() const { return m_path; }

    // Every message received since the last call, oldest first (one line each).
    QStringList drain() {
        QStringList messages;
        char buffer[4096];
        ssize_t n;
        while ((n = ::recv(m_fd, buffer, sizeof buffer, 0)) > 0) {
            const QString text = QString::fromUtf8(buffer, n);
            messages << text.split(u'\n', Qt::SkipEmptyParts);
        }
        return messages;
    }

private:
    QString m_path;
    int m_fd = -1;
    bool m_bound = false;
};
