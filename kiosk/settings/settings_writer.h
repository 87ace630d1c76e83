// SPDX-License-Identifier: MIT
#pragma once
#include "kiosk/settings/kiosk_settings.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>

// The settings editor's save: its fields as a plain record, the 54 lines they become, and
// the save itself with the overwrite question and the file-error dialog.
namespace settings {

// The editor's fields, in the form the file takes them.
struct SettingsFileValues {
    std::array<bool, 14> Button{};       // check boxes of buttons 1..14
    std::array<QString, 5> ButtonAction; // programs of buttons 10..14
    int ButtonSize = 100;                // slider position, percent
    int FontSize = 0;                    // slider position
    QString StartupURL;
    QString HomeURL;
    QString HelpURL;
    bool LogData = false;
    QString LogPath;
    int MenuPosition = -1; // 0 right, 1 left, 2 none, -1 no choice made
    QString DeadEndPic;
    QString DeadEndSnd;
    bool MouseCursor = false; // ticked: hide the cursor
    QString DisContents;      // the patterns as typed, separated by ";"
    QString BtnClickSnd;
    QString HPClickSnd;
    bool rBtnClick = false; // ticked: the right mouse button is disabled
    bool PrintFrame = false;
    QString BackColor = QStringLiteral("FFFFFF");   // hexadecimal text as typed
    QString BorderColor = QStringLiteral("FFFFFF"); // hexadecimal text as typed
    bool LogoView = false;
    std::array<QString, 8> SkinPaths;       // order of skin_path::
    QString LimitSec = QStringLiteral("0"); // the field's text; its numeric value is written
    int TimeOut = -1;                       // chosen time-out action, -1 none
    QString TimeOutExec;
    QString ATRX_Wait;
    QString ATRX_Wait2;
    QString ATRX_Wav;
    // Kept outside the settings file, saved after it (by their own modules).
    bool AutoRun = false;
    QString TelopSoundPath;
    QString CallLogFolder;
    std::int16_t CallTimeLimit = 60;
};

// The 54 lines in file order, without line ends. The two print time limits, which the
// editor does not show, come from `current`.
QStringList SettingsFileLines(const SettingsFileValues& v, const KioskSettings& current);

// The lines as the file holds them: code page 932, each ended by CR LF.
QByteArray SettingsFileBytes(const SettingsFileValues& v, const KioskSettings& current);

// The numeric value of a text field as it is written for "LimitSec ": leading spaces
// skipped, then an optional sign, digits and an optional fraction; whatever follows is
// ignored and no number at all gives "0".
QString NumericValueText(const QString& text);

// The key ("StartupURL ", "Button 3", ...) of the first value that the file cannot hold: a
// line break would cut the value and start a line of its own, and a character outside code
// page 932 would be saved as "?", naming a file that does not exist. Empty when all fit.
QString UnwritableValueKey(const SettingsFileValues& v, const KioskSettings& current);

// The operator's side of a save: the real one shows message boxes (kiosk_settings_ui),
// tests script the answers.
class SettingsWriterUi {
public:
    virtual ~SettingsWriterUi() = default;
    // True when the operator agrees to replace the existing file `fileName`.
    virtual bool confirmOverwrite(const QString& fileName) = 0;
    // The file-error dialog for `errorNumber`: kRetryStatement, kContinueStatement, or
    // another value to end the save (see file_errors.h).
    virtual int fileErrorDialog(int errorNumber) = 0;
    // The value of `key` cannot be saved (see UnwritableValueKey); nothing was written.
    virtual void valueNotWritable(const QString& key) = 0;
};

// What follows a successful save, owned by other modules.
struct PostSaveSteps {
    std::function<bool()> autorunExists;
    std::function<void()> registerAutorun;
    std::function<void()> removeAutorun;
    std::function<void(const QString& path)> saveTelopSoundPath;
    std::function<void(const QString& callLogFolder, std::int16_t callTimeLimit)>
        saveTerminalParameters;
};

// Saves the editor's fields to `path` and makes it the active settings file (the pointer
// file in `programFolder`), then applies the autorun choice and saves the telop sound path
// and the call values. False when the operator declined to overwrite, a value cannot be
// written, or a file error ended the save; the previous file is then left as it was.
bool WriteSettings(const QString& programFolder, const QString& path, const SettingsFileValues& v,
                   const KioskSettings& current, SettingsWriterUi& ui, const PostSaveSteps& post);

} // namespace settings
