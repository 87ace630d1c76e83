// SPDX-License-Identifier: MIT
#pragma once
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>

// The one record of everything an operator may change, filled from the settings file.
// Flags hold -1 for true and 0 for false, as the settings file's readers expect.
struct KioskSettings {
    std::int32_t BackColor = 0;   // 0x00BBGGRR
    std::int32_t BorderColor = 0; // 0x00BBGGRR
    QString HomeURL;
    QString StartupURL;
    QString HelpURL;
    std::array<std::int16_t, 15> Button{}; // element n-1 for "Button n"; the last stays 0
    std::array<QString, 5> ButtonAction;   // buttons 10..14
    double ButtonScale = 0;
    std::int16_t LogData = 0;
    QString LogPath;
    std::int16_t MenuPosition = 0;    // 0 right, 1 left, 2 none
    std::array<QString, 8> SkinPaths; // LogoFile, LogoAC, MainBtn, UrlBtn, KbdBtn, AlphaNumBtn,
                                      // MarkBtn, KanaBtn
    QStringList DisContents;
    std::int16_t LogoView = 0;
    std::int32_t FontSize = 0;
    std::int32_t LimitSec = 0;
    std::int16_t TimeOut = 0;
    std::array<QString, 5> MediaPaths; // TimeOutExec, DeadEndPic, DeadEndSnd, BtnClickSnd,
                                       // HPClickSnd
    std::int16_t MouseCursor = 0;
    std::int16_t PrintFrame = 0;
    std::int32_t PDF_PrintTimeOut = 0;
    std::int32_t Html_PrintTimeOut = 0;
    std::int16_t RightClickAllowed = 0;
};

// Indexes into SkinPaths and MediaPaths.
namespace skin_path {
enum : int { LogoFile, LogoAC, MainBtn, UrlBtn, KbdBtn, AlphaNumBtn, MarkBtn, KanaBtn };
}
namespace media_path {
enum : int { TimeOutExec, DeadEndPic, DeadEndSnd, BtnClickSnd, HPClickSnd };
}

constexpr std::int16_t kTrue = -1;
constexpr std::int16_t kFalse = 0;
