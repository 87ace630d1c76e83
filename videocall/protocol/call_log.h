// SPDX-License-Identifier: MIT
#pragma once
#include <QDate>
#include <QDateTime>
#include <QString>

#include <functional>

// The monthly call log: one CSV line per outgoing call in TvLogFolder/"TVlog"yyyymm".csv",
// code page 932, CR LF, appended, fields never quoted.
namespace calllog {

struct CallRecord {
    QString localAddress;
    QString peerHost;
    QDateTime start; // invalid: not set
    QDateTime end;   // invalid: not set
};

// "yyyy/mm/dd hh:mm:ss", empty for an invalid time.
QString FormatTime(const QDateTime& t);

// The reason as logged: CR LF pairs, spaces and ideographic spaces removed. A lone CR or LF
// would break the file into a second line and a "," would shift the fields, so those are
// removed and replaced by an ideographic comma.
QString CleanReason(const QString& reason);

// The line without its CR LF: local, peer, start, end, seconds ("0" without an end), reason.
QString CallLogLine(const CallRecord& record, const QString& reason);

// The folder without one trailing separator ("/" here; "\" too, as settings written elsewhere
// may hold it).
QString TrimFolder(const QString& folder);

// TrimFolder(folder) + "/TVlog" + yyyymm + ".csv"; an empty folder means the root folder.
QString CallLogPath(const QString& folder, const QDate& today);

enum class WriteResult { Written, Abandoned, GaveUp };

struct RetryPolicy {
    int stepMs = 100;    // pause between two tries
    int boundMs = 10000; // a lock held longer than this gives the line up
};

// Appends the line. The folder loses a trailing separator (the change stays in `folder`).
// A file locked by another process (flock) or refused with a permission error is tried again
// after `wait(stepMs)`, which lets events run, until the bound: the line is then given up and
// nothing else is lost. Any other failure (missing folder, disk full) abandons the line.
WriteResult WriteCallLog(QString& folder, const CallRecord& record, const QString& reason,
                         const QDateTime& now, const std::function<void(int ms)>& wait,
                         RetryPolicy policy = {});

} // namespace calllog
