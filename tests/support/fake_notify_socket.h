// SPDX-License-Identifier: MIT
#pragma once
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

// The service manager's end of the notification socket (NOTIFY_SOCKET): a datagram socket
// bound at a path, collecting what the programs report and, as the manager does, which
// process sent each message (a unit that takes notifications from its main process only
// ignores the rest).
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
        const int on = 1;
        ::setsockopt(m_fd, SOL_SOCKET, SO_PASSCRED, &on, sizeof on);
    }
    ~FakeNotifySocket() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FakeNotifySocket(const FakeNotifySocket&) = delete;
    FakeNotifySocket& operator=(const FakeNotifySocket&) = delete;

    bool bound() const { return m_bound; }
    const QString& path() const { return m_path; }

    // Every message received since the last call, oldest first (one line each), from any
    // sender, or only from the process `sender`.
    QStringList drain(qint64 sender = 0) {
        QStringList messages;
        char buffer[4096];
        alignas(cmsghdr) char control[CMSG_SPACE(sizeof(ucred))];
        for (;;) {
            iovec io{buffer, sizeof buffer};
            msghdr msg = {};
            msg.msg_iov = &io;
            msg.msg_iovlen = 1;
            msg.msg_control = control;
            msg.msg_controllen = sizeof control;
            const ssize_t n = ::recvmsg(m_fd, &msg, 0);
            if (n <= 0)
                break;
            qint64 from = -1;
            for (cmsghdr* c = CMSG_FIRSTHDR(&msg); c; c = CMSG_NXTHDR(&msg, c)) {
                if (c->cmsg_level == SOL_SOCKET && c->cmsg_type == SCM_CREDENTIALS) {
                    ucred cred;
                    memcpy(&cred, CMSG_DATA(c), sizeof cred);
                    from = cred.pid;
                }
            }
            if (sender == 0 || from == sender)
                messages << QString::fromUtf8(buffer, n).split(u'\n', Qt::SkipEmptyParts);
        }
        return messages;
    }

private:
    QString m_path;
    int m_fd = -1;
    bool m_bound = false;
};
