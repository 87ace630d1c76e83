// SPDX-License-Identifier: MIT
// The kiosk window's navigation guard on the real browser engine: page commands from real
// clicks, blocked contents, new windows, window.close, back links, the keyboard hook and the
// menu buttons that follow the browser.
#include "kiosk/tests/guard_form_fixture.h"

using namespace Qt::StringLiterals;
using namespace guardtest;

// Command matching ignores case. The mixed-case links move the menu, FOO is an unknown command,
// and shutdown, logoff and reboot must reach the session as powerOff, logOff and reboot, in that
// order.
TEST_F(GuardForm, PageCommandsFromRealClicksRunAndNeverNavigate) {
    start();
    const QString commands =
        page(u"commands.htm"_s, linkPage({{u"left"_s, u"event:menuleft"_s},
                                          {u"right"_s, u"EVENT:MENURIGHT"_s},
                                          {u"foo"_s, u"EVENT:FOO"_s},
                                          {u"shutdown"_s, u"EVENT:SHUTDOWN"_s},
                                          {u"logoff"_s, u"Event:LogOff"_s},
                                          {u"reboot"_s, u"EVENT:REBOOT"_s},
                                          {u"call"_s, u"EVENT:CALL?192.168.1.20_3"_s},
                                          {u"play"_s, u"EVENT:PLAY?/snd/chime.wav"_s}}));
    ASSERT_TRUE(open(commands));

    click(u"left"_s);
    // Each menu click is awaited before the next one, so both sides of the menu are seen
    // separately.
    ASSERT_TRUE(waitUntil([&] { return m_form->menuOnLeft(); }));
    click(u"right"_s);
    ASSERT_TRUE(waitUntil([&] { return !m_form->menuOnLeft(); }));
    for (const QString& id : {u"foo"_s, u"shutdown"_s, u"logoff"_s, u"reboot"_s})
        click(id);
    // Four clicks but three calls: the exact list below shows that FOO added no session call.
    ASSERT_TRUE(waitUntil([&] { return m_session.calls.size() == 3; }));
    EXPECT_EQ(m_session.calls, (QStringList{u"powerOff"_s, u"logOff"_s, u"reboot"_s}));
    click(u"call"_s);
    ASSERT_TRUE(waitUntil([&] { return !m_calls.isEmpty(); }));
    // The text after "?" reaches the call handler unchanged.
    EXPECT_EQ(m_calls, QStringList{u"192.168.1.20_3"_s});
    // Cleared so the check below sees only the sound that the play command asks for.
    m_sounds.clear();
    click(u"play"_s);
    ASSERT_TRUE(waitUntil([&] { return m_sounds.contains(u"/snd/chime.wav"_s); }));
    // Commands are no visits: no page sound, no log line, still on the same page.
    EXPECT_EQ(m_sounds, QStringList{u"/snd/chime.wav"_s});
    // Lets any late navigation happen before the address and log checks.
    settle();
    EXPECT_EQ(pane()->LocationURL(), commands);
    EXPECT_FALSE(logText().contains(u"event:"_s, Qt::CaseInsensitive));
    EXPECT_FALSE(m_form->logNextNavigation());
}

