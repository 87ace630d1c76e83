// SPDX-License-Identifier: MIT
#pragma once
#include <QList>
#include <QString>
#include <QStringList>

namespace platform {

// Starts a program that lives on by itself (it is not a child the caller must reap or may
// kill on exit) and returns its process id, or 0 when it could not be started.
// `minimized` is accepted for the callers' sake and has no effect: under X11 a program picks
// its own first window state and there is no request a starter can pass along that every
// toolkit honours. Iconifying its first window afterwards could hide a window the program
// means to keep visible (Telop's caption strip), so nothing is done.
qint64 StartProgram(const QString& path, const QStringList& args = {}, bool minimized = false);

// True while the process exists and has not ended (a zombie left unreaped counts as ended).
bool IsProcessAlive(qint64 pid);

// The process and every process below it (children, grandchildren, ...), the process first.
// A program started through a wrapper script usually owns its windows in a child process.
QList<qint64> ProcessWithDescendants(qint64 pid);

// Ends every process below this one (the browser engine's helpers above all, which would
// otherwise linger for seconds after the program): SIGTERM, then SIGKILL for any still there
// after `graceMs`. Returns when none is left. Programs started with StartProgram are not
// below this process and are left alone.
void EndDescendantProcesses(int graceMs = 2000);

// Opens a file the way the desktop does: an executable file is started, anything else
// (documents, pictures, addresses) goes to xdg-open. False when nothing could be started.
bool OpenWithShell(const QString& path);

} // namespace platform
