// SPDX-License-Identifier: MIT
#include "chk_prt_status.h"

#include "printing/job_status.h"

#include <utility>

JobMonitor::JobMonitor(platform::PrintQueue& queue,
                       std::function<void(const QString&)> writeAccessLog)
    : m_queue(queue), m_writeAccessLog(std::move(writeAccessLog)) {}

// The name is copied into a 64-character buffer and ends at the first NUL from the second
// character on. An empty name leaves the buffer starting with NUL and no other NUL, so the
// whole buffer is the text: a queued job never yields an empty document.
QString JobMonitor::DocumentText(const QString& jobName) {
    QString buffer = jobName.left(NameLength);
    if (buffer.size() < NameLength) {
        buffer += QChar(u'\0');
        buffer += QString(NameLength - buffer.size(), u' ');
    }
    const qsizetype end = buffer.indexOf(QChar(u'\0'), 1);
    return end >= 1 ? buffer.left(end) : buffer;
}

bool JobMonitor::CheckPrinterJobs(QString& statusText, QString& document) {
    bool result = true;
    statusText.clear();
    document.clear();

    const platform::SpoolSnapshot queue = m_queue.read(MaxJobs);
    using Outcome = platform::SpoolSnapshot::Outcome;
    if (queue.outcome == Outcome::NoDefaultPrinter) {
        document = QStringLiteral(" ");
        return result;
    }
    // A spooler that cannot be read has no jobs to report.
    if (queue.outcome != Outcome::Read)
        return result;

    const bool connecting = queue.printerReasons.contains(QStringLiteral("connecting-to-device"));
    if (!connecting)
        m_connecting.invalidate();
    else if (!m_connecting.isValid())
        m_connecting.start();
    const bool tooLong =
        connecting && m_connecting.elapsed() >= job_status::ConnectingTooLongSeconds * 1000;

    for (const platform::SpoolJob& job : queue.jobs) {
        document = DocumentText(job.name);
        const std::uint32_t bits = job_status::BitsOf(job, queue, tooLong);
        statusText = job_status::Words(bits);
        if (bits & job_status::ErrorBits)
            result = false;
    }
    if (!statusText.isEmpty())
        statusText.chop(1);
    if (!result && m_writeAccessLog)
        m_writeAccessLog(QStringLiteral("印刷エラー        MSG= ") + statusText);
    return result;
}
