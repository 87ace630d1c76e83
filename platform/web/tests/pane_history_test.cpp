// SPDX-License-Identifier: MIT
#include "pane_fixture.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;
using platform::BrowserPane;
using webtest::waitUntil;

namespace {

class PaneHistoryTest : public webtest::PaneTest {};

// The kiosk's back and forward buttons follow these.
TEST_F(PaneHistoryTest, CommandStateFollowsHistoryAndMovesAreAnnounced) {
    const QString a = page(u"a.htm"_s, u"<html><body>a</body></html>"_s);
    const QString b = page(u"b.htm"_s, u"<html><body>b</body></html>"_s);
    QList<std::pair<int, bool>> states;
    QObject::connect(m_pane.get(), &BrowserPane::CommandStateChange, m_pane.get(),
                     [&](int command, bool enabled) {
                         states.append({command, enabled});
                     });
    QStringList urls;
    bool refuse = false;
    QObject::connect(
        m_pane.get(), &BrowserPane::BeforeNavigate2, m_pane.get(),
        [&](const QString& url, bool* cancel) {
            urls << url;
            *cancel = refuse;
        },
        Qt::DirectConnection);

    EXPECT_FALSE(m_pane->GoBack());
    ASSERT_TRUE(load(*m_pane, a));
    EXPECT_EQ(states, (QList<std::pair<int, bool>>{{1, false}, {2, false}}));
    states.clear();
    ASSERT_TRUE(load(*m_pane, b));
    EXPECT_EQ(states, (QList<std::pair<int, bool>>{{2, true}}));

    states.clear();
    urls.clear();
    QSignalSpy complete(m_pane.get(), &BrowserPane::DocumentComplete);
    ASSERT_TRUE(m_pane->GoBack());
    ASSERT_TRUE(waitUntil([&] { return complete.count() > 0; }));
    EXPECT_EQ(urls, QStringList{a});
    EXPECT_EQ(m_pane->LocationURL(), a);
    EXPECT_EQ(states, (QList<std::pair<int, bool>>{{1, true}, {2, false}}));
    EXPECT_FALSE(m_pane->GoBack());

    // A history move from script is announced too, and can be refused.
    states.clear();
    urls.clear();
    ASSERT_TRUE(m_pane->GoForward());
    ASSERT_TRUE(waitUntil([&] { return complete.count() > 1; }));
    EXPECT_EQ(m_pane->LocationURL(), b);
    EXPECT_FALSE(m_pane->GoForward());
    refuse = true;
    m_pane->runJavaScript(u"history.back();"_s);
    ASSERT_TRUE(waitUntil([&] { return urls.size() == 2; }));
    EXPECT_EQ(urls, (QStringList{b, a}));
    refuse = false;
    const QString c = page(u"c.htm"_s, u"<html><body>c</body></html>"_s);
    ASSERT_TRUE(load(*m_pane, c));
    EXPECT_EQ(urls, (QStringList{b, a, c}));
    EXPECT_EQ(m_pane->LocationURL(), c);
}

TEST_F(PaneHistoryTest, BeginAndCompleteAlwaysPairAndSkipRefusedNavigations) {
    const QString a = page(u"a.htm"_s, uR"(<html><body style="margin:0">
        <a id="cmd" href="event:MENUOFF" style="display:block;height:40px">cmd</a>
        <a id="next" href="b.htm" style="display:block;height:40px">next</a></body></html>)"_s);
    page(u"b.htm"_s, u"<html><body>b</body></html>"_s);
    QString trace;
    QObject::connect(m_pane.get(), &BrowserPane::DownloadBegin, m_pane.get(),
                     [&] { trace += u'('; });
    QObject::connect(m_pane.get(), &BrowserPane::DownloadComplete, m_pane.get(),
                     [&] { trace += u')'; });
    QObject::connect(m_pane.get(), &BrowserPane::DocumentComplete, m_pane.get(),
                     [&] { trace += u'D'; });
    bool refuse = false;
    QStringList urls;
    QObject::connect(
        m_pane.get(), &BrowserPane::BeforeNavigate2, m_pane.get(),
        [&](const QString& url, bool* cancel) {
            urls << url;
            *cancel = refuse;
        },
        Qt::DirectConnection);

    ASSERT_TRUE(load(*m_pane, a));
    ASSERT_TRUE(clickElement(*m_pane, u"#cmd"_s));
    ASSERT_TRUE(waitUntil([&] { return urls.size() == 2; }));
    refuse = true;
    ASSERT_TRUE(clickElement(*m_pane, u"#next"_s));
    ASSERT_TRUE(waitUntil([&] { return urls.size() == 3; }));
    refuse = false;
    ASSERT_TRUE(clickElement(*m_pane, u"#next"_s));
    ASSERT_TRUE(waitUntil([&] { return trace.size() == 6; }));
    EXPECT_EQ(trace, u"(D)(D)"_s);
    EXPECT_TRUE(m_pane->LocationURL().endsWith(u"/b.htm"_s));
}

TEST_F(PaneHistoryTest, FramesAreAnnouncedAndCompleted) {
    const QString frame = page(u"frame.htm"_s, u"<html><body>frame</body></html>"_s);
    const QString outer =
        page(u"outer.htm"_s, u"<html><body><iframe src='frame.htm'></iframe></body></html>"_s);
    QStringList urls;
    QObject::connect(
        m_pane.get(), &BrowserPane::BeforeNavigate2, m_pane.get(),
        [&](const QString& url, bool*) { urls << url; }, Qt::DirectConnection);
    QSignalSpy complete(m_pane.get(), &BrowserPane::DocumentComplete);
    ASSERT_TRUE(load(*m_pane, outer));
    EXPECT_EQ(urls, (QStringList{outer, frame}));
    ASSERT_EQ(complete.count(), 2);
    EXPECT_EQ(complete.at(0).at(0).toString(), frame);
    EXPECT_EQ(complete.at(1).at(0).toString(), outer);
}

TEST_F(PaneHistoryTest, ZoomStepsHoldAcrossPages) {
    const QString a = page(u"a.htm"_s, u"<html><body>a</body></html>"_s);
    ASSERT_TRUE(load(*m_pane, a));
    const std::pair<int, double> steps[] = {{0, 0.8}, {1, 0.9}, {2, 1.0}, {3, 1.2}, {4, 1.4}};
    for (const auto& [step, factor] : steps) {
        EXPECT_TRUE(m_pane->ExecZoom(step));
        EXPECT_DOUBLE_EQ(m_pane->zoomFactor(), factor);
    }
    EXPECT_FALSE(m_pane->ExecZoom(5));
    EXPECT_FALSE(m_pane->ExecZoom(-1));
    EXPECT_DOUBLE_EQ(m_pane->zoomFactor(), 1.4);

    webtest::TinyHttpServer server;
    server.answer(u"/p"_s, webtest::httpResponse(200, "text/html", "<html><body>p</body></html>"));
    ASSERT_TRUE(load(*m_pane, server.url(u"/p"_s)));
    EXPECT_DOUBLE_EQ(m_pane->zoomFactor(), 1.4);
    const double ratio = evaluate(*m_pane, u"window.devicePixelRatio"_s).toDouble();
    EXPECT_NEAR(ratio, 1.4, 0.01);
}

// Input hooks go on the widget that really gets the pointer and keys.
TEST_F(PaneHistoryTest, InputFiltersSeeThePagesInput) {
    struct Counter : QObject {
        int presses = 0;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::MouseButtonPress)
                ++presses;
            return false;
        }
    } counter;
    m_pane->addInputEventFilter(&counter); // before the engine made the widget
    ASSERT_TRUE(load(*m_pane, page(u"in.htm"_s, uR"(<html><body style="margin:0">
        <input id="f" style="display:block;width:200px;height:30px"></body></html>)"_s)));
    ASSERT_TRUE(waitUntil([&] { return m_pane->inputWidget() != nullptr; }));
    ASSERT_TRUE(clickElement(*m_pane, u"#f"_s));
    EXPECT_EQ(counter.presses, 1);

    // Keys given to the input widget type into the focused field.
    QTest::keyClicks(m_pane->inputWidget(), u"abc"_s);
    ASSERT_TRUE(waitUntil([&] {
        return evaluate(*m_pane, u"document.getElementById('f').value"_s).toString() == u"abc"_s;
    }));

    m_pane->removeInputEventFilter(&counter);
    ASSERT_TRUE(clickElement(*m_pane, u"#f"_s));
    EXPECT_EQ(counter.presses, 1);
}

TEST_F(PaneHistoryTest, ContextMenuIsOffUntilAllowed) {
    EXPECT_FALSE(m_pane->contextMenuAllowed());
    m_pane->setContextMenuAllowed(true);
    EXPECT_TRUE(m_pane->contextMenuAllowed());
    m_pane->setContextMenuAllowed(false);
    EXPECT_FALSE(m_pane->contextMenuAllowed());
}

} // namespace
