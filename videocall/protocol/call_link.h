// SPDX-License-Identifier: MIT
#pragma once
#include <QString>

#include <optional>

namespace callproto {

// The parameter of a page's call link: the operator station's address and the name shown
// to the visitor, joined by "_" ("10.0.0.5_Reception").
struct CallLink {
    QString peerHost;
    QString peerName;
    friend bool operator==(const CallLink&, const CallLink&) = default;
};

// Exactly two parts at "_", the first exactly four parts at "."; anything else is no call.
// The four parts must also be the numbers of a dotted IPv4 address (0..255): the link comes
// from a page, and the conference call can only be typed as digits and dots anyway.
std::optional<CallLink> ParseCallLink(const QString& parameter);

// The station address "999" means no outgoing call: the terminal waits to be called.
QString WaitingHost();

} // namespace callproto
