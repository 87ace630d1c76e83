// SPDX-License-Identifier: MIT
#pragma once
#include "settings_editor/editor_fields.h"

#include <QString>
#include <QTemporaryDir>

// A folder holding everything a settings file may name, complete: programs, sounds,
// pictures, the loading frames and all six button skins (empty files; the save check only
// asks whether they exist). fields() points every editor field into it, so that the save
// check passes and a test can break one item at a time.
class EditorFixture {
public:
    EditorFixture();
    bool isValid() const { return m_dir.isValid(); }
    QString path(const QString& relative) const { return m_dir.filePath(relative); }
    QString root() const { return m_dir.path(); }
    EditorFields fields() const;

    // Creates an empty file (and its folders).
    static void touch(const QString& path);

private:
    QTemporaryDir m_dir;
};
