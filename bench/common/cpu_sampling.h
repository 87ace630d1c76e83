// SPDX-License-Identifier: MIT
#pragma once
// What the CPU benchmarks share: the CPU seconds of a process and its descendants,
// and a copy of the program folder to run the real kiosk from.
#include "bench/common/process_tree.h"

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

inline ProcTimes TimesOf(qint64 root) {
    const std::map<qint64, ProcInfo> procs = readProcesses();
    const auto it = procs.find(root);
    return {it == procs.end() ? 0.0 : it->second.cpu, cpuSeconds(treeOf(root, procs), procs)};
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
