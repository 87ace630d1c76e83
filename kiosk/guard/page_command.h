// SPDX-License-Identifier: MIT
#pragma once
#include <QString>
#include <QStringList>

#include <optional>

namespace guard {

// Links to "EVENT:<word>" let the operator's pages drive the kiosk.
enum class PageCommand {
    Close,
    Shutdown,
    Logoff,
    Reboot,
    MenuOff,
    MenuLeft,
    MenuRight,
    GoHome,
    GoHelp,
    Call,    // argument: the station to call
    Play,    // argument: the WAV file to play
    Unknown, // an "EVENT:" link with no known word: refused, nothing else happens
};

struct ParsedCommand {
    PageCommand command = PageCommand::Unknown;
    QString argument;
    bool operator==(const ParsedCommand&) const = default;
};

// Nothing when the address is no page command. The word is matched after trimming, in any
// letter case; CALL and PLAY take the rest from the fifth character after "EVENT:" on, so
// any one character may separate them from their argument ("EVENT:CALL?10.0.0.2_1").
// The engine percent-encodes what the page wrote (spaces, kana in a file name); the text is
// decoded first so the command reads as the page author wrote it.
std::optional<ParsedCommand> ParsePageCommand(const QString& url);

// The commands that end the kiosk's session or reach beyond the kiosk (CLOSE, SHUTDOWN,
// REBOOT, LOGOFF, CALL): only the operator's own pages may send them.
bool IsSessionCommand(PageCommand command);

// Whether the page at `requester` is one of the operator's own: a local file, or a page of
// the same origin (scheme, host and port) as one of `trustedPages` (the start and home
// pages). An empty requester (not known) is not.
bool IsOperatorPage(const QString& requester, const QStringList& trustedPages);

// The kiosk's own pseudo-addresses, typed in the URL window or set as a start page.
enum class SpecialAddress { None, Shutdown, Reboot, Maintenance };
SpecialAddress ClassifySpecialAddress(const QString& url);

// A link whose own script steps back in the history ("history.back();return false;").
bool IsBackLink(const QString& tagName, const QString& outerHtml);

} // namespace guard
