// SPDX-License-Identifier: MIT
#pragma once
#include "kiosk/settings/kiosk_settings.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// Skin folders and settings files for the reader and check tests: every picture the check
// asks for, as an empty file (the check only looks at names).
namespace settings_fixture {

// Creates an empty file, and its folders; fails the test when it cannot.
void touch(const QString& path);
void writeBytes(const QString& path, const QByteArray& bytes);
QByteArray readBytes(const QString& path);

// The names of every picture a complete skin needs, per skin folder key (MainBtn ..
// KanaBtn), spelled as the skin painters name them.
QStringList requiredNames(int skinIndex);

struct SkinTree {
    QString logoFile;
    QString loadingFolder; // LogoAC
    QString folders[8];    // indexed by skin_path::, folders[LogoFile] unused
};

// A complete skin under `root`: the logo, one loading frame and every numbered set.
SkinTree writeFullSkin(const QString& root);

// A settings record that passes the check with `skin`, logging into `logFolder`.
KioskSettings settingsFor(const SkinTree& skin, const QString& logFolder);

// Settings-file text (lines joined with CR LF, code page 932) naming `skin` and `logFolder`.
QByteArray settingsFileFor(const SkinTree& skin, const QString& logFolder,
                           const QStringList& extraLines = {});

} // namespace settings_fixture
