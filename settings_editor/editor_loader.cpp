// SPDX-License-Identifier: MIT
#include "settings_editor/editor_loader.h"

#include "kiosk/settings/relative_paths.h"
#include "platform/cp932.h"
#include "platform/file_lookup.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace settings_editor {
namespace {

bool isTrue(const QString& value) {
    return value.trimmed().toUpper() == u"TRUE";
}

struct Line {
    QString key;   // up to and including the first space
    QString index; // text of the rest before the first ":" (indexed keys)
    QString value; // text after the first ":", or the whole rest
    bool hasSeparator = false;
};

std::optional<Line> splitLine(const QString& text) {
    const qsizetype space = text.indexOf(u' ');
    if (space < 0)
        return std::nullopt;
    Line line;
    line.key = text.left(space + 1);
    const QString rest = text.mid(space + 1);
    const qsizetype colon = rest.indexOf(u':');
    line.hasSeparator = colon >= 0;
    line.index = line.hasSeparator ? rest.left(colon) : rest;
    line.value = line.hasSeparator ? rest.mid(colon + 1) : rest;
    return line;
}

// Text keys: each fills one text field with the trimmed value.
QString* textField(EditorFields& f, const QString& key) {
    struct Entry {
        const char16_t* key;
        QString EditorFields::*field;
    };
    static constexpr Entry kTextKeys[] = {
        {u"StartupURL ", &EditorFields::txtStartup},
        {u"HomeURL ", &EditorFields::txtHome},
        {u"HelpURL ", &EditorFields::txtHelp},
        {u"LogPath ", &EditorFields::txtLogFilePath},
        {u"DisContents ", &EditorFields::txtlclkContents},
        {u"DeadEndPic ", &EditorFields::txtDeadEndPic},
        {u"DeadEndSnd ", &EditorFields::txtDeadEndSnd},
        {u"BtnClickSnd ", &EditorFields::txtBtnClickSnd},
        {u"HPClickSnd ", &EditorFields::txtHPClickSnd},
        {u"BackColor ", &EditorFields::txtBackColor},
        {u"BorderColor ", &EditorFields::txtBorderColor},
        {u"LimitSec ", &EditorFields::txtLimitSec},
        {u"TimeOutExec ", &EditorFields::txtTimeOut},
        {u"LogoFile ", &EditorFields::txtLogoFile},
        {u"LogoAC ", &EditorFields::txtLogoAC},
        {u"MainBtn ", &EditorFields::txtMainBtn},
        {u"UrlBtn ", &EditorFields::txtUrlBtn},
        {u"KbdBtn ", &EditorFields::txtKbdBtn},
        {u"AlphaNumBtn ", &EditorFields::txtAlphaBtn},
        {u"MarkBtn ", &EditorFields::txtMarkBtn},
        {u"KanaBtn ", &EditorFields::txtKanaBtn},
        {u"ATRX_Wait ", &EditorFields::txtATRX_Wait},
        {u"ATRX_Wait2 ", &EditorFields::txtATRX_Wait2},
        {u"ATRX_Wav ", &EditorFields::txtATRX_Wav},
    };
    for (const Entry& e : kTextKeys) {
        if (key == QStringView(e.key))
            return &(f.*e.field);
    }
    return nullptr;
}

// One line into the fields; false on a value that does not convert.
bool applyLine(const Line& line, EditorFields& f) {
    const QString& key = line.key;
    const QString value = line.value.trimmed();

    if (key == u"Button " || key == u"ButtonAction ") {
        if (!line.hasSeparator)
            return false;
        const auto index = parseSettingsInteger(line.index);
        if (!index)
            return false;
        if (key == u"Button ") {
            if (*index >= 1 && *index <= 14)
                f.Check1[*index - 1] = isTrue(value);
        } else if (*index >= kFirstOptionButton + 1 &&
                   *index <= kFirstOptionButton + kOptionButtonCount) {
            f.ShellTxt[*index - kFirstOptionButton - 1] = value;
        }
        return true;
    }

    if (QString* field = textField(f, key)) {
        *field = value;
        return true;
    }

    if (key == u"ButtonSize " || key == u"FontSize " || key == u"TimeOut " ||
        key == u"PDF_PrintTimeOut " || key == u"Html_PrintTimeOut ") {
        const auto number = parseSettingsInteger(value);
        if (!number)
            return false;
        // Values the slider or the list cannot show are skipped rather than clipped, so
        // the field keeps a value the operator chose.
        if (key == u"ButtonSize ") {
            if (*number >= 30 && *number <= 100)
                f.Slider1 = *number;
        } else if (key == u"FontSize ") {
            if (*number >= 0 && *number <= 4)
                f.sldFontSize = *number;
        } else if (key == u"TimeOut ") {
            if (*number >= -1 && *number <= 3)
                f.cboTimeout = *number;
        } else if (key == u"PDF_PrintTimeOut ") {
            f.PDF_PrintTimeOut = *number;
        } else {
            f.Html_PrintTimeOut = *number;
        }
        return true;
    }

    if (key == u"MenuPosition ") {
        const QString position = value.toUpper();
        if (position == u"RIGHT")
            f.btnPosition = 0;
        else if (position == u"LEFT")
            f.btnPosition = 1;
        else if (position == u"NONE")
            f.btnPosition = 2;
    } else if (key == u"MouseCursor ") {
        f.chkMouseCursor = isTrue(value);
    } else if (key == u"rBtnClick ") {
        f.chkRClick = isTrue(value);
    } else if (key == u"LogData ") {
        f.LogEnb = isTrue(value) ? 1 : 0;
    } else if (key == u"PrintFrame ") {
        f.prtSel = value.toUpper() == u"FALSE" ? 0 : 1;
    } else if (key == u"LogoView ") {
        f.LogoView = isTrue(value) ? 0 : 1;
    }
    return true;
}

bool loadLines(const QByteArray& bytes, const QString& folder, EditorFields& fields) {
    const QString text = platform::fromCp932(bytes);
    static const QRegularExpression kLineEnd(QStringLiteral("\r\n|\r|\n"));
    QStringList lines = text.split(kLineEnd);
    // A final line break does not start another line.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (const QString& text : lines) {
        const auto line =
            splitLine(folder.isEmpty() ? text : settings::ResolveRelativeLine(text, folder));
        if (line && !applyLine(*line, fields))
            return false;
    }
    return true;
}

} // namespace

std::optional<int> parseSettingsInteger(const QString& text) {
    static const QRegularExpression kNumber(QStringLiteral(R"(^[+-]?(\d+\.?\d*|\.\d+)$)"));
    const QString t = text.trimmed();
    if (!kNumber.match(t).hasMatch())
        return std::nullopt;
    const double value = std::round(t.toDouble());
    if (!std::isfinite(value) || value > std::numeric_limits<int>::max() ||
        value < std::numeric_limits<int>::min())
        return std::nullopt;
    return int(value);
}

bool LoadEditorFieldsFromBytes(const QByteArray& bytes, EditorFields& fields) {
    return loadLines(bytes, QString(), fields);
}

bool LoadEditorFields(const QString& path, EditorFields& fields) {
    if (path.trimmed().isEmpty())
        return false;
    const QString filePath = platform::resolvePathCase(path);
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return false;
    // Relative paths of the shipped file are shown and saved as the absolute paths they mean.
    return loadLines(bytes, QFileInfo(filePath).absolutePath(), fields);
}

} // namespace settings_editor
