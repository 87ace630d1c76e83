// SPDX-License-Identifier: MIT
#include "kiosk/settings/atomic_file.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace settings {
namespace {

int closeRetrying(int fd) {
    // After EINTR the descriptor is already released on Linux; retrying would close another.
    const int rc = ::close(fd);
    return rc == 0 || errno == EINTR ? 0 : errno;
}

mode_t currentUmask() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

} // namespace

AtomicFile::AtomicFile(const QString& target) : m_target(target) {
    const QFileInfo info(target);
    if (info.isSymLink()) {
        const QString resolved = info.canonicalFilePath();
        if (!resolved.isEmpty())
            m_target = resolved;
    }
}

AtomicFile::~AtomicFile() {
    discard();
}

void AtomicFile::discard() {
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_tempPath.isEmpty() && !m_committed)
        ::unlink(m_tempPath.constData());
    m_tempPath.clear();
}

int AtomicFile::open() {
    discard();
    m_written = false;
    if (m_target.isEmpty())
        return EINVAL;
    QByteArray pattern = QFile::encodeName(m_target) + ".XXXXXX";
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0)
        return errno;
    m_fd = fd;
    m_tempPath = pattern;
    // mkstemp makes the file private; the settings file keeps the mode it had, or gets the
    // one a newly created file would get.
    struct stat st {};
    const mode_t mode = ::stat(QFile::encodeName(m_target).constData(), &st) == 0
                            ? (st.st_mode & 07777)
                            : (0666 & ~currentUmask());
    ::fchmod(m_fd, mode);
    return 0;
}

int AtomicFile::write(const QByteArray& content) {
    m_content = content;
    if (m_fd < 0)
        return EBADF;
    if (::ftruncate(m_fd, 0) != 0 || ::lseek(m_fd, 0, SEEK_SET) != 0)
        return errno;
    const char* data = content.constData();
    qsizetype left = content.size();
    while (left > 0) {
        const ssize_t n = ::write(m_fd, data, static_cast<size_t>(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        data += n;
        left -= n;
    }
    m_written = true;
    return 0;
}

int AtomicFile::commit() {
    if (m_fd < 0 && m_written) {
        // A failed close took the temporary file with it: write it again before renaming.
        if (const int err = open())
            return err;
        if (const int err = write(m_content))
            return err;
    }
    if (m_fd < 0)
        return EBADF;
    if (::fsync(m_fd) != 0)
        return errno;
    const int fd = m_fd;
    m_fd = -1;
    if (const int err = closeRetrying(fd)) {
        // The descriptor is gone; the content may not be whole, so start over on retry.
        ::unlink(m_tempPath.constData());
        m_tempPath.clear();
        return err;
    }
    if (::rename(m_tempPath.constData(), QFile::encodeName(m_target).constData()) != 0) {
        const int err = errno;
        // Keep the written temporary file so a retry only needs the rename again.
        m_fd = ::open(m_tempPath.constData(), O_RDWR | O_CLOEXEC);
        if (m_fd < 0) {
            ::unlink(m_tempPath.constData());
            m_tempPath.clear();
        }
        return err;
    }
    m_committed = true;
    m_tempPath.clear();
    return 0;
}

} // namespace settings
