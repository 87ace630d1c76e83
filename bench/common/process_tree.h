// SPDX-License-Identifier: MIT
#pragma once
// Processes of a program under measurement, read from /proc: the program and every process
// below it (the engine's helpers), plus processes found by their executable (a program the
// kiosk starts detached, such as Telop).
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QSet>

#include <csignal>
#include <map>
#include <unistd.h>

namespace bench {

struct ProcInfo {
    qint64 parent = 0;
    double cpu = 0; // seconds, user + system
    long rssKiB = 0;
};

inline std::map<qint64, ProcInfo> readProcesses() {
    std::map<qint64, ProcInfo> out;
    const double hz = double(sysconf(_SC_CLK_TCK));
    const long pageKiB = sysconf(_SC_PAGESIZE) / 1024;
    for (const QString& name : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool ok = false;
        const qint64 pid = name.toLongLong(&ok);
        if (!ok)
            continue;
        QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = f.readAll();
        // The command name may hold spaces; the fields after it are fixed.
        const int close = line.lastIndexOf(')');
        if (close < 0)
            continue;
        const QList<QByteArray> fields = line.mid(close + 2).split(' ');
        if (fields.size() < 22)
            continue;
        // After ")": state(0) ppid(1) ... utime(11) stime(12) ... rss(21, pages).
        out[pid] = {fields[1].toLongLong(), (fields[11].toDouble() + fields[12].toDouble()) / hz,
                    fields[21].toLong() * pageKiB};
    }
    return out;
}

// root and all its descendants.
inline QSet<qint64> treeOf(qint64 root, const std::map<qint64, ProcInfo>& procs) {
    QSet<qint64> tree;
    if (procs.count(root))
        tree.insert(root);
    bool grew = true;
    while (grew) {
        grew = false;
        for (const auto& [pid, info] : procs)
            if (!tree.contains(pid) && tree.contains(info.parent)) {
                tree.insert(pid);
                grew = true;
            }
    }
    return tree;
}

// Processes whose executable is `path` (and their descendants).
inline QSet<qint64> processesOf(const QString& path, const std::map<qint64, ProcInfo>& procs) {
    QSet<qint64> found;
    const QString wanted = QFileInfo(path).canonicalFilePath();
    for (const auto& [pid, info] : procs)
        if (!wanted.isEmpty() &&
            QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).canonicalFilePath() == wanted)
            found += treeOf(pid, procs);
    return found;
}

inline long rssKiB(const QSet<qint64>& pids, const std::map<qint64, ProcInfo>& procs) {
    long total = 0;
    for (qint64 pid : pids)
        if (auto it = procs.find(pid); it != procs.end())
            total += it->second.rssKiB;
    return total;
}

inline double cpuSeconds(const QSet<qint64>& pids, const std::map<qint64, ProcInfo>& procs) {
    double total = 0;
    for (qint64 pid : pids)
        if (auto it = procs.find(pid); it != procs.end())
            total += it->second.cpu;
    return total;
}

// CPU used by `pids` between two readings; a process that appeared in between counts whole.
inline double cpuBetween(const QSet<qint64>& pids, const std::map<qint64, ProcInfo>& before,
                         const std::map<qint64, ProcInfo>& after) {
    double total = 0;
    for (qint64 pid : pids) {
        const auto a = after.find(pid);
        if (a == after.end())
            continue;
        const auto b = before.find(pid);
        total += a->second.cpu - (b == before.end() ? 0.0 : b->second.cpu);
    }
    return total;
}

// Ends the processes this benchmark started (and what they started), by their ids.
inline void endProcesses(const QSet<qint64>& pids) {
    for (qint64 pid : pids)
        ::kill(pid_t(pid), SIGKILL);
}

} // namespace bench
