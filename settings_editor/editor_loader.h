// SPDX-License-Identifier: MIT
#pragma once
#include "settings_editor/editor_fields.h"

#include <QByteArray>
#include <QString>

// The editor's own reading of a settings file: the kiosk's line walk, grammar and number
// parsing, but into the editor's fields. A key the file lacks leaves its field as it was, so
// loading a second file keeps what the first one set. No data-file check runs here; the editor
// checks on saving.
namespace settings_editor {

// Reads the settings file `path` (letter case of the name ignored) into `fields`. False when
// the file cannot be read or a line holds a value that does not convert; the lines before it
// keep what they set.
bool LoadEditorFields(const QString& path, EditorFields& fields);

// The same over the file's CP932 bytes.
bool LoadEditorFieldsFromBytes(const QByteArray& bytes, EditorFields& fields);

} // namespace settings_editor
