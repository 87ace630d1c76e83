// SPDX-License-Identifier: MIT
#pragma once
#include <QString>

// "WaveFilePath.txt" in the program folder names the WAV file played when a telop starts.
// The kiosk's settings editor writes it and the Telop program reads it before every telop,
// so a new sound takes effect without restarting either program.
namespace telop {

// The sound path read from the file's first line. When the file is missing it is
// re-created with programFolder + "/Telop.wav" and that path is returned. Any other failure
// (an empty file, an unreadable one) returns `current`, so the previous path stays in force.
QString ReadSoundPath(const QString& programFolder, const QString& current = QString());

// Creates or replaces the file with `path` and CR LF. Returns false, leaving the file as it
// was, when it cannot be written or when `path` would not survive the round trip (a line
// break in it, or characters that code page 932 cannot hold).
bool WriteSoundPath(const QString& programFolder, const QString& path);

// The path the file is re-created with.
QString DefaultSoundPath(const QString& programFolder);

} // namespace telop
