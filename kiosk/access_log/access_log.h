// SPDX-License-Identifier: MIT
#pragma once
#include <QDateTime>
#include <QString>

// The daily log of what visitors opened and printed: one line per event, appended to
// "KL" + yymmdd + ".log" with the file opened and closed for every line.
namespace access_log {

// "2004/07/15,09:05:03," + text; the text is kept as it is, commas included.
QString Line(const QDateTime& when, const QString& text);

// The folder with a trailing "/": LogPath (trimmed) when it is set, else the program folder.
QString Folder(const QString& logPath, const QString& programFolder);

// "KL040715.log".
QString FileName(const QDate& date);

// Folder + file name for the day of `when`.
QString FilePath(const QString& logPath, const QString& programFolder, const QDateTime& when);

// Appends line + CR LF in code page 932; false when the file could not be opened or written.
bool AppendLine(const QString& path, const QString& line);

// What one call of the writer did.
struct Outcome {
    bool duplicate = false; // the same line as the last one: nothing done at all
    bool playSound = false; // the page sound is due
    bool attempted = false; // logging is on and the file was tried
    bool written = false;   // the line reached the file
    QString path;
};

// The writer with its duplicate check. The time has one-second resolution, so the check
// drops only the same text logged twice within one second.
class Writer {
public:
    struct Settings {
        bool logData = false;
        QString logPath;
        QString programFolder;
    };

    Outcome write(const Settings& settings, const QString& text, const QDateTime& when);
    const QString& lastLine() const { return m_lastLine; }
    void reset() { m_lastLine.clear(); }

private:
    QString m_lastLine;
};

} // namespace access_log
