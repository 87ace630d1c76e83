// SPDX-License-Identifier: MIT
#include "kiosk/guard/blocked_content.h"

#include <QUrl>

namespace guard {

bool IsBlocked(const QString& url, const QStringList& patterns) {
    if (url.isEmpty())
        return false;
    // Decoding happens only when a percent sign is present. Both the raw and decoded forms are
    // tried, so a malformed escape such as "%zz.exe" still matches on its raw text.
    const QString decoded = url.contains(u'%') ? QUrl::fromPercentEncoding(url.toUtf8()) : url;
    for (const QString& pattern : patterns) {
        // An empty pattern is contained in every string, so without this skip a blank entry would
        // block every address.
        if (pattern.trimmed().isEmpty())
            continue;
        if (url.contains(pattern, Qt::CaseInsensitive) ||
            decoded.contains(pattern, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

} // namespace guard
