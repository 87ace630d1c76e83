// SPDX-License-Identifier: MIT
#include "pane_fixture.h"

#include <QDir>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

using namespace Qt::StringLiterals;
using platform::BrowserPane;
using platform::PageClick;
using webtest::waitUntil;

namespace {

class PaneEventsTest : public webtest::PaneTest {};

// Collects DownloadBegin/DownloadComplete in order, to check they always pair.
struct Brackets {
    // Grows by '(' for each DownloadBegin and ')' for each DownloadComplete, so "()" is one
    // bracketed load and an unmatched '(' a load that never ended.
    QString trace;
    explicit Brackets(BrowserPane& pane) {
        // The pane is the receiver context, so these connections end when the pane is destroyed.
        QObject::connect(&pane, &BrowserPane::DownloadBegin, &pane, [this] { trace += u'('; });
        QObject::connect(&pane, &BrowserPane::DownloadComplete, &pane, [this] { trace += u')'; });
    }
};

TEST_F(PaneEventsTest, UnreachableAddressRaisesNavigateErrorWithoutEngineErrorPage) {
    ASSERT_TRUE(load(*m_pane, page(u"a.htm"_s, u"<html><body>a</body></html>"_s)));
    QSignalSpy error(m_pane.get(), &BrowserPane::NavigateError);
    QSignalSpy complete(m_pane.get(), &BrowserPane::DocumentComplete);
    Brackets brackets(*m_pane);

    // Nothing listens on this loopback port, so the load fails; load still returns true because
    // DownloadComplete ends a failed load too.
    ASSERT_TRUE(load(*m_pane, u"http://127.0.0.1:59999/"_s));
    ASSERT_EQ(error.count(), 1);
    EXPECT_EQ(error.at(0).at(0).toString(), u"http://127.0.0.1:59999/"_s);
    // A connection failure carries a negative code, unlike an HTTP status.
    EXPECT_LT(error.at(0).at(1).toInt(), 0);
    EXPECT_EQ(complete.count(), 0);
    // The failed load still gets exactly one begin and one complete, but no DocumentComplete.
    EXPECT_EQ(brackets.trace, u"()"_s);
    // The pane must not show the engine's own error page, whose text would name the error.
    const QString text = evaluate(*m_pane, u"document.documentElement.innerText"_s).toString();
    EXPECT_FALSE(text.contains(u"ERR_"_s)) << text.toStdString();
    EXPECT_FALSE(text.contains(u"refused"_s, Qt::CaseInsensitive)) << text.toStdString();
}

TEST_F(PaneEventsTest, HttpErrorStatusRaisesNavigateErrorWithTheStatus) {
    webtest::TinyHttpServer server;
    server.answer(u"/ok"_s,
                  webtest::httpResponse(200, "text/html", "<html><body>ok</body></html>"));
    QSignalSpy error(m_pane.get(), &BrowserPane::NavigateError);
    // A 200 answer raises no error, so the 404 below is the only one counted.
    ASSERT_TRUE(load(*m_pane, server.url(u"/ok"_s)));
    EXPECT_EQ(error.count(), 0);

    // DirectConnection runs the handler inside the emission, so *cancel is set before the pane
    // reads it; cancelling keeps the 404 body from completing as a document, which the check on
    // complete relies on.
    QObject::connect(
        m_pane.get(), &BrowserPane::NavigateError, m_pane.get(),
        [](const QString&, int, bool* cancel) { *cancel = true; }, Qt::DirectConnection);
    QSignalSpy complete(m_pane.get(), &BrowserPane::DocumentComplete);
    ASSERT_TRUE(load(*m_pane, server.url(u"/missing"_s)));
    ASSERT_EQ(error.count(), 1);
    EXPECT_EQ(error.at(0).at(0).toString(), server.url(u"/missing"_s));
    // The code is the HTTP status itself, positive unlike the connection failure above.
    EXPECT_EQ(error.at(0).at(1).toInt(), 404);
    EXPECT_EQ(complete.count(), 0);
}

// Redirects are navigations too: a blocked target must be seen, not only the first address.
TEST_F(PaneEventsTest, RedirectTargetsAreAnnounced) {
    webtest::TinyHttpServer server;
    server.answer(u"/final"_s,
                  webtest::httpResponse(200, "text/html", "<html><body>f</body></html>"));
    // The port is known only once the server is constructed, so the Location header is built from
    // url() of the same server.
    server.answer(u"/jump"_s, webtest::httpResponse(
                                  302, "text/html", "",
                                  "Location: " + server.url(u"/final"_s).toLatin1() + "\r\n"));
    QStringList urls;
    // Urls are collected inside the emission; cancel is left untouched, so both hops go ahead.
    QObject::connect(
        m_pane.get(), &BrowserPane::BeforeNavigate2, m_pane.get(),
        [&](const QString& url, bool*) { urls << url; }, Qt::DirectConnection);
    ASSERT_TRUE(load(*m_pane, server.url(u"/jump"_s)));
    // The first address and the redirect target both pass through BeforeNavigate2, in that order.
    EXPECT_EQ(urls, (QStringList{server.url(u"/jump"_s), server.url(u"/final"_s)}));
    EXPECT_EQ(m_pane->LocationURL(), server.url(u"/final"_s));
}

// Attract screens and menu pages on the kiosk's disk move on to the web by themselves; that
// must load like a tapped link does.
TEST_F(PaneEventsTest, LocalPagesForwardToTheWebByScriptAndRefresh) {
    webtest::TinyHttpServer server;
    server.answer(u"/by-script.htm"_s, webtest::httpResponse(200, "text/html", "<p>script</p>"));
    server.answer(u"/by-refresh.htm"_s, webtest::httpResponse(200, "text/html", "<p>refresh</p>"));
    // Each case is a local page that moves itself to a server page, once by assigning
    // location.href and once by a zero-second refresh; %1 is replaced by the target address.
    const struct {
        QString name;
        QString html;
        QString path;
    } cases[] = {
        {u"script.htm"_s, u"<script>location.href = '%1';</script>"_s, u"/by-script.htm"_s},
        {u"refresh.htm"_s, u"<meta http-equiv=\"refresh\" content=\"0;url=%1\">"_s,
         u"/by-refresh.htm"_s},
    };
    QSignalSpy error(m_pane.get(), &BrowserPane::NavigateError);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const QString target = server.url(c.path);
        // Navigate instead of load: the local page's own load ends first, so the wait must be for
        // the final address.
        m_pane->Navigate(page(c.name, c.html.arg(target)));
        EXPECT_TRUE(waitUntil([&] { return m_pane->LocationURL() == target; }));
        // requests() shows the server was really asked, not only that the address changed.
        EXPECT_TRUE(server.requests().contains(c.path));
    }
    // Neither kind of forwarding from a file page to the web may be reported as an error.
    EXPECT_EQ(error.count(), 0);
}

