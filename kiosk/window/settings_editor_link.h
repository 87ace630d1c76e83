// SPDX-License-Identifier: MIT
#pragma once
#include "settings_editor/settings_form.h"

class KioskForm;

// The settings editor as the kiosk window opens it.
namespace settings_editor {

// The host values of `kiosk`: its settings, folders, current page and idle counter, the
// double-click time, the autorun entry, the telop sound path and the call values.
SettingsEditorHost MakeEditorHost(KioskForm& kiosk);

} // namespace settings_editor

// Opens the settings editor modally over `kiosk`; true when the operator saved. The kiosk
// re-initialises from the saved file afterwards.
bool RunSettingsEditor(KioskForm& kiosk);
