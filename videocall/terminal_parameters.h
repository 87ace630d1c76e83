// SPDX-License-Identifier: MIT
#pragma once
#include <QString>

#include <cstdint>

// The video-call terminal's own two settings, kept in "Parameter.txt" beside the program
// apart from the kiosk's settings file: line 1 the call-log folder, line 2 the idle limit of
// the call screen in seconds. Code page 932, lines ended by CR LF.
struct TerminalParameters {
    QString TvLogFolder;
    std::int16_t IdleLimit = 60; // 60..600 seconds
};

constexpr std::int16_t kIdleLimitMin = 60;
constexpr std::int16_t kIdleLimitMax = 600;

// Reads the file (letter case of its name ignored) into `p`. A value that cannot be read
// (missing file, missing line, a line 2 that is not a number) leaves that field as it was;
// afterwards an idle limit outside 60..600 becomes 60.
void ReadTerminalParameters(const QString& programFolder, TerminalParameters& p);

// Creates or replaces the file with both values. False, leaving the old file whole, when it
// cannot be written or when the folder would not survive the round trip (a line break in
// it, or characters that code page 932 cannot hold); the caller may ignore the result.
bool WriteTerminalParameters(const QString& programFolder, const TerminalParameters& p);

// "Parameter.txt"
QString TerminalParameterFileName();
