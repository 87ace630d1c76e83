// SPDX-License-Identifier: MIT
#include "programs.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include <cerrno>
#include <csignal>
#include <sys/types.h>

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

bool OpenWithShell(const QString& path) {
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    if (info.isFile() && info.isExecutable())
        return StartProgram(info.absoluteFilePath()) != 0;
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
