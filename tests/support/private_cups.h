// SPDX-License-Identifier: MIT
#pragma once
#include "tests/support/wait.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <functional>

// A cupsd of the test program's own (tests/cups/private-cupsd): its default queue
// "lumikio-test" captures every job into outFolder() as job-<id>.out. The program's
// environment points CUPS_SERVER at it, so libcups, Qt's printing and the lp tools all use
// it; programs the test starts inherit that.
class PrivateCups {
public:
    PrivateCups() {
        if (!m_dir.isValid()) {
            m_error = QStringLiteral("no temporary folder");
            return;
        }
        QProcess start;
        start.start(QStringLiteral(LUMIKIO_PRIVATE_CUPSD), {QStringLiteral("start"), m_dir.path()});
        if (!start.waitForFinished(30000) || start.exitCode() != 0) {
            m_error = QString::fromLocal8Bit(start.readAllStandardError()).trimmed();
            if (m_error.isEmpty())
                m_error = QStringLiteral("private-cupsd did not finish");
            return;
        }
        m_socket = QString::fromLocal8Bit(start.readAllStandardOutput()).trimmed();
        qputenv("CUPS_SERVER", m_socket.toLocal8Bit());
    }
    ~PrivateCups() {
        if (!m_socket.isEmpty())
            QProcess::execute(QStringLiteral(LUMIKIO_PRIVATE_CUPSD),
                              {QStringLiteral("stop"), m_dir.path()});
    }
    PrivateCups(const PrivateCups&) = delete;
    PrivateCups& operator=(const PrivateCups&) = delete;

    bool ok() const { return !m_socket.isEmpty(); }
    // Why the server could not be started, for the skip message.
    const QString& error() const { return m_error; }
    const QString& socket() const { return m_socket; }
    QString folder() const { return m_dir.path(); }
    QString outFolder() const { return m_dir.filePath(QStringLiteral("out")); }

    // What the printer does with the next jobs: "" prints, "media-empty", "hold", "fail".
    void setMode(const QByteArray& mode) {
        QFile::remove(outFolder() + QStringLiteral("/release"));
        QFile f(outFolder() + QStringLiteral("/mode"));
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(mode);
    }
    // Lets a job that waits in "media-empty" or "hold" go on.
    void release() {
        QFile f(outFolder() + QStringLiteral("/release"));
        f.open(QIODevice::WriteOnly);
    }

    // Submits text as a job named title; held jobs stay in the queue until released.
    // Returns the job id, or 0.
    int submit(const QByteArray& text, const QString& title, bool held = false) {
        return submitAs({}, text, title, held);
    }
    int submitAs(const QByteArray& user, const QByteArray& text, const QString& title,
                 bool held = false) {
        QStringList args{QStringLiteral("-d"), QStringLiteral("lumikio-test")};
        if (!user.isEmpty())
            args << QStringLiteral("-U") << QString::fromLocal8Bit(user);
        if (!title.isNull())
            args << QStringLiteral("-t") << title;
        if (held)
            args << QStringLiteral("-H") << QStringLiteral("hold");
        QProcess lp;
        lp.start(QStringLiteral("lp"), args);
        lp.waitForStarted(5000);
        lp.write(text);
        lp.closeWriteChannel();
        lp.waitForFinished(10000);
        const QString out = QString::fromLocal8Bit(lp.readAllStandardOutput());
        // "request id is lumikio-test-12 (1 file(s))"
        const qsizetype dash = out.indexOf(QStringLiteral("lumikio-test-"));
        if (dash < 0)
            return 0;
        return out.mid(dash + 13).section(u' ', 0, 0).toInt();
    }

    // Cancels every job and puts the printer back to printing at once.
    void reset() {
        setMode({});
        QProcess::execute(QStringLiteral("cancel"), {QStringLiteral("-a"), QStringLiteral("-x")});
        QProcess::execute(QStringLiteral("cupsenable"), {QStringLiteral("lumikio-test")});
        QProcess::execute(QStringLiteral("cupsaccept"), {QStringLiteral("lumikio-test")});
        waitFor([] { return queueLength() == 0; });
        QFile::remove(outFolder() + QStringLiteral("/release"));
        for (const QString& name : outputs())
            QFile::remove(outFolder() + u'/' + name);
    }

    // Jobs not yet completed on the default queue, as lpstat counts them.
    static int queueLength() {
        QProcess lpstat;
        lpstat.start(QStringLiteral("lpstat"), {QStringLiteral("-o")});
        lpstat.waitForFinished(10000);
        const QByteArray out = lpstat.readAllStandardOutput().trimmed();
        return out.isEmpty() ? 0 : int(out.count('\n') + 1);
    }

    // The captured output of a job, empty until the job has printed.
    QByteArray output(int jobId) const {
        QFile f(outFolder() + QStringLiteral("/job-%1.out").arg(jobId));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QStringList outputs() const {
        return QDir(outFolder()).entryList({QStringLiteral("job-*.out")}, QDir::Files, QDir::Name);
    }

    static bool waitFor(const std::function<bool()>& condition) {
        return test_support::WaitUntil(condition);
    }

private:
    QTemporaryDir m_dir;
    QString m_socket;
    QString m_error;
};
