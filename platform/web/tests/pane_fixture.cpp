// SPDX-License-Identifier: MIT
#include "pane_fixture.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFile>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace webtest {

// Polls done() every 20 milliseconds, spinning a nested event loop in between so that signals and
// network replies are delivered; done() is checked again after the last spin, so a condition met
// just before the deadline still counts.
bool waitUntil(const std::function<bool()>& done, int ms) {
    const QDeadlineTimer deadline(ms);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QEventLoop loop;
        QTimer::singleShot(20, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

QByteArray httpResponse(int status, const QByteArray& contentType, const QByteArray& body,
                        const QByteArray& extraHeaders) {
    // The reason phrase is a fixed "X"; extraHeaders must end in CRLF themselves because the blank
    // line follows them directly, and Content-Length with Connection: close marks where the body
    // ends.
    QByteArray head = "HTTP/1.1 " + QByteArray::number(status) +
                      " X\r\nContent-Type: " + contentType +
                      "\r\nContent-Length: " + QByteArray::number(body.size()) +
                      "\r\nConnection: close\r\n" + extraHeaders + "\r\n";
    return head + body;
}

TinyHttpServer::TinyHttpServer() {
    // No port is given, so the system picks a free one, which url() reads back.
    m_server.listen(QHostAddress::LocalHost);
    QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
        while (QTcpSocket* socket = m_server.nextPendingConnection()) {
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                // Peeks without consuming until the blank line ending the headers has come, since
                // a request may arrive over several reads.
                const QByteArray request = socket->peek(socket->bytesAvailable());
                if (!request.contains("\r\n\r\n"))
                    return;
                // The path is the second word of the request line, e.g. "/ok" from "GET /ok
                // HTTP/1.1"; a line with a single word gives an empty path.
                const QList<QByteArray> first = request.left(request.indexOf("\r\n")).split(' ');
                const QString path = first.size() > 1 ? QString::fromLatin1(first[1]) : QString();
                // Drains what has arrived, so the same request is not handled twice.
                socket->readAll();
                m_requests << path;
                // Each path is recorded before its reply; paths with no canned answer get a 404
                // page.
                socket->write(m_answers.value(
                    path, httpResponse(404, "text/html", "<html><body>none</body></html>")));
                socket->disconnectFromHost();
            });
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

QString TinyHttpServer::url(const QString& path) const {
    return u"http://127.0.0.1:%1%2"_s.arg(m_server.serverPort()).arg(path);
}

void PaneTest::SetUp() {
    ASSERT_TRUE(m_dir.isValid());
    // Each test gets a fresh pane, shown at 800 x 600, so clicks and page geometry land in a real
    // viewport.
    m_pane = std::make_unique<platform::BrowserPane>();
    m_pane->resize(800, 600);
    m_pane->show();
}

QString PaneTest::page(const QString& name, const QString& html) {
    QFile file(m_dir.filePath(name));
    // A failure to open the file is recorded but does not stop the test; the address is returned
    // anyway.
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(html.toUtf8());
    return QUrl::fromLocalFile(file.fileName()).toString();
}

bool PaneTest::load(platform::BrowserPane& pane, const QString& url) {
    // The spy exists before Navigate, so a DownloadComplete raised during the call is not missed;
    // a failed load ends with it too.
    QSignalSpy done(&pane, &platform::BrowserPane::DownloadComplete);
    if (!pane.Navigate(url))
        return false;
    return waitUntil([&] { return done.count() > 0; });
}

QVariant PaneTest::evaluate(platform::BrowserPane& pane, const QString& script) {
    QVariant result;
    bool finished = false;
    pane.runJavaScript(script, [&](const QVariant& value) {
        result = value;
        finished = true;
    });
    // A time-out is not reported: the result then stays an invalid QVariant.
    waitUntil([&] { return finished; });
    return result;
}

bool PaneTest::clickElement(platform::BrowserPane& pane, const QString& selector) {
    // A selector that matches nothing makes the script throw, so the result is not a two-element
    // list and no click is sent.
    const QVariantList rect =
        evaluate(pane, u"(() => { const r = document.querySelector('%1').getBoundingClientRect();"
                       " return [r.left + r.width / 2, r.top + r.height / 2]; })()"_s.arg(selector))
            .toList();
    QWidget* input = pane.inputWidget();
    if (rect.size() != 2 || !input)
        return false;
    // The centre is in CSS pixels of the viewport, truncated to whole widget pixels.
    const QPoint at(int(rect[0].toDouble()), int(rect[1].toDouble()));
    QTest::mouseClick(input, Qt::LeftButton, Qt::NoModifier, at);
    return true;
}

} // namespace webtest
