// SPDX-License-Identifier: MIT
#include "pane_fixture.h"

#include <QDir>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

using namespace Qt::StringLiterals;
using platform::BrowserPane;
using platform::PageClick;
using test_support::WaitUntil;

namespace {

// Records every BeforeNavigate2 of a pane and cancels those cancelIf picks.
struct NavigationLog {
    // Every announced address, in order of emission, including the ones that were cancelled.
    QStringList urls;
    std::function<bool(const QString&)> cancelIf = [](const QString&) { return false; };

    // The direct connection runs the handler inside the emission, so the answer written through
    // cancel is in place before the pane reads it.
    void attach(BrowserPane& pane) {
        QObject::connect(
            &pane, &BrowserPane::BeforeNavigate2, &pane,
            [this](const QString& url, bool* cancel) {
                urls << url;
                *cancel = cancelIf(url);
            },
            Qt::DirectConnection);
    }
};

// A plain alias of the shared pane fixture, which supplies m_pane, m_dir and the page, load,
// clickElement and evaluate helpers used below.
class BrowserPaneTest : public webtest::PaneTest {};

// One Navigate must give exactly one BeforeNavigate2 with the text as passed, then one
// DocumentComplete carrying that same text, with LocationURL matching it.
TEST_F(BrowserPaneTest, NavigateAnnouncesTheExactTextOnceAndLoads) {
    NavigationLog log;
    log.attach(*m_pane);
    QSignalSpy complete(m_pane.get(), &BrowserPane::DocumentComplete);
    const QString url = page(u"start.htm"_s, u"<html><body>start</body></html>"_s);

    ASSERT_TRUE(load(*m_pane, url));
    EXPECT_EQ(log.urls, QStringList{url});
    ASSERT_EQ(complete.count(), 1);
    EXPECT_EQ(complete.at(0).at(0).toString(), url);
    EXPECT_EQ(m_pane->LocationURL(), url);
}

// The engine re-spells addresses (case, slashes, escapes); the pane must still announce each
// Navigate once, with the kiosk's own spelling.
TEST_F(BrowserPaneTest, NavigateAnnouncesOnceWhateverTheSpelling) {
    webtest::TinyHttpServer server;
    server.answer(u"/"_s, webtest::httpResponse(200, "text/html", "<html><body>r</body></html>"));
    server.answer(u"/Page"_s,
                  webtest::httpResponse(200, "text/html", "<html><body>p</body></html>"));
    const QString spaced = page(u"with space.htm"_s, u"<html><body>s</body></html>"_s);
    const QString japanese = page(u"お知らせ ページ.htm"_s, u"<html><body>j</body></html>"_s);
    // An empty path gives the server's root without a trailing slash, one of the spellings the
    // engine would otherwise rewrite.
    const QString root = server.url(QString());
    const QString texts[] = {
        root,                                               // no trailing slash
        root.toUpper() + u"/Page"_s,                        // upper-case scheme
        server.url(u"/./Page"_s),                           // dot segment
        spaced,                                             // %20 in a file address
        m_dir.filePath(u"with space.htm"_s),                // a plain path
        u"file://"_s + m_dir.filePath(u"with space.htm"_s), // a raw space
        japanese,                                           // non-ASCII file name
    };
    for (const QString& text : texts) {
        QStringList urls;
        // Connected per text and dropped after the load, so urls holds only the announcements of
        // this one Navigate.
        const auto connection = QObject::connect(
            m_pane.get(), &BrowserPane::BeforeNavigate2, m_pane.get(),
            [&](const QString& url, bool*) { urls << url; }, Qt::DirectConnection);
        // A fresh spy for each text, so the count checks that this single load completed exactly
        // once.
        QSignalSpy complete(m_pane.get(), &BrowserPane::DocumentComplete);
        ASSERT_TRUE(load(*m_pane, text)) << text.toStdString();
        QObject::disconnect(connection);
        EXPECT_EQ(urls, QStringList{text});
        EXPECT_EQ(complete.count(), 1) << text.toStdString();
    }
}

// Whatever the kiosk hands to Navigate reaches the handler untouched; a cancel loads nothing.
TEST_F(BrowserPaneTest, CancelledNavigateLoadsNothing) {
    const QString first = page(u"first.htm"_s, u"<html><body>first</body></html>"_s);
    const QString blocked = page(u"blocked.htm"_s, u"<html><body>blocked</body></html>"_s);
    // Unloadable schemes, odd case and stray spaces are included: the handler must receive "
    // GOHOME " with its spaces and the upper-case scheme untouched.
    const QString texts[] = {blocked, u"event:MENULEFT"_s, u"EVENT: GOHOME "_s,
                             u"HTTP://SHUTDOWN"_s, u"HTTP://MNT"_s};
    ASSERT_TRUE(load(*m_pane, first));

    NavigationLog log;
    log.cancelIf = [](const QString&) { return true; };
    log.attach(*m_pane);
    QSignalSpy begin(m_pane.get(), &BrowserPane::DownloadBegin);
    QSignalSpy complete(m_pane.get(), &BrowserPane::DocumentComplete);
    QSignalSpy error(m_pane.get(), &BrowserPane::NavigateError);
    // Navigate still reports success for a call that the handler cancelled.
    for (const QString& text : texts)
        EXPECT_TRUE(m_pane->Navigate(text)) << text.toStdString();
    EXPECT_EQ(log.urls, QStringList(std::begin(texts), std::end(texts)));

    // Anything started by a cancelled call would show before a later real load ends.
    log.cancelIf = [](const QString&) { return false; };
    const QString last = page(u"last.htm"_s, u"<html><body>last</body></html>"_s);
    // The final real load works as a barrier: if a cancelled call had started anything,
    // DownloadBegin, DocumentComplete or NavigateError would count more than this one load.
    ASSERT_TRUE(load(*m_pane, last));
    EXPECT_EQ(begin.count(), 1);
    ASSERT_EQ(complete.count(), 1);
    EXPECT_EQ(complete.at(0).at(0).toString(), last);
    EXPECT_EQ(error.count(), 0);
}

TEST_F(BrowserPaneTest, NavigateRefusesSchemesItCannotLoad) {
    const QString first = page(u"first.htm"_s, u"<html><body>first</body></html>"_s);
    ASSERT_TRUE(load(*m_pane, first));
    NavigationLog log;
    log.attach(*m_pane);
    QSignalSpy begin(m_pane.get(), &BrowserPane::DownloadBegin);
    for (const QString& text :
         {u"event:MENULEFT"_s, u"mailto:a@example.com"_s, u"javascript:alert(1)"_s}) {
        EXPECT_FALSE(m_pane->Navigate(text)) << text.toStdString();
    }
    EXPECT_EQ(log.urls.size(), 3);
    EXPECT_EQ(begin.count(), 0);
    EXPECT_EQ(m_pane->LocationURL(), first);
}

// Page commands are links; the engine lower-cases the scheme only, and never loads them.
TEST_F(BrowserPaneTest, PageCommandLinksReachTheHandlerAndLoadNothing) {
    const QString url = page(u"commands.htm"_s, uR"(<html><body style="margin:0">
        <a id="left" href="event:MENULEFT" style="display:block;height:40px">left</a>
        <a id="home" href="EVENT:GoHome" style="display:block;height:40px">home</a>
        <a id="call" href="EVENT:CALL?192.168.0.10_2" style="display:block;height:40px">call</a>
        </body></html>)"_s);
    ASSERT_TRUE(load(*m_pane, url));
    NavigationLog log; // does not cancel: the pane must still refuse the unknown scheme
    log.attach(*m_pane);
    QSignalSpy begin(m_pane.get(), &BrowserPane::DownloadBegin);

    // The engine lower-cases only the scheme: "EVENT:GoHome" arrives as "event:GoHome" and the
    // query of the call link survives unchanged.
    const std::pair<QString, QString> cases[] = {{u"#left"_s, u"event:MENULEFT"_s},
                                                 {u"#home"_s, u"event:GoHome"_s},
                                                 {u"#call"_s, u"event:CALL?192.168.0.10_2"_s}};
    for (const auto& [selector, expected] : cases) {
        log.urls.clear();
        ASSERT_TRUE(clickElement(*m_pane, selector));
        // A click reaches the handler asynchronously, so the test waits for the first announcement
        // before comparing.
        ASSERT_TRUE(WaitUntil([&] { return !log.urls.isEmpty(); })) << selector.toStdString();
        EXPECT_EQ(log.urls, QStringList{expected});
    }
    // A script-made command (no user gesture) arrives as well.
    log.urls.clear();
    // A script assignment, which has no user gesture behind it, must be announced in the same way
    // as a clicked link.
    m_pane->runJavaScript(u"location.href = 'EVENT:CLOSE';"_s);
    ASSERT_TRUE(WaitUntil([&] { return !log.urls.isEmpty(); }));
    EXPECT_EQ(log.urls, QStringList{u"event:CLOSE"_s});

    EXPECT_EQ(begin.count(), 0);
    EXPECT_EQ(m_pane->LocationURL(), url);
    // The page is still the one that was loaded, so none of the commands replaced the document.
    EXPECT_EQ(evaluate(*m_pane, u"document.getElementById('left') !== null"_s).toBool(), true);
}

// The kiosk's guard answers a page command by navigating from inside the handler.
TEST_F(BrowserPaneTest, HandlerMayNavigateTheSamePaneFromInsideBeforeNavigate2) {
    const QString home = page(u"home.htm"_s, u"<html><body>home</body></html>"_s);
    const QString url = page(u"cmd.htm"_s, uR"(<html><body style="margin:0">
        <a id="go" href="event:GOHOME" style="display:block;height:40px">go</a></body></html>)"_s);
    ASSERT_TRUE(load(*m_pane, url));
    // Cancels the command and starts a new Navigate while still inside the emission. The nested
    // BeforeNavigate2 for home does not start with event:, so the handler lets it through.
    QObject::connect(
        m_pane.get(), &BrowserPane::BeforeNavigate2, m_pane.get(),
        [&](const QString& target, bool* cancel) {
            if (target.startsWith(u"event:"_s, Qt::CaseInsensitive)) {
                *cancel = true;
                m_pane->Navigate(home);
            }
        },
        Qt::DirectConnection);
    QSignalSpy complete(m_pane.get(), &BrowserPane::DocumentComplete);
    ASSERT_TRUE(clickElement(*m_pane, u"#go"_s));
    ASSERT_TRUE(WaitUntil([&] { return complete.count() > 0; }));
    EXPECT_EQ(complete.at(0).at(0).toString(), home);
    EXPECT_EQ(m_pane->LocationURL(), home);
}

struct NewWindowCase {
    const char* name;
    QString body;
    QString action; // script run in the page
    // When set, the catcher loads a page of its own before the test, so the catch must also work
    // on a pane with history.
    bool preload;   // the catcher has a page of its own already
};

class NewWindowTest : public webtest::PaneTest,
                      public ::testing::WithParamInterface<NewWindowCase> {};

// New windows end in the catcher's BeforeNavigate2, which hands them to the main pane.
TEST_P(NewWindowTest, FirstNavigationReachesTheCatcher) {
    const auto& [name, body, action, preload] = GetParam();
    // The catcher is a separate pane; only its BeforeNavigate2 is used, and it cancels there and
    // forwards the address to the main pane.
    BrowserPane catcher; // never shown, like the kiosk's
    m_pane->setNewWindowCatcher(&catcher);
    if (preload) {
        ASSERT_TRUE(load(catcher, page(u"blank.htm"_s, u"<html><body></body></html>"_s)));
    }
    const QString target = page(u"target.htm"_s, u"<html><body>target</body></html>"_s);
    const QString other = page(u"other.htm"_s, u"<html><body>other</body></html>"_s);
    const QString opener = page(u"opener.htm"_s, body);
    ASSERT_TRUE(load(*m_pane, opener));

    QStringList caught;
    QObject::connect(
        &catcher, &BrowserPane::BeforeNavigate2, &catcher,
        [&](const QString& url, bool* cancel) {
            caught << url;
            *cancel = true;
            m_pane->Navigate(url);
        },
        Qt::DirectConnection);
    QSignalSpy newWindow(m_pane.get(), &BrowserPane::NewWindow2);
    QSignalSpy complete(m_pane.get(), &BrowserPane::DocumentComplete);

    // Twice: the catcher must keep working after its first catch.
    for (const QString& wanted : {target, other}) {
        complete.clear();
        // action is copied before replace, which edits in place, so the parameter keeps its @URL@
        // placeholder for the second round.
        m_pane->runJavaScript(QString(action).replace(u"@URL@"_s, wanted));
        ASSERT_TRUE(WaitUntil([&] { return complete.count() > 0; })) << wanted.toStdString();
        EXPECT_EQ(caught.last(), wanted);
        EXPECT_EQ(m_pane->LocationURL(), wanted);
        // The opener is loaded again, so the next round starts from the same page.
        ASSERT_TRUE(load(*m_pane, opener));
    }
    // NewWindow2 fires on the opening pane once per attempt, here twice.
    EXPECT_EQ(newWindow.count(), 2);
    EXPECT_EQ(caught.size(), 2);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, NewWindowTest,
    ::testing::Values(
        NewWindowCase{"targetBlank", u"<html><body><a id='a' target='_blank'>x</a></body></html>"_s,
                      u"const a = document.getElementById('a'); a.href = '@URL@'; a.click();"_s,
                      false},
        NewWindowCase{"windowOpen", u"<html><body>x</body></html>"_s, u"window.open('@URL@');"_s,
                      false},
        NewWindowCase{"windowOpenLoadedCatcher", u"<html><body>x</body></html>"_s,
                      u"window.open('@URL@');"_s, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BrowserPaneTest, NewWindowsAreRefusedWithoutACatcherOrWhenCancelled) {
    const QString target = page(u"target.htm"_s, u"<html><body>target</body></html>"_s);
    const QString opener = page(u"opener.htm"_s, u"<html><body>x</body></html>"_s);
    ASSERT_TRUE(load(*m_pane, opener));
    NavigationLog log;
    log.attach(*m_pane);
    QSignalSpy newWindow(m_pane.get(), &BrowserPane::NewWindow2);
    m_pane->runJavaScript(u"window.open('%1');"_s.arg(target));
    // With no catcher set, NewWindow2 is still emitted, but the window goes nowhere.
    ASSERT_TRUE(WaitUntil([&] { return newWindow.count() == 1; }));

    BrowserPane catcher;
    m_pane->setNewWindowCatcher(&catcher);
    // A NewWindow2 handler that cancels must stop the address from ever reaching the catcher that
    // is now set.
    QObject::connect(
        m_pane.get(), &BrowserPane::NewWindow2, m_pane.get(), [](bool* cancel) { *cancel = true; },
        Qt::DirectConnection);
    NavigationLog caught;
    caught.attach(catcher);
    m_pane->runJavaScript(u"window.open('%1');"_s.arg(target));
    ASSERT_TRUE(WaitUntil([&] { return newWindow.count() == 2; }));

    // A late new-window navigation would land before this load ends.
    ASSERT_TRUE(load(*m_pane, opener));
    EXPECT_TRUE(caught.urls.isEmpty()) << caught.urls.join(u' ').toStdString();
    // Only the opener itself was announced on the main pane; neither window.open turned into a
    // navigation there.
    EXPECT_EQ(log.urls, QStringList{opener});
    EXPECT_EQ(m_pane->LocationURL(), opener);
}

// The engine reports window.close() by itself only for a one-entry history.
TEST_F(BrowserPaneTest, WindowCloseIsReportedWhateverTheHistory) {
    const QString first = page(u"first.htm"_s, u"<html><body>first</body></html>"_s);
    const QString second = page(u"second.htm"_s, u"<html><body>second</body></html>"_s);
    // With 3 entries the history is first, second, first (i % 2 picks second only at i = 1), so
    // the location is first in both rounds.
    for (int entries : {1, 3}) {
        BrowserPane pane;
        pane.show();
        for (int i = 0; i < entries; ++i)
            ASSERT_TRUE(load(pane, i % 2 ? second : first));
        NavigationLog log;
        log.attach(pane);
        int closing = 0;
        QObject::connect(
            &pane, &BrowserPane::WindowClosing, &pane,
            [&](bool* cancel) {
                ++closing;
                *cancel = true;
            },
            Qt::DirectConnection);
        pane.runJavaScript(u"window.close();"_s);
        ASSERT_TRUE(WaitUntil([&] { return closing > 0; })) << entries;
        EXPECT_EQ(closing, 1);
        // The close hook's event: navigation is not announced as a navigation, and the cancelled
        // close leaves the pane shown.
        EXPECT_TRUE(log.urls.isEmpty()) << log.urls.join(u' ').toStdString();
        EXPECT_TRUE(pane.isVisible());
        EXPECT_EQ(pane.LocationURL(), first);
    }
}

// The kiosk answers window.close() by going back, from inside the handler.
TEST_F(BrowserPaneTest, WindowClosingHandlerMayGoBack) {
    const QString first = page(u"first.htm"_s, u"<html><body>first</body></html>"_s);
    const QString second = page(u"second.htm"_s, uR"HTML(<html><body style="margin:0">
        <button id="close" onclick="window.close()" style="width:100px;height:40px">x</button>
        </body></html>)HTML"_s);
    ASSERT_TRUE(load(*m_pane, first));
    ASSERT_TRUE(load(*m_pane, second));
    bool wentBack = false;
    QObject::connect(
        m_pane.get(), &BrowserPane::WindowClosing, m_pane.get(),
        [&](bool* cancel) {
            *cancel = true;
            // GoBack is called from inside the WindowClosing emission; it must succeed and lead to
            // a completed load of the earlier page.
            wentBack = m_pane->GoBack();
        },
        Qt::DirectConnection);
    QSignalSpy complete(m_pane.get(), &BrowserPane::DocumentComplete);
    ASSERT_TRUE(clickElement(*m_pane, u"#close"_s));
    ASSERT_TRUE(WaitUntil([&] { return complete.count() > 0; }));
    EXPECT_TRUE(wentBack);
    EXPECT_EQ(m_pane->LocationURL(), first);
}

TEST_F(BrowserPaneTest, UncancelledWindowCloseHidesThePane) {
    ASSERT_TRUE(load(*m_pane, page(u"a.htm"_s, u"<html><body>a</body></html>"_s)));
    QSignalSpy closing(m_pane.get(), &BrowserPane::WindowClosing);
    m_pane->runJavaScript(u"window.close();"_s);
    ASSERT_TRUE(WaitUntil([&] { return closing.count() > 0; }));
    // With no handler cancelling, the pane hides itself on window.close().
    EXPECT_FALSE(m_pane->isVisible());
}

} // namespace
