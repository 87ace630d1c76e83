// SPDX-License-Identifier: MIT
#pragma once
#include "kiosk/settings/settings_writer.h"
#include "settings_editor/editor_dialogs.h"

#include <QList>
#include <QStringList>

#include <optional>
#include <vector>

// Answers the editor's dialogs from a script and records what was asked.
class ScriptedDialogs : public settings_editor::EditorDialogs {
public:
    // Records each start so tests can check folder, name, suffix and filters; an empty nextFile is
    // how tests stand for a cancelled dialog.
    QString pickFile(QWidget*, const settings_editor::FileDialogStart& start) override {
        fileStarts.push_back(start);
        return nextFile;
    }
    QString pickFolder(QWidget*, const QString& title, const QString&) override {
        folderTitles << title;
        return nextFolder;
    }
    // Keeps only the latest initial colour but every title; an empty nextColour stands for a
    // dismissed dialog.
    std::optional<std::int32_t> pickColour(QWidget*, std::int32_t initial,
                                           const QString& title) override {
        colourInitial = initial;
        colourTitles << title;
        return nextColour;
    }
    // Tests treat an empty list after a save as all checks having passed.
    void showFieldError(QWidget*, const settings_editor::FieldError& error) override {
        errors.push_back(error);
    }

    QString nextFile;
    QString nextFolder;
    std::optional<std::int32_t> nextColour;
    std::vector<settings_editor::FileDialogStart> fileStarts;
    QStringList folderTitles;
    QStringList colourTitles;
    // Stays -1 until the first colour dialog records its start value.
    std::int32_t colourInitial = -1;
    std::vector<settings_editor::FieldError> errors;
};

// Answers the settings writer's questions from a script.
class ScriptedWriterUi : public settings::SettingsWriterUi {
public:
    bool confirmOverwrite(const QString& fileName) override {
        overwriteQuestions << fileName;
        return overwrite;
    }
    // Logs every error number and answers 2 to each, whatever the error.
    int fileErrorDialog(int errorNumber) override {
        fileErrors << errorNumber;
        return 2;
    }
    void valueNotWritable(const QString& key) override { notWritable << key; }

    // True by default, so a save goes ahead unless a test declines.
    bool overwrite = true;
    QStringList overwriteQuestions;
    QList<int> fileErrors;
    QStringList notWritable;
};
