// SPDX-License-Identifier: MIT
#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

// The settings file of the ready program folder: every key, in the order the settings
// editor writes them, pointing at the folder's own pages, skin and log folder by paths
// relative to the folder, so that it works wherever it is installed or copied.
namespace distcfg {

// The lines (without line ends) of Default.cfg.
QStringList defaultSettingsLines();

// Lines joined with CR LF (the last one too) and encoded as code page 932.
QByteArray settingsFileBytes(const QStringList& lines);

// Writes Default.cfg, cfgPath.dat naming it (relative paths throughout), the log folder, the sounds
// the settings name, the telop chime with WaveFilePath.txt naming it, and the call terminal's
// Parameter.txt. False with `error` set when something cannot be written.
bool writeProgramFolderSettings(const QString& programFolder, QString* error);

} // namespace distcfg
