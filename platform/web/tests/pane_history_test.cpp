// SPDX-License-Identifier: MIT
#include "pane_fixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <csignal>
#include <sys/types.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using platform::BrowserPane;
using test_support::WaitUntil;

namespace {

class PaneHistoryTest : public webtest::PaneTest {};

// The kiosk's back and forward buttons follow these.
TEST_F(PaneHistoryTest, CommandStateFollowsHistoryAndMovesAreAnnounced) {
    const QString a = page(u"a.htm"_s, u"<html><body>a</body></html>"_s);
    const QString b = page(u"b.htm"_s, u"<html><body>b</body></html>"_s);
    // Every CommandStateChange as (command, enabled), in the order emitted.
    QList<std::pair<int, bool>> states;
    QObject::connect(m_pane.get(), &BrowserPane::CommandStateChange, m_pane.get(),
                     [&](int command, bool enabled) {
                         states.append({command, enabled});
                     });
    QStringList urls;
    bool refuse = false;
    // DirectConnection writes *cancel inside the emission, so refuse decides whether each
    // navigation goes ahead.
    QObject::connect(
        m_pane.get(), &BrowserPane::BeforeNavigate2, m_pane.get(),
        [&](const QString& url, bool* cancel) {
            urls << url;
            *cancel = refuse;
        },
        Qt::DirectConnection);

    // With no history yet, GoBack refuses.
    EXPECT_FALSE(m_pane->GoBack());
    ASSERT_TRUE(load(*m_pane, a));
    // The first load reports both commands as off.
    EXPECT_EQ(states, (QList<std::pair<int, bool>>{{1, false}, {2, false}}));
    states.clear();
    ASSERT_TRUE(load(*m_pane, b));
    // Loading b over a turns on command 2 alone; going back below turns 1 on and 2 off, so 2
    // follows going back and 1 going forward.
    EXPECT_EQ(states, (QList<std::pair<int, bool>>{{2, true}}));

    states.clear();
    urls.clear();
    QSignalSpy complete(m_pane.get(), &BrowserPane::DocumentComplete);
    ASSERT_TRUE(m_pane->GoBack());
    ASSERT_TRUE(WaitUntil([&] { return complete.count() > 0; }));
    // A GoBack is announced through BeforeNavigate2 with its target address.
    EXPECT_EQ(urls, QStringList{a});
    EXPECT_EQ(m_pane->LocationURL(), a);
    EXPECT_EQ(states, (QList<std::pair<int, bool>>{{1, true}, {2, false}}));
    EXPECT_FALSE(m_pane->GoBack());

    // A history move from script is announced too, and can be refused.
    states.clear();
    urls.clear();
    ASSERT_TRUE(m_pane->GoForward());
    // complete already holds the GoBack's document, so the forward move is the second.
    ASSERT_TRUE(WaitUntil([&] { return complete.count() > 1; }));
    EXPECT_EQ(m_pane->LocationURL(), b);
    EXPECT_FALSE(m_pane->GoForward());
    refuse = true;
    // The script's move is announced with a's address and refused; urls then holds b from
    // GoForward and a from the script.
    m_pane->runJavaScript(u"history.back();"_s);
    ASSERT_TRUE(WaitUntil([&] { return urls.size() == 2; }));
    EXPECT_EQ(urls, (QStringList{b, a}));
    refuse = false;
    const QString c = page(u"c.htm"_s, u"<html><body>c</body></html>"_s);
    // After the refusal the pane still takes an ordinary load, and c is announced like the others.
    ASSERT_TRUE(load(*m_pane, c));
    EXPECT_EQ(urls, (QStringList{b, a, c}));
    EXPECT_EQ(m_pane->LocationURL(), c);
}

TEST_F(PaneHistoryTest, BeginAndCompleteAlwaysPairAndSkipRefusedNavigations) {
    // The event: link and the relative link to b.htm give one announced address each; b.htm is
    // written so that the second click has a real target.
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
    // ProgressChange raised while a load is open is counted apart from any raised outside one.
    int progressInside = 0, progressOutside = 0;
    QObject::connect(m_pane.get(), &BrowserPane::ProgressChange, m_pane.get(), [&](int, int max) {
        EXPECT_EQ(max, 100);
        // A load is open while the trace holds more '(' than ')'.
        ++(trace.count(u'(') > trace.count(u')') ? progressInside : progressOutside);
    });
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
    // The event: link is announced, bringing urls to 2, but adds nothing to the trace.
    ASSERT_TRUE(clickElement(*m_pane, u"#cmd"_s));
    ASSERT_TRUE(WaitUntil([&] { return urls.size() == 2; }));
    refuse = true;
    // The refused click adds its address as the third url, but no load.
    ASSERT_TRUE(clickElement(*m_pane, u"#next"_s));
    ASSERT_TRUE(WaitUntil([&] { return urls.size() == 3; }));
    refuse = false;
    ASSERT_TRUE(clickElement(*m_pane, u"#next"_s));
    // Six characters are two whole groups: a's load and b's, each DocumentComplete inside its own
    // pair.
    ASSERT_TRUE(WaitUntil([&] { return trace.size() == 6; }));
    EXPECT_EQ(trace, u"(D)(D)"_s);
    EXPECT_GT(progressInside, 0);
    EXPECT_EQ(progressOutside, 0);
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
    // The frame is announced after its outer page but completes before it.
    EXPECT_EQ(urls, (QStringList{outer, frame}));
    ASSERT_EQ(complete.count(), 2);
    EXPECT_EQ(complete.at(0).at(0).toString(), frame);
    EXPECT_EQ(complete.at(1).at(0).toString(), outer);

    // Clicks inside the frame are reported as well.
    QSignalSpy clicks(m_pane.get(), &BrowserPane::DocumentClick);
    // The iframe's centre lies inside the framed document, so the report names that document's
    // body or root element.
    ASSERT_TRUE(clickElement(*m_pane, u"iframe"_s));
    ASSERT_TRUE(WaitUntil([&] { return clicks.count() > 0; }));
    const QString tag = clicks.at(0).at(0).value<platform::PageClick>().tagName;
    EXPECT_TRUE(tag == u"BODY"_s || tag == u"HTML"_s) << tag.toStdString();
}

TEST_F(PaneHistoryTest, ZoomStepsHoldAcrossPages) {
    const QString a = page(u"a.htm"_s, u"<html><body>a</body></html>"_s);
    ASSERT_TRUE(load(*m_pane, a));
    // Each valid step's factor, the same table the bridge test checks.
    const std::pair<int, double> steps[] = {{0, 0.8}, {1, 0.9}, {2, 1.0}, {3, 1.2}, {4, 1.4}};
    for (const auto& [step, factor] : steps) {
        EXPECT_TRUE(m_pane->ExecZoom(step));
        EXPECT_DOUBLE_EQ(m_pane->zoomFactor(), factor);
    }
    // Out-of-range steps are refused and leave the last factor, 1.4.
    EXPECT_FALSE(m_pane->ExecZoom(5));
    EXPECT_FALSE(m_pane->ExecZoom(-1));
    EXPECT_DOUBLE_EQ(m_pane->zoomFactor(), 1.4);

    webtest::TinyHttpServer server;
    server.answer(u"/p"_s, webtest::httpResponse(200, "text/html", "<html><body>p</body></html>"));
    // A page from another origin keeps the factor, and the page itself sees it as its device pixel
    // ratio.
    ASSERT_TRUE(load(*m_pane, server.url(u"/p"_s)));
    EXPECT_DOUBLE_EQ(m_pane->zoomFactor(), 1.4);
    const double ratio = evaluate(*m_pane, u"window.devicePixelRatio"_s).toDouble();
    EXPECT_NEAR(ratio, 1.4, 0.01);
}

// Input hooks go on the widget that really gets the pointer and keys.
TEST_F(PaneHistoryTest, InputFiltersSeeThePagesInput) {
    // Counts presses only and returns false, so every event still reaches the page.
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
    // The filter added earlier must have been put on the widget once it exists.
    ASSERT_TRUE(WaitUntil([&] { return m_pane->inputWidget() != nullptr; }));
    ASSERT_TRUE(clickElement(*m_pane, u"#f"_s));
    // clickElement sends a press and a release, so one click counts one press.
    EXPECT_EQ(counter.presses, 1);

    // Keys given to the input widget type into the focused field.
    QTest::keyClicks(m_pane->inputWidget(), u"abc"_s);
    ASSERT_TRUE(WaitUntil([&] {
        return evaluate(*m_pane, u"document.getElementById('f').value"_s).toString() == u"abc"_s;
    }));

    // Another site gets another page process; the filter must follow to its input widget.
    webtest::TinyHttpServer server;
    server.answer(u"/in"_s, webtest::httpResponse(200, "text/html",
                                                  "<html><body style='margin:0'><input id='f' "
                                                  "style='display:block;width:200px;height:30px'>"
                                                  "</body></html>"));
    ASSERT_TRUE(load(*m_pane, server.url(u"/in"_s)));
    ASSERT_TRUE(clickElement(*m_pane, u"#f"_s));
    EXPECT_EQ(counter.presses, 2);

    m_pane->removeInputEventFilter(&counter);
    ASSERT_TRUE(clickElement(*m_pane, u"#f"_s));
    // After removal the count stays at 2 although this click is real too.
    EXPECT_EQ(counter.presses, 2);
}

// True while any top-level QMenu is visible.
bool menuShown() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<QMenu*>(widget) && widget->isVisible())
            return true;
    }
    return false;
}

