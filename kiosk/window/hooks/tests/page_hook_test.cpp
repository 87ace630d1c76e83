// SPDX-License-Identifier: MIT
// The page hook in front of a real page: hardware input (QTest goes through the window
// system, as a real mouse and keyboard do) against the kiosk's own synthesised keys.
#include "input/key_delivery.h"
#include "input/key_table.h"
#include "kiosk/window/hooks/page_hook.h"
#include "platform/web/tests/pane_fixture.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <QtTest/qtestspontaneevent.h>

using namespace Qt::StringLiterals;

namespace {

// The field is at (10,10) and 300×40, the div at (10,100) and 300×200, and the link at (10,350).
// So (50,30) lands in the field, (100,150) in the div and (30,357) on the link text. The script
// counts what reached the page: mousedown pushes the button number, and auxclick pushes 10 plus
// the button, so a non-primary click that got through also lengthens downs.
const QString fieldPage = uR"(<html><body style="margin:0">
<input id="f" style="position:absolute;left:10px;top:10px;width:300px;height:40px">
<div id="d" style="position:absolute;left:10px;top:100px;width:300px;height:200px"></div>
<a id="l" href="other.html" style="position:absolute;left:10px;top:350px">a link to elsewhere</a>
<script>
let downs = [], menus = 0, wheels = 0, clicks = 0, dblclicks = 0;
addEventListener('mousedown', e => downs.push(e.button));
addEventListener('auxclick', e => downs.push(10 + e.button));
addEventListener('contextmenu', () => ++menus);
addEventListener('wheel', () => ++wheels);
addEventListener('click', () => ++clicks);
addEventListener('dblclick', () => ++dblclicks);
</script></body></html>)"_s;

// Builds a PageHook over the fixture's pane. Each Actions callback only counts into a member, so
// every test asserts how often the hook called back rather than what the kiosk would do.
class PageHookTest : public webtest::PaneTest {
protected:
    // The hook is created and switched on before the page loads. The wait for inputWidget is
    // needed because every test sends its events to that widget, and it can still be null just
    // after the load.
    void SetUp() override {
        PaneTest::SetUp();
        PageHook::Actions actions;
        actions.resetIdle = [this] { ++idleResets; };
        actions.releasePressedControl = [this] { ++controlReleases; };
        actions.pageReleased = [this] { ++pageReleases; };
        // The lambda reads rightAllowed at each call, so a test can change it between two clicks.
        actions.rightClickAllowed = [this] { return rightAllowed; };
        actions.help = [this] { ++helps; };
        actions.exit = [this] { ++exits; };
        hook = std::make_unique<PageHook>(m_pane.get(), delivery, std::move(actions));
        hook->setOn(true);
        ASSERT_TRUE(load(*m_pane, page(u"f.html"_s, fieldPage)));
        ASSERT_TRUE(webtest::waitUntil([this] { return m_pane->inputWidget() != nullptr; }));
        m_pane->activateWindow();
        m_pane->setFocus();
    }
    // Puts the input method state back to 1, which some tests change to 0, before the hook is
    // destroyed.
    void TearDown() override {
        delivery.SetImeOpen(1);
        hook.reset();
    }
    QWidget* input() { return m_pane->inputWidget(); }
    QString fieldText() {
        return evaluate(*m_pane, u"document.getElementById('f').value"_s).toString();
    }
    // QVariant::toInt gives 0 for a result that is not a number, so a failed script reads as
    // "nothing arrived".
    int js(const QString& expr) { return evaluate(*m_pane, expr).toInt(); }
    // Lets the renderer handle what was sent, then reads it back.
    void settle() { evaluate(*m_pane, u"0"_s); }
    // (50,30) lies inside the field's box. The wait ensures that later key strokes have a focused
    // target in the renderer.
    void focusField() {
        QTest::mouseClick(input(), Qt::LeftButton, Qt::NoModifier, QPoint(50, 30));
        ASSERT_TRUE(webtest::waitUntil([this] {
            return evaluate(*m_pane, u"document.activeElement.id"_s).toString() == u"f"_s;
        }));
    }

    // Tests synthesise kiosk keys and switch the input method through this object. They also read
    // back what the hook stored in it: the page window and the press position.
    key_delivery::KeyDelivery delivery;
    std::unique_ptr<PageHook> hook;
    bool rightAllowed = false;
    int idleResets = 0, controlReleases = 0, pageReleases = 0, helps = 0, exits = 0;
};

