// SPDX-License-Identifier: MIT
#include "videocall/protocol/conference_keys.h"

namespace callkeys {

QList<int> AddressKeys(const QString& address) {
    QList<int> keys;
    for (const QChar c : address) {
        // The digit keys run from Digit0 upward, so '7' becomes 48 + 7 = 55; letters, spaces and
        // full-width digits match neither test and are dropped.
        if (c >= u'0' && c <= u'9')
            keys << Digit0 + (c.unicode() - u'0');
        else if (c == u'.')
            keys << Decimal;
    }
    return keys;
}

} // namespace callkeys
