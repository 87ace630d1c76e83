// SPDX-License-Identifier: MIT
#include "kiosk/guard/page_command.h"

#include <QUrl>

#include <array>
#include <utility>

using namespace Qt::StringLiterals;

namespace guard {

std::optional<ParsedCommand> ParsePageCommand(const QString& url) {
    if (url.left(6).toUpper() != u"EVENT:"_s)
        return std::nullopt;
    // A percent sign anywhere in the address triggers decoding of everything after the prefix.
    const QString rest =
        url.contains(u'%') ? QUrl::fromPercentEncoding(url.mid(6).toUtf8()) : url.mid(6);

    static const std::array<std::pair<QLatin1StringView, PageCommand>, 9> words{{
        {"CLOSE"_L1, PageCommand::Close},
        {"SHUTDOWN"_L1, PageCommand::Shutdown},
        {"LOGOFF"_L1, PageCommand::Logoff},
        {"REBOOT"_L1, PageCommand::Reboot},
        {"MENUOFF"_L1, PageCommand::MenuOff},
        {"MENULEFT"_L1, PageCommand::MenuLeft},
        {"MENURIGHT"_L1, PageCommand::MenuRight},
        {"GOHOME"_L1, PageCommand::GoHome},
        {"GOHELP"_L1, PageCommand::GoHelp},
    }};
    // Whole-word match after trimming, so "EVENT: GOHOME " is GoHome, while "EVENT:MENU LEFT"
    // matches no word.
    const QString word = rest.trimmed().toUpper();
    for (const auto& [name, command] : words) {
        if (word == name)
            return ParsedCommand{command, {}};
    }

    const QString head = rest.left(4).toUpper();
    if (head == u"CALL"_s)
        return ParsedCommand{PageCommand::Call, rest.mid(5)};
    if (head == u"PLAY"_s)
        return ParsedCommand{PageCommand::Play, rest.mid(5)};
    // Any other "EVENT:" address still counts as a command, Unknown, so the caller treats it as a
    // command rather than a page.
    return ParsedCommand{PageCommand::Unknown, {}};
}

// Play, the menu commands, GoHome, GoHelp and Unknown fall to the default and are not session
// commands.
bool IsSessionCommand(PageCommand command) {
    switch (command) {
    case PageCommand::Close:
    case PageCommand::Shutdown:
    case PageCommand::Reboot:
    case PageCommand::Logoff:
    case PageCommand::Call:
        return true;
    default:
        return false;
    }
}

namespace {

// Any scheme other than https gets 80; only http and https reach this helper.
int defaultPort(const QString& scheme) {
    return scheme == u"https"_s ? 443 : 80;
}

bool sameWebOrigin(const QUrl& a, const QUrl& b) {
    const QString scheme = a.scheme().toLower();
    if ((scheme != u"http"_s && scheme != u"https"_s) || scheme != b.scheme().toLower())
        return false;
    // The host must be non-empty and equal ignoring case. "portal.example.evil.example" therefore
    // differs from "portal.example", because the whole host is compared, not a prefix.
    return !a.host().isEmpty() && a.host().compare(b.host(), Qt::CaseInsensitive) == 0 &&
           a.port(defaultPort(scheme)) == b.port(defaultPort(scheme));
}

} // namespace

bool IsOperatorPage(const QString& requester, const QStringList& trustedPages) {
    if (requester.trimmed().isEmpty())
        return false;
    const QUrl asking(requester.trimmed());
    // Any file address counts, whatever the trusted list holds.
    if (asking.scheme().compare(u"file"_s, Qt::CaseInsensitive) == 0)
        return true;
    for (const QString& page : trustedPages) {
        // Blank entries in the trusted list are skipped, and each entry is trimmed before parsing.
        if (!page.trimmed().isEmpty() && sameWebOrigin(asking, QUrl(page.trimmed())))
            return true;
    }
    return false;
}

SpecialAddress ClassifySpecialAddress(const QString& url) {
    const QString upper = url.toUpper();
    if (upper == u"HTTP://SHUTDOWN"_s || upper == u"SHUTDOWN"_s)
        return SpecialAddress::Shutdown;
    if (upper == u"HTTP://REBOOT"_s || upper == u"REBOOT"_s)
        return SpecialAddress::Reboot;
    if (upper == u"HTTP://MNT"_s || upper == u"MNT"_s)
        return SpecialAddress::Maintenance;
    return SpecialAddress::None;
}

bool IsBackLink(const QString& tagName, const QString& outerHtml) {
    // Only anchor tags count, in either letter case.
    if (tagName.toUpper() != u"A"_s)
        return false;
    const QString html = outerHtml.toUpper();
    // Each script spelling must appear exactly after upper-casing, with no spaces:
    // "history.back(); return false;" does not match.
    return html.contains(u"HISTORY.BACK();RETURN FALSE;"_s) ||
           html.contains(u"HISTORYBACK();RETURN FALSE;"_s) ||
           html.contains(u"HISTORY.GO(-1);RETURN FALSE;"_s);
}

} // namespace guard
