// SPDX-License-Identifier: MIT
#include "kiosk/access_log/access_log.h"

#include "platform/cp932.h"

#include <QFile>

using namespace Qt::StringLiterals;

namespace access_log {

namespace {
// Pads to two digits with a leading zero, so 7 gives "07"; rightJustified does not truncate, so a
// wider number such as 123 stays "123".
QString two(int n) {
    return QString::number(n).rightJustified(2, u'0');
}
} // namespace

// Builds the stamp from the fields one by one, so 2004-07-15 09:05:03 with "印刷開始" gives
// "2004/07/15,09:05:03,印刷開始"; an empty text still leaves the trailing comma.
QString Line(const QDateTime& when, const QString& text) {
    const QDate d = when.date();
    const QTime t = when.time();
    return QString::number(d.year()).rightJustified(4, u'0') + u'/' + two(d.month()) + u'/' +
           two(d.day()) + u',' + two(t.hour()) + u':' + two(t.minute()) + u':' + two(t.second()) +
           u',' + text;
}

QString Folder(const QString& logPath, const QString& programFolder) {
    // Only the log path is trimmed: a path of spaces counts as unset and falls back to the program
    // folder, which is used as given.
    QString folder = logPath.trimmed();
    if (folder.isEmpty())
        folder = programFolder;
    // The slash is added only when missing, so "/var/log/kiosk/" and "/var/log/kiosk" both give
    // "/var/log/kiosk/".
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}

QString FileName(const QDate& date) {
    // The year is taken modulo 100, so 2004 gives "04" and 2100 gives "00".
    return u"KL"_s + two(date.year() % 100) + two(date.month()) + two(date.day()) + u".log"_s;
}

QString FilePath(const QString& logPath, const QString& programFolder, const QDateTime& when) {
    return Folder(logPath, programFolder) + FileName(when.date());
}

// The whole line is converted before the file is opened. Success needs every byte written and no
// error left after close, which also covers a failed flush.
bool AppendLine(const QString& path, const QString& line) {
    const QByteArray bytes = platform::toCp932(line + u"\r\n"_s);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    const bool written = file.write(bytes) == bytes.size();
    file.close();
    return written && file.error() == QFileDevice::NoError;
}

Outcome Writer::write(const Settings& settings, const QString& text, const QDateTime& when) {
    Outcome outcome;
    // Line and file name come from the same reading of the clock, so a line stamped
    // 23:59:59 never lands in the next day's file.
    const QString line = Line(when, text);
    // The comparison is on the whole stamped line, so the same text one second later differs. A
    // duplicate returns with every flag false, the sound included.
    if (line == m_lastLine) {
        outcome.duplicate = true;
        return outcome;
    }
    outcome.playSound = true;
    // With logging off the last line is not stored, so repeated calls with logging off are never
    // duplicates.
    if (!settings.logData)
        return outcome;
    outcome.attempted = true;
    outcome.path = FilePath(settings.logPath, settings.programFolder, when);
    outcome.written = AppendLine(outcome.path, line);
    // Stored even when AppendLine failed, so a line that could not be written still counts for the
    // duplicate check.
    m_lastLine = line;
    return outcome;
}

} // namespace access_log
