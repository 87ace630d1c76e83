// SPDX-License-Identifier: MIT
#pragma once
#include "settings_editor/editor_fields.h"

#include <QString>

#include <optional>

// The check run before the editor saves: the same files and folders as the kiosk's start-up
// check, read from the editor's fields, so that a settings file the kiosk could not start
// with is never written. The first failing item is reported with its page.
namespace settings_editor {

struct FieldError {
    QString page; // message title
    QString item; // message text before "にエラーがありました。"

    bool operator==(const FieldError&) const = default;
};

// The first failing item, or nothing when every item passes. A blank log folder is checked
// as programFolder, where the kiosk then writes its log (when given).
std::optional<FieldError> FindFieldError(const EditorFields& fields,
                                         const QString& programFolder = {});

// The text of the message box for `error`: the item, CR LF, "にエラーがありました。".
QString FieldErrorText(const FieldError& error);

} // namespace settings_editor
