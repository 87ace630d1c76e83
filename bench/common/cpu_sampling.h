// SPDX-License-Identifier: MIT
#pragma once
// What the CPU benchmarks share: the CPU seconds of a process and its descendants.
#include "bench/common/process_tree.h"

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

} // namespace bench
