// SPDX-License-Identifier: MIT
#pragma once
#include "kiosk/settings/data_file_check.h"
#include "kiosk/settings/kiosk_settings.h"

#include <QString>

#include <functional>

// The settings file in force and its reader. "cfgPath.dat" in the program folder names the
// active settings file, so several can exist side by side and saving one in the editor
// makes it the active one.
namespace settings {

// The first line of the pointer file (letter case of its name ignored). When the pointer
// file cannot be opened it is created naming programFolder + "/Default.cfg" and the result
// is empty, so that this start fails and the next one reads that file.
QString ReadSettingsPath(const QString& programFolder);

// Replaces the pointer file with the single line `path`. Returns false when it could not be
// written; the previous pointer file then stays whole. Callers that follow the original
// "errors are swallowed" rule may ignore the result.
bool WriteSettingsPath(const QString& programFolder, const QString& path);

// The name the pointer file is created with.
QString PointerFileName();

// The one walk over a settings file's lines, shared by the kiosk's reader and the settings
// editor's loader: calls `line` with each line (LF, CR LF or CR ended), decoded from CP932,
// until it returns false. False when the file (letter case of its name ignored) cannot be
// opened or is not a regular file, at a line longer than kMaxLineBytes, and when `line`
// stopped the walk.
bool ForEachSettingsLine(const QString& path, const std::function<bool(const QString&)>& line);
// The same over a settings file's bytes.
bool ForEachSettingsLineOf(const QByteArray& bytes,
                           const std::function<bool(const QString&)>& line);

struct ReadHooks {
    // Runs right after a skin key ("LogoFile " .. "KanaBtn ") was stored into SkinPaths[i],
    // so the picture lists fill in the order the lines appear.
    std::function<void(int skinIndex)> skinPathRead;
    // Runs once per line, so the wait window keeps animating during the read.
    std::function<void()> pumpEvents;
};

// Reads the settings file at `path` (letter case ignored) into `s`, over its old values, and
// returns CheckDataFiles' verdict. Ends with false, keeping what was stored before, when the
// file cannot be opened or is not a regular file, at the first value that does not convert,
// and at a line longer than kMaxLineBytes (no settings file has one; reading it whole would
// only risk the memory of an unattended machine).
bool ReadSettings(const QString& path, KioskSettings& s, const ReadHooks& hooks,
                  const DataFileContext& ctx, CheckReport* report = nullptr);

constexpr qint64 kMaxLineBytes = 16 * 1024 * 1024;

} // namespace settings
