// SPDX-License-Identifier: MIT
#pragma once
#include "settings_editor/field_check.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

class QWidget;

// The file, folder, colour and message dialogs the editor opens for the operator. The real
// ones are Qt's dialogs; tests answer them from a script.
namespace settings_editor {

// How a file dialog starts from the path already in a text box.
struct FileDialogStart {
    QStringList nameFilters; // Qt name filters
    QString folder;          // the path up to and including its last "/", or empty
    QString fileName;        // the rest of the path
    QString defaultSuffix;   // what follows the last "." of the file name, or empty
};

// `filter` is written "description|pattern|description|pattern...".
FileDialogStart fileDialogStart(const QString& currentPath, const QString& filter);

class EditorDialogs {
public:
    virtual ~EditorDialogs() = default;
    // The chosen full path, or an empty text when the operator cancelled.
    virtual QString pickFile(QWidget* owner, const FileDialogStart& start) = 0;
    // The chosen folder, or an empty text when the operator cancelled.
    virtual QString pickFolder(QWidget* owner, const QString& title,
                               const QString& startFolder) = 0;
    // The chosen colour value (0x00BBGGRR), or nothing when the operator cancelled.
    virtual std::optional<std::int32_t> pickColour(QWidget* owner, std::int32_t initial,
                                                   const QString& title) = 0;
    // A critical message box titled with the page, naming the failing item.
    virtual void showFieldError(QWidget* owner, const FieldError& error) = 0;
};

// Qt's own dialogs.
class QtEditorDialogs : public EditorDialogs {
public:
    QString pickFile(QWidget* owner, const FileDialogStart& start) override;
    QString pickFolder(QWidget* owner, const QString& title, const QString& startFolder) override;
    std::optional<std::int32_t> pickColour(QWidget* owner, std::int32_t initial,
                                           const QString& title) override;
    void showFieldError(QWidget* owner, const FieldError& error) override;
};

} // namespace settings_editor
