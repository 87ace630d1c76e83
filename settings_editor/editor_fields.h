// SPDX-License-Identifier: MIT
#pragma once
#include <QString>

#include <array>
#include <cstdint>

// The values of the settings editor's controls, named after the controls. The editor's loader,
// its save check and the writer work on this record, so they need no widgets; the window
// copies it to and from its controls. Defaults are the controls' values before a file is
// loaded. Option groups and the time-out list hold -1 while nothing is chosen.
struct EditorFields {
    // Page "設定１".
    std::array<bool, 14> Check1{};   // "Button " 1..14
    std::array<QString, 5> ShellTxt; // ShellTxt(9..13): "ButtonAction " 10..14
    int Slider1 = 30;                // "ButtonSize ", 30..100
    int btnPosition = -1;            // 0 right, 1 left, 2 none
    int sldFontSize = 0;             // 0..4

    // Page "設定２".
    bool chkMouseCursor = false;
    QString txtDeadEndPic;
    QString txtDeadEndSnd;
    QString txtBtnClickSnd;
    QString txtHPClickSnd;
    bool chkRClick = false;
    QString txtlclkContents;
    int LogEnb = -1; // 0 off, 1 on
    QString txtLogFilePath;
    QString txtStartup;
    QString txtHome;
    QString txtHelp;

    // Page "設定３".
    int prtSel = -1;   // 0 as seen, 1 frame by frame
    int LogoView = -1; // 0 shown, 1 hidden
    QString txtBackColor = QStringLiteral("FFFFFF");
    QString txtBorderColor = QStringLiteral("FFFFFF");
    int cboTimeout = -1; // 0..3
    QString txtLimitSec = QStringLiteral("0");
    QString txtTimeOut;

    // Page "設定４".
    QString txtLogoFile;
    QString txtLogoAC;
    QString txtMainBtn;
    QString txtUrlBtn;
    QString txtKbdBtn;
    QString txtAlphaBtn;
    QString txtMarkBtn;
    QString txtKanaBtn;

    // Pages "テロップ設定", "TV会議設定" and "ATRX設定".
    QString txtTelopWavePath;
    QString txtLimitTime = QStringLiteral("60");
    QString txtsrvFilePath;
    bool chkAutoRun = false;
    QString txtATRX_Wait;
    QString txtATRX_Wait2;
    QString txtATRX_Wav;

    // Not shown: carried from the loaded file to the saved one.
    std::int32_t PDF_PrintTimeOut = 0;
    std::int32_t Html_PrintTimeOut = 0;

    bool operator==(const EditorFields&) const = default;
};

// Index of ShellTxt / Command2 (9..13) in EditorFields::ShellTxt.
constexpr int kFirstOptionButton = 9;
constexpr int kOptionButtonCount = 5;
