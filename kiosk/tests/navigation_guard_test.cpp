// SPDX-License-Identifier: MIT
// The kiosk window's navigation guard on the real browser engine, in this process: page
// commands from real clicks, blocked contents, new windows, the error page, the access log,
// the keyboard hook and the menu buttons that follow the browser.
#include "kiosk/window/kiosk_form.h"
#include "platform/cp932.h"
#include "platform/desktop/testing/recording_session_runner.h"
#include "platform/web/browser_pane.h"
#include "platform/web/tests/pane_fixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using webtest::waitUntil;

namespace {

QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    f.write(bytes);
}

// Big links in a column, one per address, so a real click finds each by its id.
QString linkPage(const QList<std::pair<QString, QString>>& links, const QString& extra = {}) {
    QString html = u"<!DOCTYPE html><html><head><meta charset=\"UTF-8\"><style>"
                   u"a,input,textarea{display:block;height:40px;margin:4px;font-size:20px}"
                   u"</style></head><body>"_s;
    for (const auto& [id, href] : links)
        html += u"<a id=\"%1\" href=\"%2\">%1</a>"_s.arg(id, href);
    return html + extra + u"</body></html>"_s;
}

// The dead-end screen runs its own modal loop, inside whatever loop the test waits in; so
// it is watched from a timer, which keeps firing in that inner loop, and tapped from there.
class DeadEndWatcher {
public:
    explicit DeadEndWatcher(bool tap) : m_tap(tap) {
        m_timer.setInterval(20);
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] { poll(); });
        m_timer.start();
    }
    static QWidget* find() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == u"frmDeadEnd"_s && w->isVisible())
                return w;
        return nullptr;
    }
    int shown = 0;
    int closed = 0;
    QSize size;
    bool topmost = false;
    bool shaped = false;
    qint64 lastShownMs = -1;

private:
    void poll() {
        QWidget* w = find();
        if (w && !m_visible) {
            m_visible = true;
            ++shown;
            size = w->size();
            topmost = w->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
            // Green is cut away: the corner is not part of the window, the sign is.
            shaped = !w->mask().contains(QPoint(2, 2)) && w->mask().contains(QPoint(102, 40));
            m_clock.start();
            if (m_tap)
                QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
        } else if (!w && m_visible) {
            m_visible = false;
            ++closed;
            lastShownMs = m_clock.elapsed();
        }
    }
    bool m_tap;
    bool m_visible = false;
    QTimer m_timer;
    QElapsedTimer m_clock;
};