TEST_F(PaneEventsTest, WebPagesCannotReadLocalFiles) {
    const QString secret = page(u"secret.txt"_s, u"kiosk-secret"_s);
    webtest::TinyHttpServer server;
    server.answer(u"/reader.htm"_s, webtest::httpResponse(200, "text/html", "<p>reader</p>"));
    ASSERT_TRUE(load(*m_pane, server.url(u"/reader.htm"_s)));
    // Whether the request throws or returns nothing useful, the secret text must not come back.
    const QString read =
        evaluate(*m_pane, u"(() => { try { const x = new XMLHttpRequest();"
                          u" x.open('GET', '%1', false); x.send(); return x.responseText; }"
                          u" catch (e) { return 'refused'; } })()"_s.arg(secret))
            .toString();
    EXPECT_FALSE(read.contains(u"kiosk-secret"_s)) << read.toStdString();
}

TEST_F(PaneEventsTest, DownloadsAreRefusedAndReported) {
    webtest::TinyHttpServer server;
    // The pid makes the file name unique to this test process, so files left by another run cannot
    // decide the folder checks below.
    const QString name = u"lumikio-test-%1.bin"_s.arg(QCoreApplication::applicationPid());
    // The attachment disposition turns the response into a download rather than a page.
    server.answer(u"/"_s + name,
                  webtest::httpResponse(200, "application/octet-stream", QByteArray(4096, 'x'),
                                        "Content-Disposition: attachment; filename=\"" +
                                            name.toLatin1() + "\"\r\n"));
    const QString url = page(u"links.htm"_s, uR"(<html><body style="margin:0">
        <a id="get" href="%1" style="display:block;height:40px">get</a></body></html>)"_s.arg(
                                                 server.url(u"/"_s + name)));
    ASSERT_TRUE(load(*m_pane, url));
    QSignalSpy download(m_pane.get(), &BrowserPane::FileDownload);
    QSignalSpy error(m_pane.get(), &BrowserPane::NavigateError);
    Brackets brackets(*m_pane);

    // A real pointer click on the link starts the download from input in the page.
    ASSERT_TRUE(clickElement(*m_pane, u"#get"_s));
    ASSERT_TRUE(waitUntil([&] { return download.count() > 0; }));
    // FileDownload carries the address of the refused file.
    EXPECT_EQ(download.at(0).at(0).toString(), server.url(u"/"_s + name));
    EXPECT_EQ(error.count(), 0);
    // The pane stays on its page; give a download the time to write before looking.
    ASSERT_TRUE(load(*m_pane, url));
    EXPECT_EQ(m_pane->LocationURL(), url);
    // However many loads ran around the download, each begin must have its complete.
    EXPECT_EQ(brackets.trace.count(u'('), brackets.trace.count(u')'));
    // Any file starting with the name, in the user's download folder, the home folder or the
    // test's page folder, means the download was written.
    for (const QString& folder :
         {QStandardPaths::writableLocation(QStandardPaths::DownloadLocation), QDir::homePath(),
          m_dir.path()}) {
        EXPECT_TRUE(QDir(folder).entryList({name + u"*"_s}).isEmpty()) << folder.toStdString();
    }
}

