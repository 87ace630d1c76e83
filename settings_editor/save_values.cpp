// SPDX-License-Identifier: MIT
#include "settings_editor/save_values.h"

#include "settings_editor/input_rules.h"

#include <algorithm>
#include <cmath>

namespace settings_editor {

// Copies field by field into the writer's values; the radio-group ids become booleans by
// comparison.
settings::SettingsFileValues toSettingsFileValues(const EditorFields& f) {
    settings::SettingsFileValues v;
    v.Button = f.Check1;
    v.ButtonAction = f.ShellTxt;
    v.ButtonSize = f.Slider1;
    v.FontSize = f.sldFontSize;
    v.StartupURL = f.txtStartup;
    v.HomeURL = f.txtHome;
    v.HelpURL = f.txtHelp;
    // Only id 1 turns logging on; any other id, including -1 when no button is checked, turns it
    // off.
    v.LogData = f.LogEnb == 1;
    v.LogPath = f.txtLogFilePath;
    v.MenuPosition = f.btnPosition;
    v.DeadEndPic = f.txtDeadEndPic;
    v.DeadEndSnd = f.txtDeadEndSnd;
    v.MouseCursor = f.chkMouseCursor;
    v.DisContents = f.txtlclkContents;
    v.BtnClickSnd = f.txtBtnClickSnd;
    v.HPClickSnd = f.txtHPClickSnd;
    v.rBtnClick = f.chkRClick;
    v.PrintFrame = f.prtSel == 1;
    v.BackColor = f.txtBackColor;
    v.BorderColor = f.txtBorderColor;
    // The sense is inverted here: radio id 0 means the logo is shown.
    v.LogoView = f.LogoView == 0;
    v.SkinPaths[skin_path::LogoFile] = f.txtLogoFile;
    v.SkinPaths[skin_path::LogoAC] = f.txtLogoAC;
    v.SkinPaths[skin_path::MainBtn] = f.txtMainBtn;
    v.SkinPaths[skin_path::UrlBtn] = f.txtUrlBtn;
    v.SkinPaths[skin_path::KbdBtn] = f.txtKbdBtn;
    v.SkinPaths[skin_path::AlphaNumBtn] = f.txtAlphaBtn;
    v.SkinPaths[skin_path::MarkBtn] = f.txtMarkBtn;
    v.SkinPaths[skin_path::KanaBtn] = f.txtKanaBtn;
    v.LimitSec = f.txtLimitSec;
    v.TimeOut = f.cboTimeout;
    v.TimeOutExec = f.txtTimeOut;
    v.ATRX_Wait = f.txtATRX_Wait;
    v.ATRX_Wait2 = f.txtATRX_Wait2;
    v.ATRX_Wav = f.txtATRX_Wav;
    v.AutoRun = f.chkAutoRun;
    v.TelopSoundPath = f.txtTelopWavePath;
    v.CallLogFolder = f.txtsrvFilePath;
    // The leave rule keeps the field within 60..600; a value that reached it some other way
    // is still held to what the call screen accepts.
    const double limit = std::round(editor_rules::leadingNumber(f.txtLimitTime));
    v.CallTimeLimit = std::int16_t(std::clamp(limit, 60.0, 600.0));
    return v;
}

} // namespace settings_editor
