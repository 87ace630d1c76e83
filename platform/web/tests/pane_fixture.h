// SPDX-License-Identifier: MIT
#pragma once
#include "platform/web/browser_pane.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QTcpServer>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

// Readable QString values in test failure messages.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace webtest {

// Runs the event loop until done() holds or ms pass; false on time-out.
bool waitUntil(const std::function<bool()>& done, int ms = 15000);

// A loopback HTTP server with canned answers per path ("HTTP/1.1 404 ..." head + body).
class TinyHttpServer {
public:
    TinyHttpServer();
    void answer(const QString& path, const QByteArray& response) { m_answers[path] = response; }
    QString url(const QString& path) const;
    // The paths asked for so far, in order.
    const QStringList& requests() const { return m_requests; }

private:
    QTcpServer m_server;
    QHash<QString, QByteArray> m_answers;
    QStringList m_requests;
};

QByteArray httpResponse(int status, const QByteArray& contentType, const QByteArray& body,
                        const QByteArray& extraHeaders = {});

// Pages in a temporary folder and a shown pane to load them in.
class PaneTest : public ::testing::Test {
protected:
    void SetUp() override;

    // Writes a page and returns its file:// address.
    QString page(const QString& name, const QString& html);
    // Navigates and waits for the load to end; false on time-out.
    bool load(platform::BrowserPane& pane, const QString& url);
    QVariant evaluate(platform::BrowserPane& pane, const QString& script);
    // A real mouse click at the centre of the element matched by selector.
    bool clickElement(platform::BrowserPane& pane, const QString& selector);

    QTemporaryDir m_dir;
    std::unique_ptr<platform::BrowserPane> m_pane;
};

} // namespace webtest
