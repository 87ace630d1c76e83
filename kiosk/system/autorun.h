// SPDX-License-Identifier: MIT
#pragma once
#include <QString>

// The logon start of the attract-screen program ATRX, kept for the settings editor.
namespace kiosk_system {

// Registers programFolder + "/ATRX" to start at logon (the kiosk passes its own folder).
// False when the entry could not be written.
bool AutorunRegister(const QString& programFolder);

// Removes the registration; true when none is left.
bool AutorunRemove();

// The registered command with spaces trimmed, or an empty text when nothing is registered
// or the entry cannot be read.
QString AutorunQuery();

} // namespace kiosk_system
