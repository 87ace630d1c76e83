// SPDX-License-Identifier: MIT
#include "kiosk/settings/settings_writer.h"

#include "kiosk/settings/atomic_file.h"
#include "kiosk/settings/file_errors.h"
#include "kiosk/settings/settings_file.h"
#include "platform/cp932.h"
#include "platform/file_lookup.h"

#include <QFileInfo>

#include <cmath>

using namespace Qt::StringLiterals;

namespace settings {
namespace {

QString trueFalse(bool value) {
    return value ? u"True"_s : u"False"_s;
}

QString line(const QString& key, const QString& value) {
    return key + u": "_s + value;
}

const QString kSkinKeys[8] = {u"LogoFile "_s, u"LogoAC "_s,      u"MainBtn "_s, u"UrlBtn "_s,
                              u"KbdBtn "_s,   u"AlphaNumBtn "_s, u"MarkBtn "_s, u"KanaBtn "_s};

QString menuPositionText(int position) {
    switch (position) {
    case 0:
        return u"Right"_s;
    case 1:
        return u"Left"_s;
    case 2:
        return u"None"_s;
    default:
        return QString();
    }
}

// Runs one file statement, offering the file-error dialog on each failure. True when the
// statement succeeded. Continuing past a failed statement cannot give a whole file, and a
// partial one is never put in place, so that answer ends the save like the others.
template <typename Statement> bool runStatement(SettingsWriterUi& ui, Statement&& statement) {
    for (;;) {
        const int err = statement();
        if (err == 0)
            return true;
        if (ui.fileErrorDialog(FileErrorNumberFromErrno(err)) != kRetryStatement)
            return false;
    }
}

} // namespace

QString NumericValueText(const QString& text) {
    qsizetype i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    const qsizetype start = i;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    const qsizetype digitsStart = i;
    while (i < text.size() && text[i] >= u'0' && text[i] <= u'9')
        ++i;
    qsizetype end = i;
    if (i < text.size() && text[i] == u'.') {
        ++i;
        while (i < text.size() && text[i] >= u'0' && text[i] <= u'9')
            ++i;
        if (i - digitsStart > 1)
            end = i;
    }
    if (end == digitsStart)
        return u"0"_s;
    bool ok = false;
    const double value = text.mid(start, end - start).toDouble(&ok);
    if (!ok)
        return u"0"_s;
    if (value == std::trunc(value) && std::fabs(value) < 1e15)
        return QString::number(static_cast<qint64>(value));
    return QString::number(value, 'g', 15);
}

QStringList SettingsFileLines(const SettingsFileValues& v, const KioskSettings& current) {
    QStringList lines;
    lines.reserve(54);
    for (int n = 1; n <= 14; ++n)
        lines << line(u"Button "_s + QString::number(n), trueFalse(v.Button[n - 1]));
    for (int n = 10; n <= 14; ++n)
        lines << line(u"ButtonAction "_s + QString::number(n), v.ButtonAction[n - 10]);
    lines << line(u"ButtonSize "_s, QString::number(v.ButtonSize))
          << line(u"FontSize "_s, QString::number(v.FontSize))
          << line(u"StartupURL "_s, v.StartupURL) << line(u"HomeURL "_s, v.HomeURL)
          << line(u"HelpURL "_s, v.HelpURL) << line(u"LogData "_s, trueFalse(v.LogData))
          << line(u"LogPath "_s, v.LogPath)
          << line(u"MenuPosition "_s, menuPositionText(v.MenuPosition))
          << line(u"DeadEndPic "_s, v.DeadEndPic) << line(u"DeadEndSnd "_s, v.DeadEndSnd)
          << line(u"MouseCursor "_s, trueFalse(v.MouseCursor))
          << line(u"DisContents "_s, v.DisContents) << line(u"BtnClickSnd "_s, v.BtnClickSnd)
          << line(u"HPClickSnd "_s, v.HPClickSnd)
          << line(u"rBtnClick "_s, trueFalse(v.rBtnClick))
          // The print mode's true value has always been written in capitals; readers
          // compare without case, but the file is kept byte for byte as it was.
          << line(u"PrintFrame "_s, v.PrintFrame ? u"TRUE"_s : u"False"_s)
          << line(u"BackColor "_s, v.BackColor) << line(u"BorderColor "_s, v.BorderColor)
          << line(u"LogoView "_s, trueFalse(v.LogoView));
    for (int i = 0; i < 8; ++i)
        lines << line(kSkinKeys[i], v.SkinPaths[static_cast<std::size_t>(i)]);
    lines << line(u"LimitSec "_s, NumericValueText(v.LimitSec))
          << line(u"TimeOut "_s, QString::number(v.TimeOut))
          << line(u"TimeOutExec "_s, v.TimeOutExec) << line(u"ATRX_Wait "_s, v.ATRX_Wait)
          << line(u"ATRX_Wait2 "_s, v.ATRX_Wait2) << line(u"ATRX_Wav "_s, v.ATRX_Wav)
          << line(u"PDF_PrintTimeOut "_s, QString::number(current.PDF_PrintTimeOut))
          << line(u"Html_PrintTimeOut "_s, QString::number(current.Html_PrintTimeOut));
    return lines;
}

QByteArray SettingsFileBytes(const SettingsFileValues& v, const KioskSettings& current) {
    QByteArray bytes;
    for (const QString& l : SettingsFileLines(v, current))
        bytes += platform::toCp932(l) + QByteArrayLiteral("\r\n");
    return bytes;
}

QString UnwritableValueKey(const SettingsFileValues& v, const KioskSettings& current) {
    for (const QString& l : SettingsFileLines(v, current)) {
        const bool lineBreak = l.contains(u'\r') || l.contains(u'\n');
        if (lineBreak || platform::fromCp932(platform::toCp932(l)) != l)
            return l.left(l.indexOf(u": "_s));
    }
    return QString();
}

bool WriteSettings(const QString& programFolder, const QString& path, const SettingsFileValues& v,
                   const KioskSettings& current, SettingsWriterUi& ui, const PostSaveSteps& post) {
    const QString badKey = UnwritableValueKey(v, current);
    if (!badKey.isEmpty()) {
        ui.valueNotWritable(badKey);
        return false;
    }

    // The file the readers would find, whatever the letter case of its name: replacing it
    // must not leave a second file beside it that differs only in case.
    const QString target = platform::resolvePathCase(path);
    if (QFileInfo::exists(target) && !ui.confirmOverwrite(path))
        return false;

    const QByteArray content = SettingsFileBytes(v, current);
    AtomicFile file(target);
    if (!runStatement(ui, [&] { return file.open(); }) ||
        !runStatement(ui, [&] { return file.write(content); }) ||
        !runStatement(ui, [&] { return file.commit(); }))
        return false;

    // Only a file that was saved whole becomes the active one; pointing at a file whose save
    // failed would stop the next start.
    WriteSettingsPath(programFolder, path);

    if (v.AutoRun) {
        const bool exists = post.autorunExists && post.autorunExists();
        if (!exists && post.registerAutorun)
            post.registerAutorun();
    } else if (post.removeAutorun) {
        post.removeAutorun();
    }

    if (post.saveTelopSoundPath)
        post.saveTelopSoundPath(v.TelopSoundPath);
    if (post.saveTerminalParameters)
        post.saveTerminalParameters(v.CallLogFolder, v.CallTimeLimit);
    return true;
}

} // namespace settings