// Session commands (close, power, logoff, call) come only from the operator's pages: local
// files and the start page's origin. A page from anywhere else is refused them, by link, by
// script without a tap and through a new window, while its other commands keep working.
TEST_F(GuardForm, SessionCommandsOnlyFromTheOperatorsPages) {
    // Two local servers give two different origins. The start page is put on operatorSite, so only
    // that origin counts as the operator's.
    webtest::TinyHttpServer operatorSite;
    webtest::TinyHttpServer elsewhere;
    const QByteArray commands =
        linkPage({{u"shutdown"_s, u"EVENT:SHUTDOWN"_s},
                  {u"logoff"_s, u"event:logoff"_s},
                  {u"reboot"_s, u"event:reboot"_s},
                  {u"call"_s, u"event:call?127.0.0.2_1"_s},
                  {u"close"_s, u"event:close"_s},
                  {u"left"_s, u"event:menuleft"_s}},
                 u"<button id=\"open\" onclick=\"window.open('event:reboot')\">open</button>"_s)
            .toUtf8();
    // This page sends itself to a session command from a timer, without any tap.
    const QByteArray scripted = "<html><body><script>"
                                "setTimeout(() => { location.href = 'event:shutdown'; }, 0);"
                                "</script></body></html>";
    operatorSite.answer(u"/start.htm"_s, webtest::httpResponse(200, "text/html", "<p>start</p>"));
    operatorSite.answer(u"/menu.htm"_s, webtest::httpResponse(200, "text/html", commands));
    elsewhere.answer(u"/foreign.htm"_s, webtest::httpResponse(200, "text/html", commands));
    elsewhere.answer(u"/script.htm"_s, webtest::httpResponse(200, "text/html", scripted));
    start({{u"StartupURL "_s, operatorSite.url(u"/start.htm"_s)}});
    // Counts `ended`, which the close command would emit.
    QSignalSpy ended(m_form.get(), &KioskForm::ended);

    // script.htm is opened first, so its timer fires while the test goes on; it must cause no
    // session call.
    ASSERT_TRUE(open(elsewhere.url(u"/script.htm"_s)));
    ASSERT_TRUE(open(elsewhere.url(u"/foreign.htm"_s)));
    for (const QString& id :
         {u"shutdown"_s, u"logoff"_s, u"reboot"_s, u"call"_s, u"close"_s, u"open"_s})
        click(id);
    // menuleft is no session command, so it must still work from the foreign page. Waiting for it
    // also gives the earlier clicks time to reach the form.
    click(u"left"_s);
    ASSERT_TRUE(waitUntil([&] { return m_form->menuOnLeft(); }));
    settle();
    EXPECT_TRUE(m_session.calls.isEmpty()) << m_session.calls.join(u' ').toStdString();
    EXPECT_TRUE(m_calls.isEmpty());
    EXPECT_EQ(ended.count(), 0);
    // Refused commands load nothing, so the foreign page stays.
    EXPECT_EQ(pane()->LocationURL(), elsewhere.url(u"/foreign.htm"_s));

    // The start page's own site may.
    ASSERT_TRUE(open(operatorSite.url(u"/menu.htm"_s)));
    click(u"shutdown"_s);
    click(u"call"_s);
    // EXPECT rather than ASSERT, so that after a timeout the check below still reports what did
    // arrive.
    EXPECT_TRUE(waitUntil([&] { return m_session.calls.size() == 1 && m_calls.size() == 1; }));
    EXPECT_EQ(m_session.calls, QStringList{u"powerOff"_s});
}

TEST_F(GuardForm, GoHomeTrimmedAndCloseEndsTheKiosk) {
    // The spaces around GOHOME show that the command is trimmed. Close must then emit `ended`
    // exactly once.
    start();
    ASSERT_TRUE(open(page(
        u"p.htm"_s, linkPage({{u"home"_s, u"EVENT: GOHOME "_s}, {u"close"_s, u"event:close"_s}}))));
    click(u"home"_s);
    ASSERT_TRUE(waitUntil([&] { return pane()->LocationURL().endsWith(u"/home.htm"_s); }));
    // The spy is made after going home, so it counts only the close command's signal.
    QSignalSpy ended(m_form.get(), &KioskForm::ended);
    ASSERT_TRUE(open(page(u"p2.htm"_s, linkPage({{u"close"_s, u"event:close"_s}}))));
    click(u"close"_s);
    EXPECT_TRUE(waitUntil([&] { return ended.count() == 1; }));
}

