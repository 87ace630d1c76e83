// SPDX-License-Identifier: MIT
#include "settings_editor/editor_loader.h"

#include "kiosk/settings/settings_file.h"
#include "kiosk/settings/settings_line.h"

namespace settings_editor {
namespace {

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

// One line into the fields, read with the kiosk's own grammar and number parsing so the
// editor accepts and refuses exactly what the kiosk does; false on a value that does not
// convert. On top come the editor's own load rules: values a slider or the list cannot show
// are skipped rather than clipped, so the field keeps a value the operator chose.
bool applyLine(const settings::ParsedLine& line, EditorFields& f) {
    if (line.outcome == settings::LineOutcome::ConversionError)
        return false;
    if (line.outcome == settings::LineOutcome::Ignored)
        return true;
    const QString& key = line.key;
    const int number = static_cast<int>(line.number);

    if (key == u"Button ") {
        f.Check1[static_cast<std::size_t>(line.index - 1)] = line.flag;
    } else if (key == u"ButtonAction ") {
        f.ShellTxt[static_cast<std::size_t>(line.index - kFirstOptionButton - 1)] = line.text;
    } else if (key == u"LimitSec ") {
        // Shown as the kiosk will take it ("50.5" runs as 50 seconds).
        f.txtLimitSec = QString::number(line.number);
    } else if (QString* field = textField(f, key)) {
        *field = line.text;
    } else if (key == u"ButtonSize ") {
        if (line.number >= 30 && line.number <= 100)
            f.Slider1 = number;
    } else if (key == u"FontSize ") {
        if (line.number >= 0 && line.number <= 4)
            f.sldFontSize = number;
    } else if (key == u"TimeOut ") {
        if (line.number >= -1 && line.number <= 3)
            f.cboTimeout = number;
    } else if (key == u"PDF_PrintTimeOut ") {
        f.PDF_PrintTimeOut = number;
    } else if (key == u"Html_PrintTimeOut ") {
        f.Html_PrintTimeOut = number;
    } else if (key == u"MenuPosition ") {
        f.btnPosition = number;
    } else if (key == u"MouseCursor ") {
        f.chkMouseCursor = line.flag;
    } else if (key == u"rBtnClick ") {
        f.chkRClick = line.flag;
    } else if (key == u"LogData ") {
        f.LogEnb = line.flag ? 1 : 0;
    } else if (key == u"PrintFrame ") {
        f.prtSel = line.text.toUpper() == u"FALSE" ? 0 : 1;
    } else if (key == u"LogoView ") {
        f.LogoView = line.flag ? 0 : 1;
    }
    return true;
}

} // namespace

bool LoadEditorFieldsFromBytes(const QByteArray& bytes, EditorFields& fields) {
    return settings::ForEachSettingsLineOf(bytes, [&](const QString& text) {
        return applyLine(settings::ParseSettingsLine(text), fields);
    });
}

bool LoadEditorFields(const QString& path, EditorFields& fields) {
    if (path.trimmed().isEmpty())
        return false;
    return settings::ForEachSettingsLine(path, [&](const QString& text) {
        return applyLine(settings::ParseSettingsLine(text), fields);
    });
}

} // namespace settings_editor
