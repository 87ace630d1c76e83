// SPDX-License-Identifier: MIT
#include "videocall/protocol/call_log.h"

#include "platform/cp932.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace calllog {

QString FormatTime(const QDateTime& t) {
    return t.isValid() ? t.toString(u"yyyy/MM/dd hh:mm:ss"_s) : QString();
}

// For example, "a, b\r\nc" becomes "a、bc": the space and the line break are removed, and the comma
// becomes an ideographic comma.
QString CleanReason(const QString& reason) {
    QString r = reason;
    r.remove(u"\r\n"_s);
    r.remove(u' ');
    r.remove(QChar(0x3000));
    r.remove(u'\r');
    r.remove(u'\n');
    r.replace(u',', QChar(0x3001));
    return r;
}

// If either time is invalid, the seconds field is "0". Otherwise it is secsTo, so a call from
// 10:00:00 to 10:02:30 logs 150.
QString CallLogLine(const CallRecord& record, const QString& reason) {
    QString line = record.localAddress + u',' + record.peerHost + u',' + FormatTime(record.start) +
                   u',' + FormatTime(record.end);
    if (!record.end.isValid() || !record.start.isValid())
        line += u",0"_s;
    else
        line += u',' + QString::number(record.start.secsTo(record.end));
    return line + u',' + CleanReason(reason);
}

// Only one separator is removed, so "logs//" becomes "logs/".
QString TrimFolder(const QString& folder) {
    if (folder.endsWith(u'/') || folder.endsWith(u'\\'))
        return folder.chopped(1);
    return folder;
}

QString CallLogPath(const QString& folder, const QDate& today) {
    return TrimFolder(folder) + u"/TVlog"_s + today.toString(u"yyyyMM"_s) + u".csv"_s;
}

namespace {

enum class Try { Done, Locked, Failed };

// O_APPEND places each write at the end of the file, even when several processes share it. An open
// refused with EACCES or EPERM is treated like a held lock and retried. On any result other than
// Done, the descriptor is closed and fd is reset to -1, so the caller only ever receives a locked,
// open file.
Try openLocked(const QByteArray& path, int& fd) {
    fd = ::open(path.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return errno == EACCES || errno == EPERM ? Try::Locked : Try::Failed;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
        return Try::Done;
    const int error = errno;
    ::close(fd);
    fd = -1;
    return error == EWOULDBLOCK || error == EINTR ? Try::Locked : Try::Failed;
}

// Loops because write may take only part of the buffer. An interruption by a signal is retried,
// and an error or a zero-byte write returns false.
bool writeAll(int fd, const QByteArray& bytes) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

} // namespace

// With the defaults, a lock that stays held gets 101 tries and 100 waits. waited counts nominal
// steps rather than clock time, so without a wait function the 101 tries run back to back.
WriteResult WriteCallLog(QString& folder, const CallRecord& record, const QString& reason,
                         const QDateTime& now, const std::function<void(int)>& wait,
                         RetryPolicy policy) {
    folder = TrimFolder(folder);
    const QByteArray path = QFile::encodeName(CallLogPath(folder, now.date()));
    // The line is encoded as code page 932 with CR LF before any lock is taken, so the lock is
    // held only for the write itself.
    const QByteArray line = platform::toCp932(CallLogLine(record, reason)) + "\r\n";
    int waited = 0;
    int fd = -1;
    for (;;) {
        const Try t = openLocked(path, fd);
        if (t == Try::Done)
            break;
        if (t == Try::Failed)
            return WriteResult::Abandoned;
        if (waited >= policy.boundMs)
            return WriteResult::GaveUp;
        if (wait)
            wait(policy.stepMs);
        waited += policy.stepMs;
    }
    const bool ok = writeAll(fd, line);
    ::close(fd); // also releases the lock
    return ok ? WriteResult::Written : WriteResult::Abandoned;
}

} // namespace calllog
