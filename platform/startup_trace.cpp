// SPDX-License-Identifier: MIT
#include "platform/startup_trace.h"

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QList>

#include <cstdio>
#include <ctime>
#include <unistd.h>

namespace platform::startup_trace {
namespace {

bool enabled() {
    static const bool on = !qEnvironmentVariableIsEmpty("LUMIKIO_STARTUP_TRACE");
    return on;
}

// Milliseconds since boot at which this process started, from /proc/self/stat.
double processStartMs() {
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray line = stat.readAll();
    // After the command name in parentheses: state is field 0, starttime field 19.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    return fields.value(19).toDouble() * 1000.0 / double(sysconf(_SC_CLK_TCK));
}

double sinceBootMs() {
    timespec ts{};
    clock_gettime(CLOCK_BOOTTIME, &ts);
    return double(ts.tv_sec) * 1000.0 + double(ts.tv_nsec) / 1e6;
}

} // namespace

void Mark(const char* milestone) {
    if (!enabled())
        return;
    static const double started = processStartMs();
    std::fprintf(stderr, "startup-trace %.1f %lld %s\n", sinceBootMs() - started,
                 static_cast<long long>(QDateTime::currentMSecsSinceEpoch()), milestone);
    std::fflush(stderr);
}

} // namespace platform::startup_trace
