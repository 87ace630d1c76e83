// SPDX-License-Identifier: MIT
#include "videocall/terminal_parameters.h"

#include "platform/cp932.h"
#include "platform/file_lookup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cmath>
#include <limits>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

QString locate(const QString& programFolder) {
    return platform::resolvePathCase(programFolder + u'/' + TerminalParameterFileName());
}

// The line without its end; false at the end of the file.
bool readLine(QFile& file, QByteArray& line) {
    if (file.atEnd())
        return false;
    // Both values are short; a stray huge line is not read whole.
    line = file.readLine(64 * 1024);
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    return true;
}

// A decimal number as a line of a text file holds it: spaces around it, an optional sign,
// digits, an optional fraction rounded to the nearest integer; a "," ends the value.
std::optional<std::int16_t> parseIdleLimit(const QByteArray& line) {
    QByteArray text = line;
    const qsizetype comma = text.indexOf(',');
    if (comma >= 0)
        text.truncate(comma);
    text = text.trimmed();
    bool ok = false;
    const double value = text.toDouble(&ok);
    // toDouble also takes exponents and "inf"; only plain decimals are numbers here.
    for (const char c : text) {
        if (!(c == '+' || c == '-' || c == '.' || (c >= '0' && c <= '9')))
            return std::nullopt;
    }
    if (!ok || text.isEmpty())
        return std::nullopt;
    const double rounded = std::nearbyint(value);
    if (rounded < std::numeric_limits<std::int16_t>::min() ||
        rounded > std::numeric_limits<std::int16_t>::max())
        return std::nullopt;
    return static_cast<std::int16_t>(rounded);
}

} // namespace

QString TerminalParameterFileName() {
    return u"Parameter.txt"_s;
}

void ReadTerminalParameters(const QString& programFolder, TerminalParameters& p) {
    const QString filePath = locate(programFolder);
    QFile file(filePath);
    if (QFileInfo(filePath).isFile() && file.open(QIODevice::ReadOnly)) {
        QByteArray line;
        if (readLine(file, line)) {
            // The shipped file names the log folder relative to the program folder; an
            // absolute one is kept exactly as written.
            const QString folder = platform::fromCp932(line);
            p.TvLogFolder = folder.trimmed().startsWith(u'/')
                                ? folder
                                : platform::resolveInFolder(programFolder, folder);
        }
        if (readLine(file, line)) {
            if (const auto limit = parseIdleLimit(line))
                p.IdleLimit = *limit;
        }
    }
    if (p.IdleLimit < kIdleLimitMin || p.IdleLimit > kIdleLimitMax)
        p.IdleLimit = kIdleLimitMin;
}

bool WriteTerminalParameters(const QString& programFolder, const TerminalParameters& p) {
    if (p.TvLogFolder.contains(u'\r') || p.TvLogFolder.contains(u'\n'))
        return false;
    const QByteArray folder = platform::toCp932(p.TvLogFolder);
    if (platform::fromCp932(folder) != p.TvLogFolder)
        return false;
    QSaveFile file(locate(programFolder));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(folder + "\r\n" + QByteArray::number(p.IdleLimit) + "\r\n");
    return file.commit();
}