class GuardForm : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    void TearDown() override {
        if (m_form)
            m_form->close();
        m_form.reset();
    }

    QString file(const QString& name) const { return m_dir.filePath(name); }
    QString page(const QString& name, const QString& html) {
        writeFile(file(name), html.toUtf8());
        return QUrl::fromLocalFile(file(name)).toString();
    }

    // A program folder with the shipped pages and settings, the given settings changed.
    void start(QMap<QString, QString> values = {}) {
        const QString dist = qEnvironmentVariable("LUMIKIO_DIST_DIR");
        QDir(m_dir.path()).mkpath(u"html"_s);
        QDir(m_dir.path()).mkpath(u"log"_s);
        for (const QString& name :
             {u"html/blank.htm"_s, u"html/sample.htm"_s, u"html/page2.htm"_s, u"html/help.htm"_s})
            QFile::copy(QDir(dist).filePath(name), file(name));
        writeFile(file(u"WaveFilePath.txt"_s), QByteArray("\r\n"));
        values.insert(u"LogPath "_s, file(u"log"_s));
        if (!values.contains(u"StartupURL "_s))
            values.insert(u"StartupURL "_s, page(u"start.htm"_s, linkPage({})));
        values.insert(u"HomeURL "_s, page(u"home.htm"_s, linkPage({})));
        values.insert(u"HPClickSnd "_s, pageSound());
        values.insert(u"DeadEndSnd "_s, deadEndSound());
        QStringList lines =
            platform::fromCp932(readFile(QDir(dist).filePath(u"Default.cfg"_s))).split(u"\r\n"_s);
        for (QString& line : lines) {
            for (auto it = values.cbegin(); it != values.cend(); ++it) {
                if (line.startsWith(it.key()) && line.indexOf(u':') == it.key().size())
                    line = it.key() + u": "_s + it.value();
            }
        }
        writeFile(file(u"Default.cfg"_s), platform::toCp932(lines.join(u"\r\n"_s)));
        writeFile(file(u"cfgPath.dat"_s), platform::toCp932(file(u"Default.cfg"_s) + u"\r\n"_s));

        m_form = std::make_unique<KioskForm>(m_dir.path(), QString());
        m_form->sessionRunner = &m_session;
        m_form->soundPlayer = [this](const QString& path) { m_sounds << path; };
        m_form->startCall = [this](const QString& argument) { m_calls << argument; };
        m_form->keyboardOpen = [this] { return m_keyboardOpen; };
        m_form->openKeyboard = [this] { ++m_keyboardOpened; };
        m_form->closeKeyboard = [this] { m_keyboardOpen = false; };
        const QString startPage = values.value(u"StartupURL "_s);
        ASSERT_TRUE(m_form->Load());
        ASSERT_TRUE(waitUntil([&] { return pane()->LocationURL() == startPage && idle(); }));
        // The blank page handed over at start-up may still be on its way.
        settle(300);
        ASSERT_TRUE(waitUntil([&] { return pane()->LocationURL() == startPage && idle(); }));
    }

    static QString pageSound() {
        return QDir(qEnvironmentVariable("LUMIKIO_DIST_DIR")).filePath(u"sound/page.wav"_s);
    }
    static QString deadEndSound() {
        return QDir(qEnvironmentVariable("LUMIKIO_DIST_DIR")).filePath(u"sound/deadend.wav"_s);
    }

    platform::BrowserPane* pane() const { return m_form->mainPane(); }
    bool idle() const { return !button(2)->isEnabled(); }
    QWidget* button(int i) const { return m_form->findChild<QWidget*>(u"imgBtn%1"_s.arg(i)); }

    bool open(const QString& url) {
        QSignalSpy done(pane(), &platform::BrowserPane::DownloadComplete);
        pane()->Navigate(url);
        return waitUntil([&] { return done.count() > 0 && pane()->LocationURL() == url; });
    }

    QVariant evaluate(const QString& script) {
        QVariant result;
        bool finished = false;
        pane()->runJavaScript(script, [&](const QVariant& value) {
            result = value;
            finished = true;
        });
        waitUntil([&] { return finished; });
        return result;
    }

    // A real mouse click on the element, as a visitor's touch arrives.
    void click(const QString& id) {
        const QVariantList at =
            evaluate(u"(() => { const r = document.getElementById('%1').getBoundingClientRect();"
                     u" return [r.left + 10, r.top + r.height / 2]; })()"_s.arg(id))
                .toList();
        ASSERT_EQ(at.size(), 2) << id.toStdString();
        QWidget* input = pane()->inputWidget();
        ASSERT_TRUE(input);
        QTest::mouseClick(input, Qt::LeftButton, Qt::NoModifier,
                          QPoint(int(at[0].toDouble()), int(at[1].toDouble())));
    }

    // Lets the engine answer what it was just asked for.
    void settle(int ms = 400) {
        QElapsedTimer t;
        t.start();
        waitUntil([&] { return t.elapsed() > ms; });
    }

    QString logText() const {
        QString text;
        for (const QString& name : QDir(file(u"log"_s)).entryList(QDir::Files))
            text += platform::fromCp932(readFile(QDir(file(u"log"_s)).filePath(name)));
        return text;
    }

    QTemporaryDir m_dir;
    std::unique_ptr<KioskForm> m_form;
    platform::RecordingSessionRunner m_session;
    QStringList m_sounds;
    QStringList m_calls;
    bool m_keyboardOpen = false;
    int m_keyboardOpened = 0;
};

} // namespace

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
    ASSERT_TRUE(waitUntil([&] { return m_form->menuOnLeft(); }));
    click(u"right"_s);
    ASSERT_TRUE(waitUntil([&] { return !m_form->menuOnLeft(); }));
    for (const QString& id : {u"foo"_s, u"shutdown"_s, u"logoff"_s, u"reboot"_s})
        click(id);
    ASSERT_TRUE(waitUntil([&] { return m_session.calls.size() == 3; }));
    EXPECT_EQ(m_session.calls, (QStringList{u"powerOff"_s, u"logOff"_s, u"reboot"_s}));
    click(u"call"_s);
    ASSERT_TRUE(waitUntil([&] { return !m_calls.isEmpty(); }));
    EXPECT_EQ(m_calls, QStringList{u"192.168.1.20_3"_s});
    m_sounds.clear();
    click(u"play"_s);
    ASSERT_TRUE(waitUntil([&] { return m_sounds.contains(u"/snd/chime.wav"_s); }));
    // Commands are no visits: no page sound, no log line, still on the same page.
    EXPECT_EQ(m_sounds, QStringList{u"/snd/chime.wav"_s});
    settle();
    EXPECT_EQ(pane()->LocationURL(), commands);
    EXPECT_FALSE(logText().contains(u"event:"_s, Qt::CaseInsensitive));
    EXPECT_FALSE(m_form->logNextNavigation());
}

