// SPDX-License-Identifier: MIT
#include "programs.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include <cerrno>
#include <csignal>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace platform {
namespace {

// The state letter follows the command name in parentheses, which may itself hold spaces
// and parentheses, so it is read after the last ')'.
char processState(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray line = stat.readAll();
    const qsizetype close = line.lastIndexOf(')');
    if (close < 0 || close + 2 >= line.size())
        return 0;
    return line.at(close + 2);
}

// Field 4 of /proc/<pid>/stat, after the state letter.
qint64 parentOf(const QString& pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray line = stat.readAll();
    const qsizetype close = line.lastIndexOf(')');
    if (close < 0)
        return 0;
    const QList<QByteArray> fields = line.mid(close + 2).split(' ');
    return fields.size() > 1 ? fields.at(1).toLongLong() : 0;
}

} // namespace

qint64 StartProgram(const QString& path, const QStringList& args, bool minimized) {
    Q_UNUSED(minimized);
    if (path.isEmpty())
        return 0;
    qint64 pid = 0;
    if (!QProcess::startDetached(path, args, QString(), &pid))
        return 0;
    return pid > 0 ? pid : 0;
}

bool IsProcessAlive(qint64 pid) {
    if (pid <= 0 || pid > qint64(INT_MAX))
        return false;
    if (::kill(pid_t(pid), 0) != 0 && errno != EPERM)
        return false;
    // Detached programs are re-parented to init, which reaps them; in a container whose
    // first process does not reap, an ended program stays a zombie and must not count.
    const char state = processState(pid);
    return state != 'Z' && state != 'X';
}

QList<qint64> ProcessWithDescendants(qint64 pid) {
    QList<qint64> result;
    if (!IsProcessAlive(pid))
        return result;
    QMultiHash<qint64, qint64> children;
    const QStringList entries =
        QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        bool numeric = false;
        const qint64 child = entry.toLongLong(&numeric);
        if (numeric)
            children.insert(parentOf(entry), child);
    }
    result.append(pid);
    for (qsizetype i = 0; i < result.size(); ++i) {
        const QList<qint64> below = children.values(result.at(i));
        for (qint64 child : below)
            if (!result.contains(child))
                result.append(child);
    }
    return result;
}

void EndDescendantProcesses(int graceMs) {
    const auto below = [] {
        QList<qint64> pids = ProcessWithDescendants(qint64(::getpid()));
        if (!pids.isEmpty())
            pids.removeFirst();
        return pids;
    };
    QList<qint64> pids = below();
    for (const qint64 pid : std::as_const(pids))
        ::kill(pid_t(pid), SIGTERM);
    QElapsedTimer clock;
    clock.start();
    while (!(pids = below()).isEmpty()) {
        if (clock.elapsed() > graceMs) {
            for (const qint64 pid : std::as_const(pids))
                ::kill(pid_t(pid), SIGKILL);
        }
        // Reap our own children; grandchildren are reaped by their parents or by init.
        while (::waitpid(-1, nullptr, WNOHANG) > 0) {
        }
        ::usleep(20 * 1000);
        if (clock.elapsed() > graceMs + 5000)
            break;
    }
}

bool OpenWithShell(const QString& path) {
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    // Files on FAT or NTFS media all carry the execute bit; one that does not start as a
    // program is a document after all.
    if (info.isFile() && info.isExecutable() && StartProgram(info.absoluteFilePath()) != 0)
        return true;
    // A missing file is an error here already; only addresses (a scheme of two letters or
    // more) are left for the opener to resolve.
    if (!info.exists() && QUrl(path).scheme().size() < 2)
        return false;
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty())
        return false;
    return StartProgram(opener, {path}) != 0;
}

} // namespace platform
