// SPDX-License-Identifier: MIT
// telop-send: the caption client for operators and scripts.
#include "telop/send_options.h"

#include "platform/cp932.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTcpSocket>
#include <QThread>

#include <cstdio>
#include <linux/sockios.h>
#include <sys/ioctl.h>

using namespace Qt::StringLiterals;

namespace {

// Code 1 is for usage errors, 2 for a refused or lost connection at any stage, and 3 only when a
// sent command gets no reply in time.
enum ExitCode { Success = 0, Usage = 1, NoConnection = 2, NoReply = 3 };

// A path of "-" reads standard input; otherwise the comma expression sets the file name and then
// opens it; on failure contents is left untouched.
bool readFile(const QString& path, QByteArray& contents) {
    QFile f;
    const bool opened = path == u"-"_s ? f.open(stdin, QIODevice::ReadOnly)
                                       : (f.setFileName(path), f.open(QIODevice::ReadOnly));
    if (!opened)
        return false;
    contents = f.readAll();
    return true;
}

void fail(const QString& message) {
    std::fprintf(stderr, "telop-send: %s\n", qPrintable(message));
}

// The protocol has no framing: the server takes whatever one read returns as one request.
// Before the next request the block must have reached the server and been read, or the
// two would run together and neither be understood.
void letBlockSettle(QTcpSocket& socket, int timeoutMs) {
    // One timeout budget covers both waits below, not each of them separately.
    QElapsedTimer clock;
    clock.start();
    while (socket.bytesToWrite() > 0 && clock.elapsed() < timeoutMs)
        socket.waitForBytesWritten(50);
    int unacked = 0;
    // SIOCOUTQ gives the bytes still queued in the kernel send queue; the loop also ends if the
    // ioctl fails.
    while (ioctl(int(socket.socketDescriptor()), SIOCOUTQ, &unacked) == 0 && unacked > 0 &&
           clock.elapsed() < timeoutMs)
        QThread::msleep(5);
    // Even once the queue is empty, the fixed 150 ms gives the server time to read the block on
    // its own before the first command follows.
    QThread::msleep(150);
}

QString describe(const QTcpSocket& socket, const telop::SendRequest& r) {
    const QString where = u"%1:%2"_s.arg(r.host).arg(r.port);
    // Socket errors are turned into messages that say what the server was likely doing; any other
    // error falls back to the socket's own text.
    switch (socket.error()) {
    case QAbstractSocket::ConnectionRefusedError:
        return u"%1 refused the connection: no Telop server is listening there, or another "
               u"client is connected (the server serves one client at a time)"_s.arg(where);
    case QAbstractSocket::RemoteHostClosedError:
        return u"%1 closed the connection: the server is busy with another client"_s.arg(where);
    case QAbstractSocket::HostNotFoundError:
        return u"host not found: %1"_s.arg(r.host);
    case QAbstractSocket::SocketTimeoutError:
        return u"%1 did not answer within %2 ms"_s.arg(where).arg(r.timeoutMs);
    default:
        return u"%1: %2"_s.arg(where, socket.errorString());
    }
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments();
    args.removeFirst();
    bool portOk = false;
    const int envPort = qEnvironmentVariableIntValue("LUMIKIO_TELOP_PORT", &portOk);
    // The port is 660 unless LUMIKIO_TELOP_PORT holds a number from 1 to 65535.
    const quint16 defaultPort = portOk && envPort > 0 && envPort <= 65535 ? quint16(envPort) : 660;

    // readFile is passed in so that the argument parser can load a block from a file or from
    // standard input.
    const telop::SendArguments parsed = telop::ParseSendArguments(args, defaultPort, readFile);
    if (parsed.status == telop::SendArguments::Help) {
        std::fputs(qPrintable(telop::SendUsage()), stdout);
        return Success;
    }
    if (parsed.status == telop::SendArguments::Bad) {
        fail(parsed.error);
        std::fputs(qPrintable(telop::SendUsage()), stderr);
        return Usage;
    }
    const telop::SendRequest& r = parsed.request;

    QTcpSocket socket;
    socket.connectToHost(r.host, r.port);
    if (!socket.waitForConnected(r.timeoutMs)) {
        fail(describe(socket, r));
        return NoConnection;
    }
    // The block is sent without waiting for a reply; the server may close the connection instead
    // of reading it, which the state check then catches.
    if (!r.block.isEmpty()) {
        socket.write(r.block);
        letBlockSettle(socket, r.timeoutMs);
        if (socket.state() != QAbstractSocket::ConnectedState) {
            fail(describe(socket, r));
            return NoConnection;
        }
    }
    // Each command is written and its reply awaited before the next one, so one reply never mixes
    // with the next.
    for (const QByteArray& word : r.commands) {
        socket.write(word);
        if (!socket.waitForBytesWritten(r.timeoutMs)) {
            fail(describe(socket, r));
            return NoConnection;
        }
        if (!socket.waitForReadyRead(r.timeoutMs)) {
            if (socket.error() == QAbstractSocket::SocketTimeoutError)
                fail(u"no reply to %1 within %2 ms"_s.arg(QString::fromLatin1(word))
                         .arg(r.timeoutMs));
            else
                fail(describe(socket, r));
            // Only a timeout means no reply; any other error while waiting is treated as a lost
            // connection.
            return socket.error() == QAbstractSocket::SocketTimeoutError ? NoReply : NoConnection;
        }
        QByteArray reply = socket.readAll();
        // A reply is a few bytes and normally arrives whole; collect a straggler if any.
        while (socket.waitForReadyRead(30))
            reply += socket.readAll();
        // Replies arrive as CP932 and are decoded before printing.
        std::printf("%s\n", qPrintable(platform::fromCp932(reply)));
        std::fflush(stdout);
    }
    socket.disconnectFromHost();
    // The wait is capped at one second, and it is skipped when the socket has already
    // disconnected.
    if (socket.state() != QAbstractSocket::UnconnectedState)
        socket.waitForDisconnected(1000);
    return Success;
}
