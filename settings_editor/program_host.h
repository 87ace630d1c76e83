// SPDX-License-Identifier: MIT
#pragma once
#include "settings_editor/settings_form.h"

// The parts of the editor's host that live in the program folder and the session rather
// than in the kiosk window: the telop sound path, the call values and the autorun entry.
namespace settings_editor {

// Fills host.programFolder, telopSoundPath, callLogFolder, callTimeLimit and post from
// the files of `programFolder` and the session's autorun entry.
void ReadProgramFolderValues(const QString& programFolder, SettingsEditorHost& host);

} // namespace settings_editor
