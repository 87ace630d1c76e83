// SPDX-License-Identifier: MIT
#pragma once
#include <QByteArray>
#include <QString>

// Replaces a file as a whole or not at all: the new content goes to a temporary file in the
// same folder, which is renamed over the target only once it is completely on disk. A save
// that fails half-way (full disk, removed stick, killed process) leaves the previous file
// as it was, where writing in place would leave a truncated settings file that stops the
// kiosk at its next start.
//
// Each step returns 0 or the errno of its failure and may be run again after a failure, so
// that a caller can offer to retry the step that failed.
namespace settings {

class AtomicFile {
public:
    explicit AtomicFile(const QString& target);
    ~AtomicFile(); // removes the temporary file unless commit() succeeded
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // The file that is replaced: symbolic links are followed, so the link stays a link.
    const QString& target() const { return m_target; }

    int open();                           // creates the temporary file
    int write(const QByteArray& content); // writes the whole content from the start
    int commit();                         // flushes to disk, closes and renames into place

private:
    void discard();

    QString m_target;
    QByteArray m_tempPath;
    QByteArray m_content; // kept to write the file again when a failed close lost it
    int m_fd = -1;
    bool m_written = false;
    bool m_committed = false;
};

} // namespace settings