TEST_F(GuardForm, BlockedAddressesShowTheDeadEndScreenInsteadOfLoading) {
    // DisContents lists blocked endings separated by ';'. The links test an upper-case ending and
    // a percent-encoded one, while ok.htm must stay reachable.
    start({{u"DisContents "_s, u".exe;.msi"_s}});
    const QString here = page(u"blocked.htm"_s, linkPage({{u"upper"_s, u"setup.EXE"_s},
                                                          {u"encoded"_s, u"setup.%65xe"_s},
                                                          {u"fine"_s, u"ok.htm"_s}}));
    page(u"ok.htm"_s, linkPage({}));
    ASSERT_TRUE(open(here));
    {
        // The true argument marks this as the tapped case: here each dead-end screen must close in
        // under 2000 ms, whereas the untouched watcher below lets it time out.
        DeadEndWatcher tapped(true);
        for (const QString& id : {u"upper"_s, u"encoded"_s}) {
            m_sounds.clear();
            // `closed` keeps counting across clicks, so each pass waits for exactly one more close
            // than before.
            const int before = tapped.closed;
            click(id);
            ASSERT_TRUE(waitUntil([&] { return tapped.closed == before + 1; })) << id.toStdString();
            EXPECT_LT(tapped.lastShownMs, 2000) << "a tap closes it at once";
            EXPECT_EQ(m_sounds, QStringList{deadEndSound()});
            // The dead-end screen must be a 205x205 shaped window on top of the others, and it
            // must play its own sound.
            EXPECT_EQ(tapped.size, QSize(205, 205));
            EXPECT_TRUE(tapped.topmost);
            EXPECT_TRUE(tapped.shaped);
            // The blocked address never replaces the page it was clicked on.
            EXPECT_EQ(pane()->LocationURL(), here);
        }
    }
    // Untouched, it goes by itself after 2.5 s; the page's other links still work.
    DeadEndWatcher untouched(false);
    click(u"upper"_s);
    // The 8000 ms limit leaves room beyond the 2.5 s self-close.
    ASSERT_TRUE(waitUntil([&] { return untouched.closed == 1; }, 8000));
    EXPECT_GE(untouched.lastShownMs, 2000);
    EXPECT_FALSE(m_form->deadEndShowing());
    click(u"fine"_s);
    EXPECT_TRUE(waitUntil([&] { return pane()->LocationURL().endsWith(u"/ok.htm"_s); }));
    // `shown` stays at 1: the allowed link opened no dead end.
    EXPECT_EQ(untouched.shown, 1);
}

TEST_F(GuardForm, BlockedStartPageIsNeverRequested) {
    // The rule matches without regard to case and anywhere in the path. The blocked start address
    // must show the dead end with no BeforeNavigate2 at all, so it is never requested.
    start({{u"DisContents "_s, u"forbidden"_s}});
    QSignalSpy before(pane(), &platform::BrowserPane::BeforeNavigate2);
    DeadEndWatcher watcher(true);
    m_form->NavigateSpecial(u"http://127.0.0.1:1/FORBIDDEN/page.htm"_s);
    EXPECT_TRUE(waitUntil([&] { return watcher.closed == 1; }));
    EXPECT_EQ(before.count(), 0);
}

TEST_F(GuardForm, NewWindowsOpenInTheMainPane) {
    // Both a target=_blank link and window.open must load in the main pane. The new-window pane
    // stays hidden, never completes a document, and both visits are logged.
    start();
    page(u"popup.htm"_s, linkPage({}));
    const QString opener =
        page(u"opener.htm"_s,
             linkPage({{u"blank"_s, u"popup.htm"_s}},
                      u"<button id=\"open\" onclick=\"window.open('popup.htm?w')\">open</button>"_s)
                 .replace(u"href=\"popup.htm\""_s, u"href=\"popup.htm\" target=\"_blank\""_s));
    const QString popup = QUrl::fromLocalFile(file(u"popup.htm"_s)).toString();
    QSignalSpy shownInCatcher(m_form->newWindowPane(), &platform::BrowserPane::DocumentComplete);
    for (const QString& id : {u"blank"_s, u"open"_s}) {
        // The opener is reopened on each pass, so both clicks start from the same page.
        ASSERT_TRUE(open(opener));
        click(id);
        // startsWith, because window.open adds "?w" to the address.
        ASSERT_TRUE(waitUntil([&] { return pane()->LocationURL().startsWith(popup) && idle(); }))
            << id.toStdString();
        EXPECT_FALSE(m_form->newWindowPane()->isVisibleTo(m_form.get()));
        EXPECT_EQ(shownInCatcher.count(), 0);
    }
    // Both were visits the visitor asked for.
    EXPECT_EQ(logText().count(u"popup.htm"_s), 2) << logText().toStdString();
}

TEST_F(GuardForm, WindowCloseGoesBackInstead) {
    // window.close() in the pane must lead back to the previous page while the pane stays visible.
    start();
    const QString first = page(u"first.htm"_s, linkPage({}));
    ASSERT_TRUE(open(first));
    ASSERT_TRUE(
        open(page(u"closer.htm"_s,
                  linkPage({}, u"<button id=\"c\" onclick=\"window.close()\">x</button>"_s))));
    click(u"c"_s);
    EXPECT_TRUE(waitUntil([&] { return pane()->LocationURL() == first; }));
    EXPECT_TRUE(pane()->isVisible());
}

