// SPDX-License-Identifier: MIT
#include "kiosk/window/settings_editor_link.h"

#include "kiosk/window/kiosk_form.h"
#include "platform/desktop/double_click.h"
#include "platform/web/browser_pane.h"
#include "settings_editor/program_host.h"

#include <QCoreApplication>
#include <QWindow>

namespace settings_editor {

SettingsEditorHost MakeEditorHost(KioskForm& kiosk) {
    SettingsEditorHost host;
    ReadProgramFolderValues(kiosk.programFolder(), host);
    host.commandLine = QCoreApplication::arguments().mid(1).join(u' ');
    host.current = kiosk.settings();
    host.savedDoubleClickTime = kiosk.savedDoubleClickTime();
    host.setDoubleClickTime = [](int ms) { platform::SetDoubleClickTime(ms); };
    host.resetIdle = [&kiosk] { kiosk.ResetIdle(); };
    host.currentPageUrl = [&kiosk] {
        return kiosk.mainPane() ? kiosk.mainPane()->LocationURL() : QString();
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
    return form.run();
}
