// SPDX-License-Identifier: MIT
#pragma once
#include <QString>

namespace platform {

// Holds a lock named after a program for as long as the object lives; the kernel drops
// it when the process dies, so a crashed run never blocks the next start.
class SingleInstance {
public:
    explicit SingleInstance(const QString& programName);
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // True when this process holds the lock (no other instance runs).
    bool isFirst() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

} // namespace platform
