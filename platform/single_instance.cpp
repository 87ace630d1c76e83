// SPDX-License-Identifier: MIT
#include "single_instance.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace platform {

SingleInstance::SingleInstance(const QString& programName) {
    QString folder = qEnvironmentVariable("XDG_RUNTIME_DIR");
    // Falls back to the temporary folder when the runtime folder is unset or missing.
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::tempPath();
    const QByteArray path =
        QFile::encodeName(QDir(folder).filePath(programName + QStringLiteral(".lock")));
    // O_CLOEXEC stops started programs from inheriting the descriptor and, with it, the lock.
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    // Non-blocking: a lock held elsewhere fails at once, which leaves m_fd at -1.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return;
    }
    m_fd = fd;
}

SingleInstance::~SingleInstance() {
    if (m_fd >= 0)
        ::close(m_fd);
}

} // namespace platform
