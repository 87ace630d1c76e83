// SPDX-License-Identifier: MIT
#include "videocall/protocol/call_link.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace callproto {

QString WaitingHost() {
    return u"999"_s;
}

// A name that contains "_" yields three parts and is rejected. An empty name after "_" is
// accepted. Each number may have up to three digits, so "010" passes as 10, while "256" or "1a"
// rejects the whole link.
std::optional<CallLink> ParseCallLink(const QString& parameter) {
    const QStringList parts = parameter.split(u'_');
    if (parts.size() != 2)
        return std::nullopt;
    const QStringList numbers = parts[0].split(u'.');
    if (numbers.size() != 4)
        return std::nullopt;
    for (const QString& n : numbers) {
        if (n.isEmpty() || n.size() > 3)
            return std::nullopt;
        for (const QChar c : n) {
            if (c < u'0' || c > u'9')
                return std::nullopt;
        }
        if (n.toInt() > 255)
            return std::nullopt;
    }
    return CallLink{parts[0], parts[1]};
}

} // namespace callproto