// One element of the form page: its selector, and the tag, type and contentEditable that its click
// report must carry.
struct ClickCase {
    const char* selector;
    QString tag;
    QString type;
    bool editable;
};

class PageClickTest : public webtest::PaneTest, public ::testing::WithParamInterface<ClickCase> {};

// Real pointer clicks, seen even when the page stops the event.
TEST_P(PageClickTest, ReportsTheClickedElement) {
    // Each element fills its own 30-pixel row, so the centre point clickElement picks hits only
    // that element; #edit stops propagation and #back cancels its default action.
    const QString url = page(u"form.htm"_s, uR"(<html><body style="margin:0">
        <input id="text" style="display:block;width:200px;height:30px">
        <input id="pass" type="password" style="display:block;width:200px;height:30px">
        <textarea id="area" style="display:block;width:200px;height:30px"></textarea>
        <div id="edit" contenteditable="true" style="height:30px">edit</div>
        <a id="back" href="#" onclick="history.back();return false;" style="display:block;height:30px">back</a>
        <script>document.getElementById('edit').addEventListener('click', e => e.stopPropagation());</script>
        </body></html>)"_s);
    ASSERT_TRUE(load(*m_pane, url));
    QSignalSpy clicks(m_pane.get(), &BrowserPane::DocumentClick);
    ASSERT_TRUE(clickElement(*m_pane, QString::fromLatin1(GetParam().selector)));
    ASSERT_TRUE(waitUntil([&] { return clicks.count() > 0; }));
    const auto click = clicks.at(0).at(0).value<PageClick>();
    EXPECT_EQ(click.tagName, GetParam().tag);
    EXPECT_EQ(click.type, GetParam().type);
    EXPECT_EQ(click.contentEditable, GetParam().editable);
    // The html must begin with the lowercase tag, e.g. "<input" for INPUT.
    EXPECT_TRUE(click.outerHtml.startsWith(u"<"_s + GetParam().tag.toLower()))
        << click.outerHtml.toStdString();
}

