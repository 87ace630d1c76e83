// SPDX-License-Identifier: MIT
#include "tools/distcfg/default_settings.h"

#include "common/bgr_colour.h"
#include "platform/cp932.h"
#include "tools/distcfg/sounds.h"
#include "tools/skingen/colours.h"
#include "tools/skingen/skin_layout.h"

#include <QDir>
#include <QSaveFile>
#include <QUrl>

namespace distcfg {

namespace {

// Gives the hex text of whatever bgr::FromRgb returns, upper-cased and left-padded with zeros to
// six digits; rightJustified never truncates, so a longer value stays whole.
QString colourText(unsigned rgb) {
    return QString::number(bgr::FromRgb(rgb), 16).toUpper().rightJustified(6, u'0');
}

// QSaveFile writes to a temporary file and replaces the file at path only on commit(), so a failed
// open, short write or commit leaves any earlier file untouched. The checks short-circuit, so
// commit is never reached after a short write. `error` is filled only when it is non-null.
bool writeFile(const QString& path, const QByteArray& bytes, QString* error) {
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
        return true;
    if (error)
        *error = path + QStringLiteral(": ") + file.errorString();
    return false;
}

} // namespace

// Builds the lines in a fixed key order, with every file reference resolved under programFolder;
// the key order is the order of the returned list.
QStringList defaultSettingsLines(const QString& programFolder) {
    const QDir dir(programFolder);
    // absoluteFilePath joins the relative part onto the folder, and a relative programFolder is
    // resolved against the current directory. cleanPath then removes "." and ".." parts and
    // doubled separators, so "/opt/kiosk/" with "log" gives "/opt/kiosk/log".
    const auto path = [&dir](const QString& relative) {
        return QDir::cleanPath(dir.absoluteFilePath(relative));
    };
    const auto page = [&](const QString& relative) {
        return QUrl::fromLocalFile(path(relative)).toString();
    };
    // The keys passed in carry their own trailing space, so "ButtonSize " with "100" gives
    // "ButtonSize : 100". An empty value still writes the key, as in "DeadEndPic : ".
    const auto line = [](const char* key, const QString& value) {
        return QString::fromLatin1(key) + QStringLiteral(": ") + value;
    };
    const QString yes = QStringLiteral("True"), no = QStringLiteral("False");
    namespace layout = skingen::layout;

    QStringList lines;
    // Buttons 1..8 (back .. print) on the panel; quit, programs and calls off.
    for (int n = 1; n <= 14; ++n)
        lines << QStringLiteral("Button %1: %2").arg(n).arg(n <= 8 ? yes : no);
    // Buttons 10..14 each get an action line with an empty value, such as "ButtonAction 10: ";
    // buttons 1..9 get none.
    for (int n = 10; n <= 14; ++n)
        lines << QStringLiteral("ButtonAction %1: ").arg(n);
    // Each << appends one key, so the order of this chain is the order of the keys in the file.
    lines << line("ButtonSize ", QStringLiteral("100")) << line("FontSize ", QStringLiteral("2"))
          << line("StartupURL ", page(QStringLiteral("html/sample.htm")))
          << line("HomeURL ", page(QStringLiteral("html/sample.htm")))
          << line("HelpURL ", page(QStringLiteral("html/help.htm"))) << line("LogData ", yes)
          << line("LogPath ", path(QStringLiteral("log")))
          << line("MenuPosition ", QStringLiteral("Right")) << line("DeadEndPic ", QString())
          << line("DeadEndSnd ", path(QStringLiteral("sound/deadend.wav")))
          << line("MouseCursor ", no) << line("DisContents ", QStringLiteral(".exe;.msi"))
          << line("BtnClickSnd ", path(QStringLiteral("sound/click.wav")))
          << line("HPClickSnd ", path(QStringLiteral("sound/page.wav"))) << line("rBtnClick ", yes)
          << line("PrintFrame ", no) << line("BackColor ", colourText(skingen::kPanelRgb))
          << line("BorderColor ", colourText(skingen::kBorderRgb)) << line("LogoView ", yes)
          << line("LogoFile ", path(layout::logoFile()))
          << line("LogoAC ", path(layout::loadingFolder()))
          << line("MainBtn ", path(layout::mainFolder()))
          << line("UrlBtn ", path(layout::urlFolder()))
          << line("KbdBtn ", path(layout::keyboardFolder()))
          << line("AlphaNumBtn ", path(layout::alphaNumFolder()))
          << line("MarkBtn ", path(layout::markFolder()))
          << line("KanaBtn ", path(layout::kanaFolder())) << line("LimitSec ", QStringLiteral("0"))
          << line("TimeOut ", QStringLiteral("0")) << line("TimeOutExec ", QString())
          << line("ATRX_Wait ", path(QStringLiteral("pic/atrx_wait.jpg")))
          << line("ATRX_Wait2 ", path(QStringLiteral("pic/atrx_touched.jpg")))
          << line("ATRX_Wav ", QString()) << line("PDF_PrintTimeOut ", QStringLiteral("60"))
          << line("Html_PrintTimeOut ", QStringLiteral("60"));
    return lines;
}

// Every line gets CR LF, the last one included, so {"a", "b"} becomes "a\r\nb\r\n" and an empty
// list gives empty text. The whole text is then converted once by platform::toCp932.
QByteArray settingsFileBytes(const QStringList& lines) {
    QString text;
    for (const QString& line : lines)
        text += line + QStringLiteral("\r\n");
    return platform::toCp932(text);
}

// Creates the log and sound subfolders first, then writes the files in table order. It stops at
// the first failure and leaves the files already written in place.
bool writeProgramFolderSettings(const QString& programFolder, QString* error) {
    const QDir dir(programFolder);
    const auto path = [&dir](const QString& relative) {
        return QDir::cleanPath(dir.absoluteFilePath(relative));
    };
    for (const QString& folder : {QStringLiteral("log"), QStringLiteral("sound")}) {
        if (!dir.mkpath(folder)) {
            if (error)
                *error = path(folder) + QStringLiteral(": cannot create");
            return false;
        }
    }
    // These two absolute paths serve both as write targets and as the single line of the pointer
    // files cfgPath.dat and WaveFilePath.txt.
    const QString cfg = path(QStringLiteral("Default.cfg"));
    const QString chime = path(QStringLiteral("Telop.wav"));
    // All contents, sounds included, are generated before the first write, so a write failure
    // never leaves a file half generated.
    const struct {
        QString file;
        QByteArray bytes;
    } files[] = {
        {cfg, settingsFileBytes(defaultSettingsLines(programFolder))},
        {path(QStringLiteral("cfgPath.dat")), settingsFileBytes({cfg})},
        // The telop sound file is part of the start-up check: without it (or with a sound
        // path file naming a missing one) the kiosk refuses to start.
        {chime, telopChimeWav()},
        {path(QStringLiteral("WaveFilePath.txt")), settingsFileBytes({chime})},
        // Call log into the folder's own log folder, call screen closing after 60 idle seconds.
        {path(QStringLiteral("Parameter.txt")),
         settingsFileBytes({path(QStringLiteral("log")), QStringLiteral("60")})},
        {path(QStringLiteral("sound/click.wav")), buttonClickWav()},
        {path(QStringLiteral("sound/page.wav")), pageClickWav()},
        {path(QStringLiteral("sound/deadend.wav")), deadEndWav()},
    };
    // `error` names the path of the first file that failed.
    for (const auto& f : files)
        if (!writeFile(f.file, f.bytes, error))
            return false;
    return true;
}

} // namespace distcfg
