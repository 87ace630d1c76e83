// SPDX-License-Identifier: MIT
#pragma once
// What the CPU benchmarks share: the CPU seconds of a process and its descendants from /proc,
// and a copy of the program folder to run the real kiosk from.
#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QString>

#include <map>
#include <unistd.h>

namespace bench {

struct ProcTimes {
    double self = 0; // seconds of CPU, the process itself
    double all = 0;  // with its descendants (the engine's processes)
};

// utime + stime of every process, keyed by pid, with the parent of each.
struct ProcEntry {
    qint64 parent = 0;
    double cpu = 0;
};

inline std::map<qint64, ProcEntry> ReadProcesses() {
    std::map<qint64, ProcEntry> out;
    const double hz = double(sysconf(_SC_CLK_TCK));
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
        if (fields.size() < 13)
            continue;
        // After ")": state(0) ppid(1) ... utime(11) stime(12).
        out[pid] = {fields[1].toLongLong(), (fields[11].toDouble() + fields[12].toDouble()) / hz};
    }
    return out;
}

inline ProcTimes TimesOf(qint64 root) {
    const std::map<qint64, ProcEntry> procs = ReadProcesses();
    ProcTimes t;
    for (const auto& [pid, entry] : procs) {
        qint64 p = pid;
        for (int depth = 0; depth < 20 && p > 1; ++depth) {
            if (p == root) {
                t.all += entry.cpu;
                if (pid == root)
                    t.self += entry.cpu;
                break;
            }
            const auto it = procs.find(p);
            if (it == procs.end())
                break;
            p = it->second.parent;
        }
    }
    return t;
}

inline bool CopyFolder(const QString& from, const QString& to) {
    QDirIterator it(from, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString target = QDir(to).filePath(QDir(from).relativeFilePath(source));
        QDir().mkpath(QFileInfo(target).path());
        if (!QFile::copy(source, target))
            return false;
    }
    return true;
}

} // namespace bench