TEST_F(GuardForm, PagesOwnBackLinkRefusesTheNavigationAfterIt) {
    // After a page's own history.back(), the next navigation is refused once; the same click
    // repeated then succeeds.
    start();
    const QString first = page(u"first.htm"_s, linkPage({{u"next"_s, u"second.htm"_s}}));
    const QString second =
        page(u"second.htm"_s,
             u"<html><body><a id=\"back\" href=\"#\" onclick=\"history.back();return false;\" "
             u"style=\"display:block;height:40px\">back</a></body></html>"_s);
    ASSERT_TRUE(open(first));
    ASSERT_TRUE(open(second));
    click(u"back"_s);
    ASSERT_TRUE(waitUntil([&] { return pane()->LocationURL() == first && idle(); }));
    // The one after it is refused, and only that one.
    click(u"next"_s);
    // The 800 ms give the refused navigation enough time to have loaded had it been let through.
    settle(800);
    EXPECT_EQ(pane()->LocationURL(), first);
    click(u"next"_s);
    EXPECT_TRUE(waitUntil([&] { return pane()->LocationURL() == second; }));
}

TEST_F(GuardForm, TextFieldsOpenTheKeyboardOthersDoNot) {
    // Plain inputs, an explicit upper-case TEXT type and textareas open the keyboard; password,
    // number and non-field elements do not.
    start();
    ASSERT_TRUE(open(
        page(u"fields.htm"_s,
             linkPage({}, u"<input id=\"plain\"><input id=\"text\" type=\"TEXT\">"
                          u"<textarea id=\"area\"></textarea><input id=\"pin\" type=\"password\">"
                          u"<input id=\"num\" type=\"number\"><p id=\"para\">p</p>"_s))));
    struct Case {
        QString id;
        bool opens;
    } cases[] = {{u"plain"_s, true}, {u"text"_s, true}, {u"area"_s, true},
                 {u"pin"_s, false},  {u"num"_s, false}, {u"para"_s, false}};
    for (const Case& c : cases) {
        // Reset for each case, so every count comes from one click only.
        m_keyboardOpened = 0;
        click(c.id);
        settle(300);
        EXPECT_EQ(m_keyboardOpened, c.opens ? 1 : 0) << c.id.toStdString();
    }
    // Already open: not opened twice; a new load closes it.
    m_keyboardOpen = true;
    m_keyboardOpened = 0;
    click(u"plain"_s);
    settle(300);
    EXPECT_EQ(m_keyboardOpened, 0);
    ASSERT_TRUE(open(page(u"other.htm"_s, linkPage({}))));
    // Loading another page clears the open mark.
    EXPECT_FALSE(m_keyboardOpen);
}

TEST_F(GuardForm, MenuButtonsFollowTheBrowser) {
    start();
    QList<bool> duringLoad;
    // Records all eight buttons' enabled states at each DownloadBegin. Later loads append after
    // them, so indexes 0 to 7 come from the first load.
    QObject::connect(pane(), &platform::BrowserPane::DownloadBegin, m_form.get(), [&] {
        for (int i = 0; i < 8; ++i)
            duringLoad << button(i)->isEnabled();
    });
    const QString a = page(u"a.htm"_s, linkPage({}));
    QSignalSpy begins(pane(), &platform::BrowserPane::DownloadBegin);
    QSignalSpy ends(pane(), &platform::BrowserPane::DownloadComplete);
    ASSERT_TRUE(open(a));
    // The message prints the spy counts, which show whether loads signalled at all.
    ASSERT_FALSE(duringLoad.isEmpty()) << begins.count() << " " << ends.count();
    // Buttons 0 back, 1 forward, 2 stop, 3.. page buttons.
    EXPECT_TRUE(duringLoad[2]);
    for (int i = 3; i < 8; ++i)
        EXPECT_FALSE(duringLoad[i]) << i;
    EXPECT_FALSE(button(2)->isEnabled());
    for (int i = 3; i < 8; ++i)
        EXPECT_TRUE(button(i)->isEnabled()) << i;
    ASSERT_TRUE(open(page(u"b.htm"_s, linkPage({}))));
    // After a second page, back is possible but forward is not. Going back must then enable
    // forward.
    EXPECT_TRUE(button(0)->isEnabled());
    EXPECT_FALSE(button(1)->isEnabled());
    pane()->GoBack();
    ASSERT_TRUE(waitUntil([&] { return pane()->LocationURL() == a && idle(); }));
    EXPECT_TRUE(waitUntil([&] { return button(1)->isEnabled(); }));
}

