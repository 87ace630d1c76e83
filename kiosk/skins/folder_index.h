// SPDX-License-Identifier: MIT
#pragma once
#include <QHash>
#include <QSet>
#include <QString>

namespace skins {

// The file names of one skin folder, read with a single directory listing, so that hundreds
// of case-insensitive lookups cost one readdir instead of one per file.
class FolderIndex {
public:
    FolderIndex() = default;
    // An empty `folder` gives an empty index (never the current directory).
    explicit FolderIndex(const QString& folder);

    // The full path of the regular file whose name equals `name` ignoring letter case (an
    // exact spelling wins), or an empty string when there is none.
    QString find(const QString& name) const;

    bool isEmpty() const { return m_exact.isEmpty(); }

private:
    QString m_folder;
    QSet<QString> m_exact;
    QHash<QString, QString> m_folded; // lower-case name -> name on disk
};

} // namespace skins
