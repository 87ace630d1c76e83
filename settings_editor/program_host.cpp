// SPDX-License-Identifier: MIT
#include "settings_editor/program_host.h"

#include "kiosk/system/autorun.h"
#include "telop/sound_path_file.h"
#include "videocall/terminal_parameters.h"

namespace settings_editor {

// Only the folder-based parts of the host are filled; current, commandLine and the kiosk callbacks
// are left as the caller set them.
void ReadProgramFolderValues(const QString& programFolder, SettingsEditorHost& host) {
    host.programFolder = programFolder;
    host.telopSoundPath = telop::ReadSoundPath(programFolder);
    TerminalParameters terminal;
    ReadTerminalParameters(programFolder, terminal);
    // The host takes whatever the terminal parameters hold after the read.
    host.callLogFolder = terminal.TvLogFolder;
    host.callTimeLimit = terminal.IdleLimit;

    // Each callback captures the folder by value, so it stays usable after this call returns.
    host.post.autorunExists = [] { return !kiosk_system::AutorunQuery().isEmpty(); };
    host.post.registerAutorun = [programFolder] { kiosk_system::AutorunRegister(programFolder); };
    host.post.removeAutorun = [] { kiosk_system::AutorunRemove(); };
    host.post.saveTelopSoundPath = [programFolder](const QString& path) {
        telop::WriteSoundPath(programFolder, path);
    };
    host.post.saveTerminalParameters = [programFolder](const QString& callLogFolder,
                                                       std::int16_t callTimeLimit) {
        // A fresh parameter set each time: only the log folder and idle limit are set before
        // writing.
        TerminalParameters p;
        p.TvLogFolder = callLogFolder;
        p.IdleLimit = callTimeLimit;
        WriteTerminalParameters(programFolder, p);
    };
}

} // namespace settings_editor