TEST_F(GuardForm, GoHomeTrimmedAndCloseEndsTheKiosk) {
    start();
    ASSERT_TRUE(open(page(
        u"p.htm"_s, linkPage({{u"home"_s, u"EVENT: GOHOME "_s}, {u"close"_s, u"event:close"_s}}))));
    click(u"home"_s);
    ASSERT_TRUE(waitUntil([&] { return pane()->LocationURL().endsWith(u"/home.htm"_s); }));
    QSignalSpy ended(m_form.get(), &KioskForm::ended);
    ASSERT_TRUE(open(page(u"p2.htm"_s, linkPage({{u"close"_s, u"event:close"_s}}))));
    click(u"close"_s);
    EXPECT_TRUE(waitUntil([&] { return ended.count() == 1; }));
}

TEST_F(GuardForm, ClickedLinkIsLoggedWithItsPageSoundScriptNavigationIsNot) {
    start();
    const QString target = page(u"target.htm"_s, linkPage({}));
    ASSERT_TRUE(open(page(u"from.htm"_s, linkPage({{u"go"_s, u"target.htm"_s}}))));
    ASSERT_TRUE(logText().isEmpty()) << logText().toStdString();
    m_sounds.clear();
    click(u"go"_s);
    ASSERT_TRUE(waitUntil([&] { return pane()->LocationURL() == target; }));
    const QStringList lines = logText().split(u"\r\n"_s, Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].endsWith(u","_s + target)) << lines[0].toStdString();
    EXPECT_EQ(m_sounds, QStringList{pageSound()});

    // A page's script moving on by itself is no visitor's visit.
    evaluate(u"location.href = 'from.htm'"_s);
    ASSERT_TRUE(waitUntil([&] { return pane()->LocationURL().endsWith(u"/from.htm"_s); }));
    EXPECT_EQ(logText().split(u"\r\n"_s, Qt::SkipEmptyParts).size(), 1);
}

TEST_F(GuardForm, BlockedAddressesShowTheDeadEndScreenInsteadOfLoading) {
    start({{u"DisContents "_s, u".exe;.msi"_s}});
    const QString here = page(u"blocked.htm"_s, linkPage({{u"upper"_s, u"setup.EXE"_s},
                                                          {u"encoded"_s, u"setup.%65xe"_s},
                                                          {u"fine"_s, u"ok.htm"_s}}));
    page(u"ok.htm"_s, linkPage({}));
    ASSERT_TRUE(open(here));
    {
        DeadEndWatcher tapped(true);
        for (const QString& id : {u"upper"_s, u"encoded"_s}) {
            m_sounds.clear();
            const int before = tapped.closed;
            click(id);
            ASSERT_TRUE(waitUntil([&] { return tapped.closed == before + 1; })) << id.toStdString();
            EXPECT_LT(tapped.lastShownMs, 2000) << "a tap closes it at once";
            EXPECT_EQ(m_sounds, QStringList{deadEndSound()});
            EXPECT_EQ(tapped.size, QSize(205, 205));
            EXPECT_TRUE(tapped.topmost);
            EXPECT_TRUE(tapped.shaped);
            EXPECT_EQ(pane()->LocationURL(), here);
        }
    }
    // Untouched, it goes by itself after 2.5 s; the page's other links still work.
    DeadEndWatcher untouched(false);
    click(u"upper"_s);
    ASSERT_TRUE(waitUntil([&] { return untouched.closed == 1; }, 8000));
    EXPECT_GE(untouched.lastShownMs, 2000);
    EXPECT_FALSE(m_form->deadEndShowing());
    click(u"fine"_s);
    EXPECT_TRUE(waitUntil([&] { return pane()->LocationURL().endsWith(u"/ok.htm"_s); }));
    EXPECT_EQ(untouched.shown, 1);
}