TEST_F(PaneHistoryTest, ContextMenuIsOffUntilAllowed) {
    ASSERT_TRUE(load(*m_pane, page(u"m.htm"_s, uR"(<html><body style="margin:0">
        <p id="p" style="height:40px">text</p>
        <script>let menus = 0; addEventListener('contextmenu', () => ++menus);</script>
        </body></html>)"_s)));
    EXPECT_FALSE(m_pane->contextMenuAllowed());

    m_pane->setContextMenuAllowed(true);
    EXPECT_TRUE(m_pane->contextMenuAllowed());
    // Right clicks are repeated until a menu appears, since input that comes before the page is
    // drawn may be dropped.
    ASSERT_TRUE(WaitUntil([&] {
        QTest::mouseClick(m_pane->inputWidget(), Qt::RightButton, Qt::NoModifier, QPoint(20, 20));
        return menuShown();
    }));
    // Every menu is closed, so the next part starts with none open.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<QMenu*>(widget))
            widget->close();
    }
    ASSERT_TRUE(WaitUntil([] { return !menuShown(); }));

    m_pane->setContextMenuAllowed(false);
    const int before = evaluate(*m_pane, u"menus"_s).toInt();
    QTest::mouseClick(m_pane->inputWidget(), Qt::RightButton, Qt::NoModifier, QPoint(20, 20));
    // The page sees the right click (the kiosk's input hooks decide about that), no menu opens.
    ASSERT_TRUE(WaitUntil([&] { return evaluate(*m_pane, u"menus"_s).toInt() > before; }));
    // One more round trip to the page gives a menu about to open the time to show before the
    // check.
    evaluate(*m_pane, u"0"_s);
    EXPECT_FALSE(menuShown());
}

// The engine's page processes: forked from its zygote, they keep the zygote's command line,
// so they are the engine processes whose parent is an engine process too.
QList<pid_t> rendererProcesses() {
    // Reads the parent pid from /proc/<pid>/stat: after the last ')' that closes the command name
    // come a space, the state and the parent pid, so fields[1] is the parent; the last ')' is used
    // because the name itself may contain one. Zero when the file cannot be read.
    const auto parentOf = [](pid_t pid) -> pid_t {
        QFile stat(u"/proc/%1/stat"_s.arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            return 0;
        const QByteArray text = stat.readAll();
        const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
        return fields.size() > 1 ? pid_t(fields[1].toInt()) : 0;
    };
    // A process counts as the engine's when its command line contains the engine helper's
    // executable name.
    const auto isEngine = [](pid_t pid) {
        QFile cmdline(u"/proc/%1/cmdline"_s.arg(pid));
        return cmdline.open(QIODevice::ReadOnly) &&
               cmdline.readAll().contains("QtWebEngineProcess");
    };
    QList<pid_t> found;
    // Only numeric entries of /proc are processes.
    for (const QString& entry : QDir(u"/proc"_s).entryList(QDir::Dirs)) {
        bool numeric = false;
        const pid_t pid = pid_t(entry.toInt(&numeric));
        if (!numeric || !isEngine(pid))
            continue;
        const pid_t zygote = parentOf(pid);
        // Keeps engine processes whose parent is an engine process started by this test; the
        // zygote itself is skipped, because its own parent is this test process, not an engine
        // process.
        if (isEngine(zygote) && parentOf(zygote) == getpid())
            found << pid;
    }
    return found;
}

// A page that takes its renderer down must not leave the kiosk on a dead, blank pane.
TEST_F(PaneHistoryTest, ADeadRendererIsReportedAsAnError) {
    const QString url = page(u"r.htm"_s, u"<html><body>r</body></html>"_s);
    ASSERT_TRUE(load(*m_pane, url));
    const QList<pid_t> renderers = rendererProcesses();
    ASSERT_FALSE(renderers.isEmpty());
    QSignalSpy error(m_pane.get(), &BrowserPane::NavigateError);
    // SIGKILL ends the renderers at once, with no chance to clean up.
    for (pid_t pid : renderers)
        ::kill(pid, SIGKILL);
    ASSERT_TRUE(WaitUntil([&] { return error.count() > 0; }));
    // The error names the page that was showing and carries a negative code.
    EXPECT_EQ(error.at(0).at(0).toString(), url);
    EXPECT_LT(error.at(0).at(1).toInt(), 0);

    QSignalSpy complete(m_pane.get(), &BrowserPane::DocumentComplete);
    // The same address loads again afterwards, with a single DocumentComplete.
    ASSERT_TRUE(load(*m_pane, url));
    EXPECT_EQ(complete.count(), 1);
}

} // namespace
