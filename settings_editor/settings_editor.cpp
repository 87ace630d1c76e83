// SPDX-License-Identifier: MIT
#include "settings_editor/settings_editor.h"

#include "kiosk/system/autorun.h"
#include "kiosk/window/kiosk_form.h"
#include "platform/desktop/double_click.h"
#include "platform/web/browser_pane.h"
#include "telop/sound_path_file.h"
#include "videocall/terminal_parameters.h"

#include <QCoreApplication>
#include <QWindow>

namespace settings_editor {

// Fills the host from the running kiosk: the settings in use, the program folder files, the
// command line, and callbacks that reach back into the kiosk window.
SettingsEditorHost MakeEditorHost(KioskForm& kiosk) {
    SettingsEditorHost host;
    const QString folder = kiosk.programFolder();
    host.programFolder = folder;
    // The arguments after the program name, joined with spaces. This is empty when the kiosk
    // started with none, and prepare then disables the page-copy buttons.
    host.commandLine = QCoreApplication::arguments().mid(1).join(u' ');
    host.current = kiosk.settings();
    host.telopSoundPath = telop::ReadSoundPath(folder);
    TerminalParameters terminal;
    ReadTerminalParameters(folder, terminal);
    host.callLogFolder = terminal.TvLogFolder;
    host.callTimeLimit = terminal.IdleLimit;
    host.savedDoubleClickTime = kiosk.savedDoubleClickTime();
    host.setDoubleClickTime = [](int ms) { platform::SetDoubleClickTime(ms); };
    // These lambdas hold the kiosk by reference, so the host must not be used after the kiosk is
    // gone.
    host.resetIdle = [&kiosk] { kiosk.ResetIdle(); };
    host.currentPageUrl = [&kiosk] {
        // Without a main pane the URL is an empty string.
        return kiosk.mainPane() ? kiosk.mainPane()->LocationURL() : QString();
    };

    // The same post-save callbacks that ReadProgramFolderValues installs, built from this kiosk's
    // program folder.
    host.post.autorunExists = [] { return !kiosk_system::AutorunQuery().isEmpty(); };
    host.post.registerAutorun = [folder] { kiosk_system::AutorunRegister(folder); };
    host.post.removeAutorun = [] { kiosk_system::AutorunRemove(); };
    host.post.saveTelopSoundPath = [folder](const QString& path) {
        telop::WriteSoundPath(folder, path);
    };
    host.post.saveTerminalParameters = [folder](const QString& callLogFolder,
                                                std::int16_t callTimeLimit) {
        TerminalParameters p;
        p.TvLogFolder = callLogFolder;
        p.IdleLimit = callTimeLimit;
        WriteTerminalParameters(folder, p);
    };
    return host;
}

} // namespace settings_editor

bool RunSettingsEditor(KioskForm& kiosk) {
    // Not a child of the kiosk window: that window is disabled while the editor is open, and
    // a disabled parent would take the editor's input with it.
    SettingsForm form(settings_editor::MakeEditorHost(kiosk));
    // Still kept above the full-screen kiosk window by the window manager.
    form.winId();
    if (QWindow* editor = form.windowHandle())
        editor->setTransientParent(kiosk.window()->windowHandle());
    // True only when the settings were written; a cancel or a closed window gives false.
    return form.run();
}