TEST_F(GuardForm, BlockedStartPageIsNeverRequested) {
    start({{u"DisContents "_s, u"forbidden"_s}});
    QSignalSpy before(pane(), &platform::BrowserPane::BeforeNavigate2);
    DeadEndWatcher watcher(true);
    m_form->NavigateSpecial(u"http://127.0.0.1:1/FORBIDDEN/page.htm"_s);
    EXPECT_TRUE(waitUntil([&] { return watcher.closed == 1; }));
    EXPECT_EQ(before.count(), 0);
}

TEST_F(GuardForm, EngineDownloadsNeverReachTheDiskAndShowTheDeadEnd) {
    webtest::TinyHttpServer server;
    server.answer(u"/file.bin"_s,
                  webtest::httpResponse(200, "application/octet-stream", QByteArray(4096, 'x'),
                                        "Content-Disposition: attachment; filename=file.bin\r\n"));
    start();
    const QString here = page(u"dl.htm"_s, linkPage({{u"dl"_s, server.url(u"/file.bin"_s)}}));
    ASSERT_TRUE(open(here));
    DeadEndWatcher watcher(true);
    click(u"dl"_s);
    ASSERT_TRUE(waitUntil([&] { return watcher.closed == 1; }));
    settle();
    EXPECT_EQ(pane()->LocationURL(), here);
    EXPECT_FALSE(QFile::exists(QDir::home().filePath(u"Downloads/file.bin"_s)));
    EXPECT_FALSE(QFile::exists(file(u"file.bin"_s)));
}

TEST_F(GuardForm, UnreachableAddressShowsTheKiosksOwnNoticeNamingIt) {
    start();
    const QString bad = u"http://127.0.0.1:59999/a?x=1&y=2"_s;
    ASSERT_TRUE(open(page(u"err.htm"_s, linkPage({{u"bad"_s, bad.toHtmlEscaped()}}))));
    click(u"bad"_s);
    const QString notice = QUrl::fromLocalFile(file(u"err_Page.htm"_s)).toString();
    ASSERT_TRUE(waitUntil([&] { return pane()->LocationURL() == notice && idle(); }));
    const QString text = platform::fromCp932(readFile(file(u"err_Page.htm"_s)));
    EXPECT_EQ(text.count(u"\r\n"_s), 49);
    EXPECT_TRUE(text.contains(u">http://127.0.0.1:59999/a?x=1&amp;y=2<"_s)) << text.toStdString();
    EXPECT_TRUE(evaluate(u"document.body.innerText"_s).toString().contains(bad));
    EXPECT_EQ(evaluate(u"document.title"_s).toString(), u"PellaroＷｅｂよりお知らせ"_s);
    // The visitor's click and the notice itself are both in the log.
    const QString log = logText();
    EXPECT_TRUE(log.contains(u","_s + bad + u"\r\n"_s)) << log.toStdString();
    EXPECT_TRUE(log.contains(u","_s + notice + u"\r\n"_s)) << log.toStdString();
}

TEST_F(GuardForm, CraftedAddressOnTheNoticeStaysText) {
    start();
    // As the URL window hands over what was typed: raw, nothing percent-encoded.
    const QString crafted =
        u"http://x/\"><img src=none onerror=\"location.href='event:menuleft'\">"_s;
    m_form->WriteErrorPage(crafted);
    const QString notice = QUrl::fromLocalFile(file(u"err_Page.htm"_s)).toString();
    ASSERT_TRUE(open(notice));
    settle(500);
    EXPECT_FALSE(m_form->menuOnLeft()) << "script from the address ran in the kiosk's page";
    EXPECT_EQ(evaluate(u"document.images.length"_s).toInt(), 0);
    EXPECT_TRUE(evaluate(u"document.body.innerText"_s).toString().contains(crafted));
}

