// SPDX-License-Identifier: MIT
#pragma once
#include "platform/print/print_queue.h"

#include <QElapsedTimer>
#include <QString>
#include <memory>

namespace platform {

// The queue of the default CUPS destination (LPDEST, PRINTER, lpoptions, then the server's
// default), read with IPP Get-Printer-Attributes and Get-Jobs over one kept connection to
// the server of cupsServer() (usually its local socket; CUPS_SERVER chooses another).
//
// Every wait is bounded: connecting and each reply get a short time-out, and after a failure
// the server is left alone for a while, so a missing or hung cupsd costs the caller a few
// milliseconds at most, never a hang.
class CupsQueue : public PrintQueue {
public:
    // server: a host name or socket path; empty means cupsServer().
    explicit CupsQueue(const QString& server = {});
    ~CupsQueue() override;
    CupsQueue(const CupsQueue&) = delete;
    CupsQueue& operator=(const CupsQueue&) = delete;

    SpoolSnapshot read(int maxJobs) override;

    // Time-outs in milliseconds: for connecting and for each reply; and how long a failed
    // server is not asked again.
    static constexpr int ConnectTimeoutMs = 100;
    static constexpr int ReplyTimeoutMs = 250;
    static constexpr int RetryAfterMs = 2000;

private:
    struct Connection;
    bool connect();
    void disconnect();

    QByteArray m_server;
    std::unique_ptr<Connection> m_connection;
    QElapsedTimer m_sinceFailure;
};

} // namespace platform
