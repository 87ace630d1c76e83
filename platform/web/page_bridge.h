// SPDX-License-Identifier: MIT
#pragma once
#include "platform/web/page_click.h"

#include <QString>
#include <optional>
#include <variant>

// What the scripts injected into every page report back, and how those reports are told apart
// from anything a page itself writes to its console. Pure text handling: no engine here.
namespace platform::bridge {

struct Click {
    PageClick click;
};
struct Wheel {};
struct MouseMove {};
struct FrameLoaded {
    QString url;
};
using Event = std::variant<Click, Wheel, MouseMove, FrameLoaded>;

// A fresh random tag for this run; page scripts cannot read it (the reporting script runs in
// an isolated world), so they cannot fake kiosk events.
QString makeToken();

// The script for an isolated world that reports clicks, wheel turns, (throttled) mouse moves
// and the load of sub-frames as console lines tagged with token.
QString reporterScript(const QString& token);

// The script for the page's own world that turns window.close() into a navigation to
// windowCloseUrl(), because the engine reports close requests only for one-entry histories.
QString closeHookScript();
QString windowCloseUrl();

// Reads one console line; nullopt for anything that is not a well-formed report with token.
std::optional<Event> parseReport(const QString& token, const QString& message);

// The zoom factor for a text-size step 0..4; nullopt outside the table.
std::optional<double> zoomFactorForStep(int step);

} // namespace platform::bridge
