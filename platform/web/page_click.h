// SPDX-License-Identifier: MIT
#pragma once
#include <QMetaType>
#include <QString>

namespace platform {

// The element a visitor clicked in a page (any frame), as the page's own click handler would
// see it before the page reacts.
struct PageClick {
    QString tagName; // upper case, as the DOM reports it ("INPUT", "A")
    QString type;    // the element's `type` ("text", "textarea", "password"), else empty
    bool contentEditable = false;
    QString outerHtml;   // cut at pageClickHtmlLimit characters
    QString documentUrl; // address of the clicked document (its frame's, inside a frame)
};

// Clicking <body> would otherwise ship the whole document through the console on every touch;
// the opening tag of a link, which the kiosk inspects, always fits.
inline constexpr int pageClickHtmlLimit = 32768;

} // namespace platform

Q_DECLARE_METATYPE(platform::PageClick)
