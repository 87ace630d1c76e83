// SPDX-License-Identifier: MIT
#pragma once
#include <QString>

class QWebEngineProfile;

namespace platform::detail {

// The one engine profile shared by every pane of the process: off the record (nothing of a
// visitor stays on disk for the next one), kiosk settings, the injected page scripts, and
// every download refused. Created on first use; owned by the application object.
QWebEngineProfile* kioskProfile();

// The per-run tag of the reports written by the injected click reporter.
const QString& reportToken();

} // namespace platform::detail