TEST_F(GuardForm, RefusedNavigationLeavesThePageWorking) {
    // A refused navigation, here the menuleft command, must leave the idle clock running. It must
    // also keep the page's listeners, which the field below shows by still opening the keyboard.
    start();
    ASSERT_TRUE(open(page(
        u"same.htm"_s, linkPage({{u"left"_s, u"event:menuleft"_s}}, u"<input id=\"field\">"_s))));
    ASSERT_TRUE(m_form->idleClockRunning());
    click(u"left"_s);
    ASSERT_TRUE(waitUntil([&] { return m_form->menuOnLeft(); }));
    settle(300);
    // No load follows a refused navigation, so nothing else would switch the clock back on
    // or listen to the page again.
    EXPECT_TRUE(m_form->idleClockRunning());
    m_keyboardOpened = 0;
    click(u"field"_s);
    EXPECT_TRUE(waitUntil([&] { return m_keyboardOpened == 1; }, 3000));
}

// Navigations that pass the guard but load no page (an address the pane does not open, a
// frame's load after the page has loaded): no load ends, so the clock and the page's
// listeners come back at once, as after a refusal.
TEST_F(GuardForm, NavigationsThatLoadNoPageGiveTheIdleClockAndThePageBack) {
    start();
    page(u"framed.htm"_s, linkPage({}));
    const QString here =
        page(u"links.htm"_s,
             linkPage({{u"mail"_s, u"mailto:visitor@example.com"_s},
                       {u"tel"_s, u"tel:0312345678"_s},
                       {u"odd"_s, u"kiosk-unknown:thing"_s},
                       {u"frame"_s, u"framed.htm"_s}},
                      u"<iframe name=\"f\" style=\"height:60px\"></iframe>"
                      u"<input id=\"field\">"_s)
                 .replace(u"href=\"framed.htm\""_s, u"href=\"framed.htm\" target=\"f\""_s));
    ASSERT_TRUE(open(here));
    // For each link the test waits for BeforeNavigate2, which shows the guard was asked. The clock
    // must then return within 3 s, the field must still open the keyboard, and the address must
    // stay the same.
    for (const QString& id : {u"mail"_s, u"tel"_s, u"odd"_s, u"frame"_s}) {
        SCOPED_TRACE(id.toStdString());
        ASSERT_TRUE(m_form->idleClockRunning());
        // A new spy on each pass, so its count reflects only this click.
        QSignalSpy before(pane(), &platform::BrowserPane::BeforeNavigate2);
        click(id);
        ASSERT_TRUE(waitUntil([&] { return before.count() > 0; }));
        EXPECT_TRUE(waitUntil([&] { return m_form->idleClockRunning(); }, 3000));
        m_keyboardOpened = 0;
        click(u"field"_s);
        EXPECT_TRUE(waitUntil([&] { return m_keyboardOpened == 1; }, 3000));
        EXPECT_EQ(pane()->LocationURL(), here);
    }
}

TEST_F(GuardForm, PseudoAddressesOfNavigateSpecial) {
    start();
    QSignalSpy before(pane(), &platform::BrowserPane::BeforeNavigate2);
    m_form->NavigateSpecial(u"http://shutdown"_s);
    EXPECT_EQ(m_session.calls, QStringList{u"powerOff"_s});
    m_form->NavigateSpecial(u"REBOOT"_s);
    EXPECT_EQ(m_session.calls, (QStringList{u"powerOff"_s, u"reboot"_s}));
    // Both are still handed to the pane as addresses.
    ASSERT_GE(before.count(), 2);
    EXPECT_EQ(before.at(0).at(0).toString(), u"http://shutdown"_s);
    EXPECT_EQ(before.at(1).at(0).toString(), u"REBOOT"_s);
    const QString maintenance = QUrl::fromLocalFile(file(u"html/sample.htm"_s)).toString();
    m_form->NavigateSpecial(u"Http://Mnt"_s);
    EXPECT_TRUE(waitUntil([&] { return pane()->LocationURL() == maintenance && idle(); }));
}
