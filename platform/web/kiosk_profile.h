// SPDX-License-Identifier: MIT
#pragma once
#include <QString>

class QWebEngineProfile;

namespace platform::detail {

// The engine profile that new pages of every pane use: off the record (nothing of a visitor
// reaches the disk), kiosk settings, the injected page scripts, and every download refused.
// Created on first use; owned by the application object.
QWebEngineProfile* kioskProfile();

// Puts a fresh profile in place of the current one for the pages created from now on, so
// that nothing a visitor left in memory (cookies, cache, storage, service workers, HTTP
// logins, visited links) reaches the next one. Returns the old profile (or nullptr), which
// the caller deletes after the pages still using it.
QWebEngineProfile* renewKioskProfile();

// The per-run tag of the reports written by the injected click reporter.
const QString& reportToken();

} // namespace platform::detail
