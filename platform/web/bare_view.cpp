// SPDX-License-Identifier: MIT
#include "platform/web/bare_view.h"

#include <QWebEngineView>
#include <memory>

namespace platform {

QWidget* openBareWebView(const QUrl& url, QWidget* parent, std::function<void(bool ok)> done) {
    auto* view = new QWebEngineView(parent);
    // Shared so that copies of the lambda share one callback, which exchange empties on first use;
    // later loads call nothing.
    auto once = std::make_shared<std::function<void(bool)>>(std::move(done));
    // Tied to view, so the connection ends with it.
    QObject::connect(view, &QWebEngineView::loadFinished, view, [once](bool ok) {
        if (*once)
            std::exchange(*once, nullptr)(ok);
    });
    view->load(url);
    return view;
}

} // namespace platform
