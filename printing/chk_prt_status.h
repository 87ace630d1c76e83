// SPDX-License-Identifier: MIT
#pragma once
#include "platform/print/print_queue.h"

#include <QElapsedTimer>
#include <QString>
#include <functional>

// The job monitor: reads the default printer's queue and says whether the printer is fine,
// what the last job's status words are, and whether a job is still there.
class JobMonitor {
public:
    // queue: the spooler; writeAccessLog: gets the error line when the result is false.
    JobMonitor(platform::PrintQueue& queue, std::function<void(const QString&)> writeAccessLog);

    // Sets statusText to the last job's words joined by "_" and document to its name (cut
    // to 64 characters; never empty while a job is queued; a single space when there is no
    // default printer). Returns false when any queued job reports an error.
    bool CheckPrinterJobs(QString& statusText, QString& document);

    static constexpr int MaxJobs = 99;
    static constexpr int NameLength = 64;
    // The document text of a job with this name.
    static QString DocumentText(const QString& jobName);

private:
    platform::PrintQueue& m_queue;
    std::function<void(const QString&)> m_writeAccessLog;
    QElapsedTimer m_connecting; // since when the printer has been connecting, if it is
};
