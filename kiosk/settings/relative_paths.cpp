// SPDX-License-Identifier: MIT
#include "kiosk/settings/relative_paths.h"

#include "platform/file_lookup.h"

#include <QStringList>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace settings {

namespace {

enum class ValueKind { Other, Path, Page };

// Keys carry their trailing space, as ResolveRelativeLine cuts them through the first space;
// lookup is case-sensitive. The three ATRX keys are resolved too.
ValueKind kindOf(const QString& key) {
    static const QStringList paths{u"ButtonAction "_s, u"LogPath "_s,     u"LogoFile "_s,
                                   u"LogoAC "_s,       u"MainBtn "_s,     u"UrlBtn "_s,
                                   u"KbdBtn "_s,       u"AlphaNumBtn "_s, u"MarkBtn "_s,
                                   u"KanaBtn "_s,      u"TimeOutExec "_s, u"DeadEndPic "_s,
                                   u"DeadEndSnd "_s,   u"BtnClickSnd "_s, u"HPClickSnd "_s,
                                   u"ATRX_Wait "_s,    u"ATRX_Wait2 "_s,  u"ATRX_Wav "_s};
    static const QStringList pages{u"StartupURL "_s, u"HomeURL "_s, u"HelpURL "_s};
    if (paths.contains(key))
        return ValueKind::Path;
    if (pages.contains(key))
        return ValueKind::Page;
    return ValueKind::Other;
}

bool hasScheme(const QString& value) {
    // "x:" of two letters or more; a one-letter scheme would be a Windows drive.
    const qsizetype colon = value.indexOf(u':');
    if (colon < 2)
        return false;
    for (qsizetype i = 0; i < colon; ++i) {
        const QChar c = value.at(i);
        if (!(c.isLetterOrNumber() || c == u'+' || c == u'-' || c == u'.') || c.unicode() > 127)
            return false;
    }
    return value.at(0).isLetter();
}

// A leading '/' or a scheme keeps the value; otherwise it becomes a local file address only when
// that file exists.
QString resolvePage(const QString& value, const QString& folder) {
    if (value.startsWith(u'/') || hasScheme(value))
        return value;
    const QString path = platform::resolveInFolder(folder, value);
    if (!platform::fileExistsAnyCase(path))
        return value; // a host name such as "www.example.jp" stays an address
    // The path's letter case is resolved before it is turned into a file address.
    return QUrl::fromLocalFile(platform::resolvePathCase(path)).toString();
}

} // namespace

QString ResolveRelativeLine(const QString& line, const QString& folder) {
    const qsizetype space = line.indexOf(u' ');
    if (space < 0)
        return line;
    // The key keeps its trailing space, the form kindOf looks up.
    const QString key = line.left(space + 1);
    const ValueKind kind = kindOf(key);
    if (kind == ValueKind::Other)
        return line;
    const QString rest = line.mid(space + 1);
    // The text up to and including the first colon is kept as head and the value is what follows:
    // "ButtonAction 10:tools/run.sh" gives head "10:" and value "tools/run.sh"; with no colon the
    // head is empty.
    const qsizetype colon = rest.indexOf(u':');
    const QString head = colon < 0 ? QString() : rest.left(colon + 1);
    const QString value = (colon < 0 ? rest : rest.mid(colon + 1)).trimmed();
    if (value.isEmpty())
        return line;
    const QString resolved =
        kind == ValueKind::Path
            ? (hasScheme(value) ? value : platform::resolveInFolder(folder, value))
            : resolvePage(value, folder);
    // An unchanged value returns the line as it was read, spacing included.
    if (resolved == value)
        return line;
    // The line is rebuilt with one space between head and value, whatever spacing the file had.
    return key + head + u' ' + resolved;
}

} // namespace settings
