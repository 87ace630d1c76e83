// SPDX-License-Identifier: MIT
#pragma once
#include <QUrl>
#include <functional>

class QWidget;

namespace platform {

// A plain engine view with the engine's defaults, shown and loading url; done runs once when
// the load has ended. The yardstick the pane's start-up is measured against, so that code
// outside platform/ can run it without engine headers. The view is deleted with parent.
QWidget* openBareWebView(const QUrl& url, QWidget* parent, std::function<void(bool ok)> done);

} // namespace platform
