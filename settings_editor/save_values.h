// SPDX-License-Identifier: MIT
#pragma once
#include "kiosk/settings/settings_writer.h"
#include "settings_editor/editor_fields.h"

// The editor's fields in the form the settings writer takes them.
namespace settings_editor {

settings::SettingsFileValues toSettingsFileValues(const EditorFields& f);

} // namespace settings_editor
