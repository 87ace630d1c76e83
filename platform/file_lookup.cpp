// SPDX-License-Identifier: MIT
#include "file_lookup.h"

#include <QDir>
#include <QFileInfo>

namespace platform {

// Returns at once when the path is empty or already exists as written, so the directory listings
// below run only for a path that misses. For example, "/opt/Kiosk/skins" with "/opt/kiosk/Skins"
// on disk keeps "/", keeps "/opt" (exact), lists /opt to find "kiosk", then lists it to find
// "Skins".
QString resolvePathCase(const QString& path) {
    if (path.isEmpty() || QFileInfo::exists(path))
        return path;
    const QString clean = QDir::cleanPath(path);
    const bool absolute = clean.startsWith(u'/');
    const QStringList parts = clean.split(u'/', Qt::SkipEmptyParts);
    QString current = absolute ? QStringLiteral("/") : QString();
    for (const QString& part : parts) {
        const QString exact = current.isEmpty() ? part : QDir(current).filePath(part);
        if (QFileInfo::exists(exact)) {
            current = exact;
            continue;
        }
        // A relative path starts its search in the working folder.
        const QDir dir(current.isEmpty() ? QStringLiteral(".") : current);
        const QStringList entries =
            dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        QString found;
        for (const QString& entry : entries) {
            // When several entries differ only by case, the first one listed wins.
            if (entry.compare(part, Qt::CaseInsensitive) == 0) {
                found = entry;
                break;
            }
        }
        // One component that matches in no case makes the whole lookup fail, and the original text
        // comes back.
        if (found.isEmpty())
            return path;
        current = current.isEmpty() ? found : dir.filePath(found);
    }
    return current;
}

bool fileExistsAnyCase(const QString& path) {
    if (path.isEmpty())
        return false;
    // Folders give false here, as does any path whose case cannot be resolved.
    return QFileInfo(resolvePathCase(path)).isFile();
}

QString resolveInFolder(const QString& folder, const QString& path) {
    if (path.isEmpty() || QDir::isAbsolutePath(path))
        return path;
    // cleanPath removes "..": folder "/opt/kiosk" and path "../skins/a.ini" give
    // "/opt/skins/a.ini".
    return QDir::cleanPath(QDir(folder).absoluteFilePath(path));
}

} // namespace platform
