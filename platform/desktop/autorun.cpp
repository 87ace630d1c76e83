// SPDX-License-Identifier: MIT
#include "autorun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace platform {
namespace {

// The entry's file name and its Name= value both come from this, so AutorunEntryPath, QueryAutorun
// and RemoveAutorun only find entries written under the same name.
const QString kEntryName = QStringLiteral("PellaroWeb");

// An argument is quoted when it is empty or holds any character of the reserved set. An empty
// argument left bare would vanish when the line is split on spaces. For example, /opt/kiosk/ATRX
// stays bare, while /opt/my kiosk gets quotes for its space.
bool needsQuotes(const QString& argument) {
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    if (argument.isEmpty())
        return true;
    for (const QChar c : argument)
        if (reserved.contains(c))
            return true;
    return false;
}

// The general string escapes of desktop entry values, applied before the Exec quoting.
QString escapeString(const QString& text) {
    QString out;
    // Only the backslash and three control characters are escaped. Spaces stay literal because the
    // Exec quoting has already protected them.
    for (const QChar c : text) {
        if (c == u'\\')
            out += QStringLiteral("\\\\");
        else if (c == u'\n')
            out += QStringLiteral("\\n");
        else if (c == u'\t')
            out += QStringLiteral("\\t");
        else if (c == u'\r')
            out += QStringLiteral("\\r");
        else
            out += c;
    }
    return out;
}

// Reverses escapeString and also reads \s as a space. A backslash that ends the text is kept as it
// is.
QString unescapeString(const QString& text) {
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != u'\\' || i + 1 == text.size()) {
            out += c;
            continue;
        }
        const QChar next = text.at(++i);
        if (next == u's')
            out += u' ';
        else if (next == u'n')
            out += u'\n';
        else if (next == u't')
            out += u'\t';
        else if (next == u'r')
            out += u'\r';
        else if (next == u'\\')
            out += u'\\';
        else {
            // Not a string escape: leave it for the quoting rules (writers often put \" here).
            out += c;
            out += next;
        }
    }
    return out;
}

} // namespace

QString AutorunEntryPath() {
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    // XDG base directories must be absolute; a relative value is ignored.
    if (config.isEmpty() || QDir::isRelativePath(config))
        config = QDir::homePath() + QStringLiteral("/.config");
    // For example, XDG_CONFIG_HOME=/tmp/c gives /tmp/c/autostart/PellaroWeb.desktop.
    return config + QStringLiteral("/autostart/") + kEntryName + QStringLiteral(".desktop");
}

QString EncodeExecValue(const QStringList& arguments) {
    QStringList quoted;
    for (const QString& argument : arguments) {
        QString a;
        if (needsQuotes(argument)) {
            a += u'"';
            for (const QChar c : argument) {
                // Inside quotes these four characters take a backslash. For example, /a"b becomes
                // "/a\"b".
                if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
                    a += u'\\';
                a += c;
            }
            a += u'"';
        } else {
            a = argument;
        }
        // A lone % would start a field code that the session replaces.
        a.replace(u'%', QStringLiteral("%%"));
        quoted << a;
    }
    // Quoting comes first and the general escapes last, so a backslash in an argument ends up as
    // four. DecodeExecValue undoes the steps in reverse order.
    return escapeString(quoted.join(u' '));
}

QStringList DecodeExecValue(const QString& value) {
    const QString line = unescapeString(value);
    QStringList arguments;
    QString current;
    // inArgument is kept apart from current being empty, so that a quoted "" still yields an empty
    // argument.
    bool inArgument = false;
    bool inQuotes = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (inQuotes) {
            // In quotes a backslash escapes only the same four characters that EncodeExecValue
            // escapes; any other backslash is kept literally. Outside quotes a backslash is always
            // literal.
            if (c == u'\\' && i + 1 < line.size()) {
                const QChar next = line.at(i + 1);
                if (next == u'"' || next == u'`' || next == u'$' || next == u'\\') {
                    current += next;
                    ++i;
                    continue;
                }
            }
            if (c == u'"')
                inQuotes = false;
            else
                current += c;
        } else if (c == u'"') {
            inQuotes = true;
            inArgument = true;
        } else if (c == u' ' || c == u'\t' || c == u'\n') {
            // Runs of spaces, tabs or newlines give no empty arguments.
            if (inArgument)
                arguments << current;
            current.clear();
            inArgument = false;
        } else {
            current += c;
            inArgument = true;
        }
    }
    if (inArgument)
        arguments << current;
    // %% is collapsed only after splitting, and a lone % stays as it is.
    for (QString& argument : arguments)
        argument.replace(QStringLiteral("%%"), QStringLiteral("%"));
    return arguments;
}

bool RegisterAutorun(const QString& programFolder) {
    if (programFolder.isEmpty())
        return false;
    // The folder may end with a slash or not: /srv/x/ and /srv/x both give /srv/x/ATRX. An empty
    // folder fails before anything on disk is touched.
    const QString program =
        programFolder +
        (programFolder.endsWith(u'/') ? QStringLiteral("ATRX") : QStringLiteral("/ATRX"));
    const QString path = AutorunEntryPath();
    // Fails when a file stands where the autostart folder should be.
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    // QSaveFile writes to a temporary file that commit() renames over the entry. An existing entry
    // is therefore replaced whole, and a failed write leaves the old one in place.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QString text = QStringLiteral("[Desktop Entry]\n"
                                        "Type=Application\n"
                                        "Name=") +
                         kEntryName + QStringLiteral("\nExec=") + EncodeExecValue({program}) +
                         QStringLiteral("\nTerminal=false\n"
                                        "X-GNOME-Autostart-enabled=true\n");
    file.write(text.toUtf8());
    return file.commit();
}

bool RemoveAutorun() {
    const QString path = AutorunEntryPath();
    // A missing entry counts as success.
    return !QFile::exists(path) || QFile::remove(path);
}

QString QueryAutorun() {
    QFile file(AutorunEntryPath());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    bool inMainGroup = false;
    QString exec;
    bool hidden = false;
    const QList<QByteArray> lines = file.readAll().split('\n');
    for (const QByteArray& raw : lines) {
        // trimmed() also drops the \r of CRLF line ends.
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.startsWith(u'[')) {
            // Group headers switch reading on only for [Desktop Entry], so an Exec in an action
            // group is ignored.
            inMainGroup = line == QStringLiteral("[Desktop Entry]");
            continue;
        }
        if (!inMainGroup || line.startsWith(u'#'))
            continue;
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0)
            continue;
        // The whole key is compared, so Exec[ja] is not Exec. When Exec appears twice, the last
        // one wins.
        const QString key = line.left(eq).trimmed();
        const QString value = line.mid(eq + 1).trimmed();
        if (key == QStringLiteral("Exec"))
            exec = value;
        else if (key == QStringLiteral("Hidden"))
            hidden = value == QStringLiteral("true");
    }
    // A desktop hides an entry it was told not to start; it then starts nothing.
    if (hidden)
        return {};
    // Arguments are joined with single spaces, so the result is for display and cannot be split
    // back reliably: "/opt/k k/ATRX" --full gives /opt/k k/ATRX --full.
    return DecodeExecValue(exec).join(u' ').trimmed();
}

} // namespace platform