// A left press stores the page widget and the press point in global coordinates, and it resets the
// idle count. Only the release reports pageReleased, and the click still reaches the page's
// script.
TEST_F(PageHookTest, LeftTouchRecordsPositionPageAndMarksTheNavigation) {
    const QPoint at(120, 150);
    QTest::mousePress(input(), Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_EQ(delivery.LastPageWindow(), input());
    EXPECT_EQ(QPoint(delivery.LastPressX(), delivery.LastPressY()),
              input()->mapToGlobal(at));
    EXPECT_GT(idleResets, 0);
    EXPECT_EQ(pageReleases, 0);
    QTest::mouseRelease(input(), Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_EQ(pageReleases, 1);
    EXPECT_EQ(controlReleases, 0) << "a release in the page is not a menu release";
    ASSERT_TRUE(webtest::waitUntil([this] { return js(u"clicks"_s) == 1; }));
}

TEST_F(PageHookTest, FingerOnATouchScreenIsAPressAndReleaseSecondFingerIsDropped) {
    // Static, so the touch device is created once for the whole test process.
    static QPointingDevice* screen = QTest::createTouchDevice();
    const QPoint at(130, 160);
    QTest::touchEvent(input(), screen).press(0, at);
    EXPECT_EQ(QPoint(delivery.LastPressX(), delivery.LastPressY()),
              input()->mapToGlobal(at));
    EXPECT_EQ(delivery.LastPageWindow(), input());
    // A second finger turns the touch into a pinch. Its release must not count as a tap, while a
    // later single-finger press and release counts once.
    QTest::touchEvent(input(), screen).move(0, at).press(1, QPoint(200, 200));
    QTest::touchEvent(input(), screen).release(0, at).release(1, QPoint(200, 200));
    EXPECT_EQ(pageReleases, 0) << "the pinch's end is not a tap";
    QTest::touchEvent(input(), screen).press(0, at);
    QTest::touchEvent(input(), screen).release(0, at);
    EXPECT_EQ(pageReleases, 1);
}

// A pointer release in another top-level widget counts as a menu release, not a page release.
TEST_F(PageHookTest, ReleaseOutsideThePageReleasesTheMenuControl) {
    QLabel other(u"menu"_s);
    other.show();
    QTest::mouseClick(&other, Qt::LeftButton);
    EXPECT_EQ(controlReleases, 1);
    EXPECT_EQ(pageReleases, 0);
}

// While right clicks are refused, neither mousedown, auxclick nor contextmenu arrives, and the
// pane's own context-menu flag stays off. Once rightAllowed is true, the same click opens the
// page's menu.
TEST_F(PageHookTest, RightClickReachesThePageOnlyWhenAllowed) {
    QTest::mouseClick(input(), Qt::RightButton, Qt::NoModifier, QPoint(100, 150));
    settle();
    EXPECT_EQ(js(u"downs.length + menus"_s), 0);
    EXPECT_FALSE(m_pane->contextMenuAllowed());

    rightAllowed = true;
    QTest::mouseClick(input(), Qt::RightButton, Qt::NoModifier, QPoint(100, 150));
    ASSERT_TRUE(webtest::waitUntil([this] { return js(u"menus"_s) == 1; }));
    EXPECT_TRUE(m_pane->contextMenuAllowed());
    // Closes whatever menu the engine opened, so that it does not stay over the pane.
    if (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
}

// Right-clicks on the link, then reads the engine's menu entries with the '&' mnemonic markers
// removed. It expects a copy entry and no entry that opens, saves, downloads or inspects the
// content.
TEST_F(PageHookTest, AllowedContextMenuOffersNoWayOut) {
    rightAllowed = true;
    QTest::mouseClick(input(), Qt::RightButton, Qt::NoModifier, QPoint(30, 357));
    QMenu* menu = nullptr;
    ASSERT_TRUE(webtest::waitUntil(
        [&] { return (menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())); }));
    QStringList entries;
    for (const QAction* action : menu->actions())
        entries.append(action->text().remove(u'&'));
    menu->close();
    const QString all = entries.join(u" | "_s);
    EXPECT_TRUE(all.contains(u"Copy link"_s, Qt::CaseInsensitive)) << all.toStdString();
    for (const char* way : {"new window", "new tab", "source", "save", "inspect", "download"})
        EXPECT_FALSE(all.contains(QLatin1String(way), Qt::CaseInsensitive))
            << way << " in " << all.toStdString();
}

// Right clicks are allowed here too, so only the hook's button rule can keep these out. Because
// auxclick also pushes into downs, a length of 0 rules out both events.
TEST_F(PageHookTest, MiddleAndSideButtonsNeverReachThePage) {
    rightAllowed = true;
    for (Qt::MouseButton b : {Qt::MiddleButton, Qt::BackButton, Qt::ForwardButton})
        QTest::mouseClick(input(), b, Qt::NoModifier, QPoint(100, 150));
    settle();
    EXPECT_EQ(js(u"downs.length"_s), 0);
    // The hook is what kept them out: a left press still arrives.
    QTest::mouseClick(input(), Qt::LeftButton, Qt::NoModifier, QPoint(100, 150));
    ASSERT_TRUE(webtest::waitUntil([this] { return js(u"downs.length"_s) == 1; }));
}

// Typed letters and Return from the hardware keyboard leave the field empty. The kiosk's strokes A
// and B type "ab", and 'C' with true types "C". These strokes must not be taken for the help or
// exit keys.
TEST_F(PageHookTest, HardwareKeysAreDiscardedKioskKeysType) {
    focusField();
    QTest::keyClicks(input(), u"xyz"_s);
    QTest::keyClick(input(), Qt::Key_Return);
    settle();
    EXPECT_EQ(fieldText(), QString());

    for (int code : {'A', 'B'})
        delivery.KeyStroke(code);
    delivery.KeyStroke('C', true);
    ASSERT_TRUE(webtest::waitUntil([this] { return fieldText() == u"abC"_s; }));
    EXPECT_EQ(helps + exits, 0);
}

// Covers reload, back, zoom, select-all and paste from the keyboard. Paste is checked through the
// field staying empty, the others through no navigation signal, an unchanged address and an
// unchanged zoom factor.
TEST_F(PageHookTest, EngineShortcutsFromTheKeyboardDoNothing) {
    focusField();
    const QString before = m_pane->LocationURL();
    QSignalSpy navigations(m_pane.get(), &platform::BrowserPane::BeforeNavigate2);
    const double zoom = m_pane->zoomFactor();
    QTest::keyClick(input(), Qt::Key_F5);
    QTest::keyClick(input(), Qt::Key_R, Qt::ControlModifier);
    QTest::keyClick(input(), Qt::Key_Left, Qt::AltModifier);
    QTest::keyClick(input(), Qt::Key_Plus, Qt::ControlModifier);
    QTest::keyClick(input(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(input(), Qt::Key_V, Qt::ControlModifier);
    settle();
    EXPECT_EQ(navigations.count(), 0);
    EXPECT_EQ(m_pane->LocationURL(), before);
    EXPECT_DOUBLE_EQ(m_pane->zoomFactor(), zoom);
    EXPECT_EQ(fieldText(), QString());
}

// One press and release asks for help once. A press followed by an auto-repeat press and a release
// asks only once more, which makes 2 in all. A synthesised F1 adds nothing.
TEST_F(PageHookTest, F1AsksForHelpOnce) {
    QTest::keyClick(input(), Qt::Key_F1);
    EXPECT_EQ(helps, 1);
    QTest::keyPress(input(), Qt::Key_F1, Qt::NoModifier);
    // The last argument marks the event as an auto-repeat. Making it spontaneous lets it arrive
    // like the QTest presses around it.
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier, QString(), true);
    QSpontaneKeyEvent::setSpontaneous(&repeat);
    QApplication::sendEvent(input(), &repeat);
    QTest::keyRelease(input(), Qt::Key_F1, Qt::NoModifier);
    EXPECT_EQ(helps, 2) << "a held key asks once";
    delivery.KeyStroke(vk::F1);
    EXPECT_EQ(helps, 2) << "the kiosk's own F1 is not the visitor's";
}

TEST_F(PageHookTest, CtrlNShowsTheCodeThenExits) {
    QString shown;
    // keyClick does not return while the message box runs its modal loop. So the check is queued
    // beforehand and runs inside that loop.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // A failed ASSERT returns only from this lambda. shown then stays empty, and the EXPECT_EQ
        // after the key click fails.
        ASSERT_NE(box, nullptr);
        shown = box->text();
        // The operator may answer with the keyboard.
        QTest::keyClick(box, Qt::Key_Return);
    });
    QTest::keyClick(input(), Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(shown, u"70919"_s);
    EXPECT_EQ(exits, 1);
    // Plain N and Ctrl+Shift+N must not exit again.
    QTest::keyClick(input(), Qt::Key_N);
    QTest::keyClick(input(), Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(exits, 1);
}

// In this test, key mode 0 lets hardware typing reach the field, and key mode 2 discards it again
// while the earlier text stays.
TEST_F(PageHookTest, KeyModeZeroLetsTheOperatorType) {
    focusField();
    hook->setKeyMode(0);
    QTest::keyClicks(input(), u"ok"_s);
    ASSERT_TRUE(webtest::waitUntil([this] { return fieldText() == u"ok"_s; }));
    hook->setKeyMode(2);
    QTest::keyClicks(input(), u"no"_s);
    settle();
    EXPECT_EQ(fieldText(), u"ok"_s);
}

TEST_F(PageHookTest, ControlWheelDoesNotZoom) {
    const double zoom = m_pane->zoomFactor();
    const QPointF at(100, 150);
    // An angle delta of 120 on the vertical axis is one wheel notch. The event is made spontaneous
    // like other window-system input.
    auto wheel = [&](Qt::KeyboardModifiers mods) {
        QWheelEvent e(at, input()->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, mods,
                      Qt::NoScrollPhase, false);
        QSpontaneKeyEvent::setSpontaneous(&e);
        QApplication::sendEvent(input(), &e);
    };
    wheel(Qt::ControlModifier);
    settle();
    EXPECT_EQ(js(u"wheels"_s), 0);
    EXPECT_DOUBLE_EQ(m_pane->zoomFactor(), zoom);
    wheel(Qt::NoModifier);
    ASSERT_TRUE(webtest::waitUntil([this] { return js(u"wheels"_s) == 1; }));
}

// A file URL plus link text is dragged onto the page. The hook must refuse both the enter and the
// drop events, and no navigation may follow.
TEST_F(PageHookTest, DroppedFilesAndLinksAreRefused) {
    QMimeData mime;
    mime.setUrls({QUrl(u"file:///etc/passwd"_s)});
    mime.setText(u"http://example.com/"_s);
    QSignalSpy navigations(m_pane.get(), &platform::BrowserPane::BeforeNavigate2);
    const QPoint at(100, 150);
    QDragEnterEvent enter(at, Qt::CopyAction | Qt::LinkAction, &mime, Qt::LeftButton,
                          Qt::NoModifier);
    QApplication::sendEvent(input(), &enter);
    EXPECT_FALSE(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(input(), &drop);
    EXPECT_FALSE(drop.isAccepted());
    settle();
    EXPECT_EQ(navigations.count(), 0);
}

// A commit string from any other input method is dropped. With SetImeOpen(0), the kiosk's A and
// then Return commit "あ" into the field.
TEST_F(PageHookTest, OnlyTheKioskInputMethodWritesIntoThePage) {
    focusField();
    QInputMethodEvent foreign;
    foreign.setCommitString(u"外"_s);
    QApplication::sendEvent(input(), &foreign);
    settle();
    EXPECT_EQ(fieldText(), QString());

    delivery.SetImeOpen(0);
    delivery.KeyStroke('A');
    delivery.KeyStroke(vk::Return);
    ASSERT_TRUE(webtest::waitUntil([this] { return fieldText() == u"あ"_s; }));
}

// K then A leaves "か" pending in the kiosk's composition. A left click in the page commits it into
// the field and empties the preedit, while the input method stays open.
TEST_F(PageHookTest, TouchInThePageCommitsThePendingText) {
    focusField();
    delivery.SetImeOpen(0);
    delivery.KeyStroke('K');
    delivery.KeyStroke('A');
    QTest::mouseClick(input(), Qt::LeftButton, Qt::NoModifier, QPoint(100, 150));
    ASSERT_TRUE(webtest::waitUntil([this] { return fieldText() == u"か"_s; }));
    EXPECT_TRUE(delivery.ImePreedit().isEmpty());
    EXPECT_TRUE(delivery.ImeOpen());
}

// The move is sent to the pane itself, not to its input widget. The hook still records the input
// widget as the page window and keeps "か" pending until Return commits it.
TEST_F(PageHookTest, PointerEventsBubblingToThePaneKeepTheComposition) {
    focusField();
    delivery.SetImeOpen(0);
    delivery.KeyStroke('K');
    delivery.KeyStroke('A');
    const QPointF at(100, 150);
    QMouseEvent move(QEvent::MouseMove, at, m_pane->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QSpontaneKeyEvent::setSpontaneous(&move);
    QApplication::sendEvent(m_pane.get(), &move);
    EXPECT_EQ(delivery.LastPageWindow(), input());
    EXPECT_EQ(delivery.ImePreedit(), u"か"_s);
    delivery.KeyStroke(vk::Return);
    ASSERT_TRUE(webtest::waitUntil([this] { return fieldText() == u"か"_s; }));
}

// With the hook off, hardware typing reaches the field as usual.
TEST_F(PageHookTest, HookOffPassesEverything) {
    hook->setOn(false);
    focusField();
    QTest::keyClicks(input(), u"hw"_s);
    ASSERT_TRUE(webtest::waitUntil([this] { return fieldText() == u"hw"_s; }));
}

} // namespace
