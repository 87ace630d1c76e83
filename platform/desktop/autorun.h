// SPDX-License-Identifier: MIT
#pragma once
#include <QString>
#include <QStringList>

// Starting the attract-screen program ATRX at logon, as an XDG autostart entry
// ($XDG_CONFIG_HOME/autostart/PellaroWeb.desktop, ~/.config when the variable is unset).
namespace platform {

// The entry's file.
QString AutorunEntryPath();

// Writes the entry so that it starts programFolder + "/ATRX". False when it cannot be written.
bool RegisterAutorun(const QString& programFolder);

// Deletes the entry; true when none is left.
bool RemoveAutorun();

// The command the entry starts (spaces trimmed), or an empty text when there is no entry.
QString QueryAutorun();

// Exec= value quoting of the desktop entry format, both ways.
QString EncodeExecValue(const QStringList& arguments);
QStringList DecodeExecValue(const QString& value);

} // namespace platform
