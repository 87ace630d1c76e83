// SPDX-License-Identifier: MIT
#include "kiosk/guard/navigation_rules.h"

#include "kiosk/guard/blocked_content.h"

#include <QUrl>

using namespace Qt::StringLiterals;

namespace guard {

bool IsBlankPage(const QString& url, const QString& blankPagePath) {
    if (blankPagePath.isEmpty() || url.isEmpty())
        return false;
    if (url.compare(blankPagePath, Qt::CaseInsensitive) == 0)
        return true;
    // The engine reports the page it loads as a file address, percent-encoded where needed.
    const QString asAddress = QUrl::fromLocalFile(blankPagePath).toString(QUrl::FullyEncoded);
    return url.compare(asAddress, Qt::CaseInsensitive) == 0 ||
           QUrl(url).toString(QUrl::FullyEncoded).compare(asAddress, Qt::CaseInsensitive) == 0;
}

Decision DecideMainNavigation(const QString& url, const NavigationContext& context) {
    Decision d;
    if (context.backLinkPending) {
        d.verdict = Verdict::RefuseAfterBackLink;
        return d;
    }
    // Noted now, acted on at the next navigation; this one goes through the rules below.
    d.setBackLinkPending = context.backLinkClick;

    if (!context.startupPending && IsBlocked(url, context.disContents)) {
        d.verdict = Verdict::DeadEnd;
        return d;
    }
    if (url.toUpper().contains(u"SYSTEM.FILEDOWNLOAD"_s)) {
        d.verdict = Verdict::DeadEnd;
        return d;
    }
    if (!context.startupPending && IsBlankPage(url, context.blankPagePath)) {
        d.verdict = Verdict::SkipBlankPage;
        return d;
    }
    if (const auto command = ParsePageCommand(url)) {
        d.verdict = Verdict::RunCommand;
        d.command = *command;
        // Any page a visitor reaches could power the machine off or make the camera call an
        // address of its choosing; only the operator's pages may.
        if (IsSessionCommand(command->command) && !context.requestedByKiosk &&
            !IsOperatorPage(context.requester, context.trustedPages))
            d.command = ParsedCommand{};
        return d;
    }
    d.verdict = Verdict::Proceed;
    return d;
}

} // namespace guard