// A textarea's DOM type is "textarea"; the div and the link have no type, so their reports carry
// an empty one. Each test is named by its selector without the '#', e.g. "text" for "#text".
INSTANTIATE_TEST_SUITE_P(Elements, PageClickTest,
                         ::testing::Values(ClickCase{"#text", u"INPUT"_s, u"text"_s, false},
                                           ClickCase{"#pass", u"INPUT"_s, u"password"_s, false},
                                           ClickCase{"#area", u"TEXTAREA"_s, u"textarea"_s, false},
                                           ClickCase{"#edit", u"DIV"_s, u""_s, true},
                                           ClickCase{"#back", u"A"_s, u""_s, false}),
                         [](const auto& info) { return std::string(info.param.selector + 1); });

TEST_F(PaneEventsTest, BackLinkHtmlIsReported) {
    ASSERT_TRUE(load(*m_pane, page(u"b.htm"_s, uR"(<html><body style="margin:0">
        <a id="back" href="javascript:history.back();return false;" style="display:block;height:30px">back</a>
        </body></html>)"_s)));
    QSignalSpy clicks(m_pane.get(), &BrowserPane::DocumentClick);
    ASSERT_TRUE(clickElement(*m_pane, u"#back"_s));
    ASSERT_TRUE(waitUntil([&] { return clicks.count() > 0; }));
    // Both sides are compared in upper case, so letter case in the reported html does not matter.
    EXPECT_TRUE(clicks.at(0).at(0).value<PageClick>().outerHtml.toUpper().contains(
        u"HISTORY.BACK();RETURN FALSE;"_s));
}

TEST_F(PaneEventsTest, PagesCannotFakeReports) {
    ASSERT_TRUE(load(*m_pane, page(u"f.htm"_s, u"<html><body>f</body></html>"_s)));
    QSignalSpy clicks(m_pane.get(), &BrowserPane::DocumentClick);
    QSignalSpy wheel(m_pane.get(), &BrowserPane::DocumentWheel);
    // Everything a page could find out about the reporter from its own world.
    m_pane->runJavaScript(u"console.log(':click:{\"tag\":\"INPUT\",\"type\":\"text\"}');"
                          "for (const k of Object.keys(window)) console.log(k + ':wheel:{}');"_s);
    const QString url = page(u"g.htm"_s, u"<html><body>g</body></html>"_s);
    // Loading another page gives the pane time to handle those console messages before the counts
    // are read.
    ASSERT_TRUE(load(*m_pane, url));
    EXPECT_EQ(clicks.count(), 0);
    EXPECT_EQ(wheel.count(), 0);
    // The page's own world must see no globals named tag or send.
    EXPECT_TRUE(
        evaluate(*m_pane, u"typeof tag === 'undefined' && typeof send === 'undefined'"_s).toBool());
}

TEST_F(PaneEventsTest, WheelAndMoveAreReported) {
    ASSERT_TRUE(
        load(*m_pane, page(u"w.htm"_s, u"<html><body style='height:3000px'>w</body></html>"_s)));
    QSignalSpy wheel(m_pane.get(), &BrowserPane::DocumentWheel);
    QSignalSpy move(m_pane.get(), &BrowserPane::DocumentMouseMove);
    // Events go to the widget that receives the page's input, not to the pane itself.
    QWidget* input = m_pane->inputWidget();
    ASSERT_NE(input, nullptr);
    // Input reaching a page before its first frame is drawn is dropped; keep moving until seen.
    int step = 0;
    ASSERT_TRUE(waitUntil([&] {
        ++step;
        // The x position cycles through 50 values so that each call is a real move; the wheel
        // event is sent at the same point.
        const QPointF at(100 + step % 50, 100);
        QTest::mouseMove(input, at.toPoint());
        // An angle delta of -120 is one wheel notch downwards, on a body 3000 pixels tall so the
        // page can scroll.
        QWheelEvent event(at, input->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(input, &event);
        return wheel.count() > 0 && move.count() > 0;
    }));
}

} // namespace