TEST_F(GuardForm, NewWindowsOpenInTheMainPane) {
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
        ASSERT_TRUE(open(opener));
        click(id);
        ASSERT_TRUE(waitUntil([&] { return pane()->LocationURL().startsWith(popup) && idle(); }))
            << id.toStdString();
        EXPECT_FALSE(m_form->newWindowPane()->isVisibleTo(m_form.get()));
        EXPECT_EQ(shownInCatcher.count(), 0);
    }
    // Both were visits the visitor asked for.
    EXPECT_EQ(logText().count(u"popup.htm"_s), 2) << logText().toStdString();
}

TEST_F(GuardForm, WindowCloseGoesBackInstead) {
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
    settle(800);
    EXPECT_EQ(pane()->LocationURL(), first);
    click(u"next"_s);
    EXPECT_TRUE(waitUntil([&] { return pane()->LocationURL() == second; }));
}

TEST_F(GuardForm, TextFieldsOpenTheKeyboardOthersDoNot) {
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
    EXPECT_FALSE(m_keyboardOpen);
}

TEST_F(GuardForm, MenuButtonsFollowTheBrowser) {
    start();
    QList<bool> duringLoad;
    QObject::connect(pane(), &platform::BrowserPane::DownloadBegin, m_form.get(), [&] {
        for (int i = 0; i < 8; ++i)
            duringLoad << button(i)->isEnabled();
    });
    const QString a = page(u"a.htm"_s, linkPage({}));
    QSignalSpy begins(pane(), &platform::BrowserPane::DownloadBegin);
    QSignalSpy ends(pane(), &platform::BrowserPane::DownloadComplete);
    ASSERT_TRUE(open(a));
    ASSERT_FALSE(duringLoad.isEmpty()) << begins.count() << " " << ends.count();
    // Buttons 0 back, 1 forward, 2 stop, 3.. page buttons.
    EXPECT_TRUE(duringLoad[2]);
    for (int i = 3; i < 8; ++i)
        EXPECT_FALSE(duringLoad[i]) << i;
    EXPECT_FALSE(button(2)->isEnabled());
    for (int i = 3; i < 8; ++i)
        EXPECT_TRUE(button(i)->isEnabled()) << i;
    ASSERT_TRUE(open(page(u"b.htm"_s, linkPage({}))));
    EXPECT_TRUE(button(0)->isEnabled());
    EXPECT_FALSE(button(1)->isEnabled());
    pane()->GoBack();
    ASSERT_TRUE(waitUntil([&] { return pane()->LocationURL() == a && idle(); }));
    EXPECT_TRUE(waitUntil([&] { return button(1)->isEnabled(); }));
}

TEST_F(GuardForm, RefusedHandOverIsRetriedOnceAfter300Ms) {
    start();
    QSignalSpy before(pane(), &platform::BrowserPane::BeforeNavigate2);
    ASSERT_TRUE(open(page(
        u"w.htm"_s,
        linkPage({}, u"<button id=\"m\" onclick=\"window.open('mailto:a@b')\">m</button>"_s))));
    before.clear();
    click(u"m"_s);
    settle(1200);
    QStringList seen;
    for (const auto& args : before)
        seen << args.at(0).toString();
    EXPECT_EQ(seen.count(u"mailto:a@b"_s), 2) << seen.join(u' ').toStdString();
}

TEST_F(GuardForm, RefusedNavigationLeavesThePageWorking) {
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

TEST_F(GuardForm, NoticeThatCannotBeWrittenOrShownIsNotAskedForAgainAndAgain) {
    start();
    // The notice's place leads nowhere: it can be neither written nor loaded.
    ASSERT_TRUE(QFile::link(u"/nonexistent-folder/err_Page.htm"_s, file(u"err_Page.htm"_s)));
    QSignalSpy before(pane(), &platform::BrowserPane::BeforeNavigate2);
    ASSERT_TRUE(open(page(u"e.htm"_s, linkPage({{u"bad"_s, u"http://127.0.0.1:59999/"_s}}))));
    before.clear();
    click(u"bad"_s);
    settle(2500);
    int notices = 0;
    for (const auto& args : before)
        notices += args.at(0).toString().endsWith(u"/err_Page.htm"_s) ? 1 : 0;
    EXPECT_EQ(notices, 1);
}
