// SPDX-License-Identifier: MIT
#pragma once
#include "kiosk/guard/page_command.h"

#include <QString>
#include <QStringList>

namespace guard {

// What the main pane's navigation guard knows when a navigation is about to start.
struct NavigationContext {
    bool backLinkPending = false; // a page's own back link was used; refuse the next one
    bool backLinkClick = false;   // the page event behind this navigation is a back-link click
    bool startupPending = false;  // the start page is not requested yet
    QStringList disContents;      // the operator's blocked-content patterns
    QString blankPagePath;        // the history barrier page (a file path)
    // Who asked: the kiosk itself (its own page requests), or the page at `requester` (empty
    // when not known). Session commands run only for the kiosk and the operator's pages.
    bool requestedByKiosk = false;
    QString requester;
    QStringList trustedPages; // the start and home pages
};

enum class Verdict {
    RefuseAfterBackLink, // cancel; the pending back link is used up
    DeadEnd,             // cancel and show the dead-end screen
    SkipBlankPage,       // let it go, and step forward again over the barrier
    RunCommand,          // cancel and run `command` (Unknown for a refused session command)
    Proceed,             // an ordinary page: let it load (and log it when asked)
};

struct Decision {
    Verdict verdict = Verdict::Proceed;
    bool setBackLinkPending = false;
    ParsedCommand command;
};

// The guard's rules, in the order they apply; the first that matches decides.
Decision DecideMainNavigation(const QString& url, const NavigationContext& context);

// Whether the address is the blank barrier page, written as a path or as a file address.
bool IsBlankPage(const QString& url, const QString& blankPagePath);

} // namespace guard
