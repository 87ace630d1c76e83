// SPDX-License-Identifier: MIT
#include "kiosk/skins/folder_index.h"

#include "platform/file_lookup.h"

#include <QDir>
#include <QDirIterator>

namespace skins {

FolderIndex::FolderIndex(const QString& folder) {
    if (folder.trimmed().isEmpty())
        return;
    m_folder = platform::resolvePathCase(folder);
    QDirIterator it(m_folder, QDir::Files | QDir::Hidden | QDir::System);
    while (it.hasNext()) {
        it.next();
        const QString name = it.fileName();
        m_exact.insert(name);
        // Several spellings of one name: keep the smallest, so the choice does not depend on
        // the order the file system lists them in.
        const QString key = name.toLower();
        const auto found = m_folded.constFind(key);
        if (found == m_folded.constEnd() || name < *found)
            m_folded.insert(key, name);
    }
}

QString FolderIndex::find(const QString& name) const {
    if (name.isEmpty() || m_exact.isEmpty())
        return QString();
    if (m_exact.contains(name))
        return QDir(m_folder).filePath(name);
    const auto found = m_folded.constFind(name.toLower());
    return found == m_folded.constEnd() ? QString() : QDir(m_folder).filePath(*found);
}

} // namespace skins
