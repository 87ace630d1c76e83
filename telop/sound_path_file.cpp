// SPDX-License-Identifier: MIT
#include "sound_path_file.h"

#include "platform/cp932.h"
#include "platform/file_lookup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace telop {
namespace {

const QString kFileName = QStringLiteral("WaveFilePath.txt");

// The existing file whatever the letter case of its name, else the canonical name: writing
// must replace the one file readers find, not add a second one that differs only in case.
QString locate(const QString& programFolder) {
    return platform::resolvePathCase(QDir(programFolder).filePath(kFileName));
}

bool writeLine(const QString& filePath, const QString& line) {
    QSaveFile file(filePath);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(platform::toCp932(line) + QByteArrayLiteral("\r\n"));
    return file.commit();
}

} // namespace

QString DefaultSoundPath(const QString& programFolder) {
    return QDir(programFolder).filePath(QStringLiteral("Telop.wav"));
}

QString ReadSoundPath(const QString& programFolder, const QString& current) {
    const QString filePath = locate(programFolder);
    const QFileInfo info(filePath);
    if (!info.exists()) {
        const QString fallback = DefaultSoundPath(programFolder);
        writeLine(QDir(programFolder).filePath(kFileName), fallback);
        return fallback;
    }
    QFile file(filePath);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly))
        return current;
    // The path is one line; no need to read a stray large file to find its end.
    const QByteArray head = file.read(64 * 1024);
    if (head.isEmpty())
        return current;
    qsizetype end = 0;
    while (end < head.size() && head[end] != '\r' && head[end] != '\n')
        ++end;
    // The shipped file names the chime relative to the program folder.
    return platform::resolveInFolder(programFolder, platform::fromCp932(head.left(end)));
}

bool WriteSoundPath(const QString& programFolder, const QString& path) {
    if (path.contains(u'\r') || path.contains(u'\n'))
        return false;
    const QByteArray encoded = platform::toCp932(path);
    if (platform::fromCp932(encoded) != path)
        return false;
    return writeLine(locate(programFolder), path);
}

} // namespace telop
