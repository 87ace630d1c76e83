// SPDX-License-Identifier: MIT
#include "kiosk/settings/settings_file.h"

#include "kiosk/settings/settings_line.h"
#include "platform/cp932.h"
#include "platform/file_lookup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

using namespace Qt::StringLiterals;

namespace settings {
namespace {

QString locatePointerFile(const QString& programFolder) {
    return platform::resolvePathCase(JoinPath(programFolder, PointerFileName()));
}

bool writePointerFile(const QString& filePath, const QString& line) {
    QSaveFile file(filePath);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(platform::toCp932(line) + QByteArrayLiteral("\r\n"));
    return file.commit();
}

// Splits a chunk read up to LF into lines: a CR ends a line too, as in files saved by
// editors that end lines with CR alone.
template <typename F> void forEachLine(const QByteArray& chunk, F&& f) {
    QByteArray body = chunk;
    if (body.endsWith('\n'))
        body.chop(1);
    if (body.endsWith('\r'))
        body.chop(1);
    qsizetype start = 0;
    for (;;) {
        const qsizetype cr = body.indexOf('\r', start);
        if (cr < 0) {
            f(body.sliced(start));
            return;
        }
        f(body.sliced(start, cr - start));
        start = cr + 1;
    }
}

} // namespace

QString PointerFileName() {
    return u"cfgPath.dat"_s;
}

QString ReadSettingsPath(const QString& programFolder) {
    const QString filePath = locatePointerFile(programFolder);
    QFile file(filePath);
    if (!QFileInfo(filePath).isFile() || !file.open(QIODevice::ReadOnly)) {
        // Only a missing file is re-created: an existing but unreadable one (a folder of that
        // name, no permission) is the operator's to repair, not ours to replace.
        if (!QFileInfo::exists(filePath))
            writePointerFile(JoinPath(programFolder, PointerFileName()),
                             JoinPath(programFolder, u"Default.cfg"_s));
        return QString();
    }
    // A path is far shorter than this; a stray large file is not read to its end.
    QByteArray line = file.readLine(64 * 1024);
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    const qsizetype cr = line.indexOf('\r');
    if (cr >= 0)
        line.truncate(cr);
    return platform::fromCp932(line);
}

bool WriteSettingsPath(const QString& programFolder, const QString& path) {
    return writePointerFile(locatePointerFile(programFolder), path);
}

bool ForEachSettingsLineOf(const QByteArray& bytes,
                           const std::function<bool(const QString&)>& line) {
    qsizetype start = 0;
    while (start < bytes.size()) {
        const qsizetype lf = bytes.indexOf('\n', start);
        const qsizetype end = lf < 0 ? bytes.size() : lf + 1;
        bool stopped = false;
        forEachLine(bytes.sliced(start, end - start), [&](const QByteArray& text) {
            if (!stopped)
                stopped = !line(platform::fromCp932(text));
        });
        if (stopped)
            return false;
        start = end;
    }
    return true;
}

bool ForEachSettingsLine(const QString& path, const std::function<bool(const QString&)>& line) {
    if (path.isEmpty())
        return false;
    const QString filePath = platform::resolvePathCase(path);
    // Only regular files: a device or a pipe named by mistake would never end.
    if (!QFileInfo(filePath).isFile())
        return false;
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    while (!file.atEnd()) {
        const QByteArray chunk = file.readLine(kMaxLineBytes);
        if (chunk.isEmpty() && file.error() != QFileDevice::NoError)
            return false;
        if (!chunk.endsWith('\n') && !file.atEnd())
            return false; // the line is longer than kMaxLineBytes
        if (!ForEachSettingsLineOf(chunk, line))
            return false;
    }
    return true;
}

bool ReadSettings(const QString& path, KioskSettings& s, const ReadHooks& hooks,
                  const DataFileContext& ctx, CheckReport* report) {
    if (report)
        *report = {};
    const bool whole = ForEachSettingsLine(path, [&](const QString& text) {
        if (hooks.pumpEvents)
            hooks.pumpEvents();
        const LineResult r = ApplySettingsLine(text, s);
        if (r.outcome == LineOutcome::ConversionError)
            return false;
        if (r.skinIndex >= 0 && hooks.skinPathRead)
            hooks.skinPathRead(r.skinIndex);
        return true;
    });
    if (!whole)
        return false;
    return CheckDataFiles(s, ctx, report);
}

} // namespace settings
