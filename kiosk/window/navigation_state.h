// SPDX-License-Identifier: MIT
#pragma once
#include "kiosk/access_log/access_log.h"
#include "platform/web/page_click.h"

#include <QElapsedTimer>
#include <QString>

#include <array>
#include <optional>

// What the kiosk window remembers between the browser's navigation events.
struct NavigationState {
    // A page's own back link was used: the main pane's next navigation is refused.
    bool backLinkPending = false;
    // The documents the ten sinks listen to (empty: released); the next one goes to slot
    // docSlot, after 10 comes 1. clickedDoc is the sink whose document was clicked last.
    std::array<QString, 10> docSinks;
    int clickedDoc = 0;
    // What the sinks listened to when the last navigation was let through: given back when
    // it brings no load of the page (a frame's load, mailto:, an address the engine drops).
    std::array<QString, 10> sinksBeforeNavigation;
    int docSlotBeforeNavigation = 1;
    // The last click in a page and when it came: the page event that a navigation starting
    // right after it was caused by.
    std::optional<platform::PageClick> lastClick;
    QElapsedTimer lastClickAge;
    // The address handed over by the hidden pane, for the one retry.
    QString retryUrl;
    access_log::Writer accessLog;
    bool deadEndShowing = false;
    // Inside a DownloadBegin / DownloadComplete pair of the main pane.
    bool loading = false;
};
