// SPDX-License-Identifier: MIT
// A kiosk window on the real browser engine in this process, with recording hooks, for the
// navigation guard's tests.
#pragma once
#include "kiosk/tests/fake_services.h"
#include "kiosk/window/kiosk_form.h"
#include "platform/cp932.h"
#include "platform/desktop/testing/recording_session_runner.h"
#include "platform/web/browser_pane.h"
#include "platform/web/tests/pane_fixture.h"
#include "tests/support/shipped_settings.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <gtest/gtest.h>

namespace guardtest {

using namespace Qt::StringLiterals;
using webtest::waitUntil;

// This answers an empty array when the file cannot be opened, so logText() of a missing log is
// simply empty.
inline QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A failed ASSERT here returns only from this helper; the calling test carries on.
inline void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    f.write(bytes);
}

// Big links in a column, one per address, so a real click finds each by its id.
inline QString linkPage(const QList<std::pair<QString, QString>>& links,
                        const QString& extra = {}) {
    // Each link is a 40 px high block whose id is also its text, so click() can find it. The extra
    // markup goes just before the body closes.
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
    // When tap is true, the watcher clicks the screen once on each appearance. The 20 ms poll also
    // sets how finely shown and closed times are measured.
    explicit DeadEndWatcher(bool tap) : m_tap(tap) {
        m_timer.setInterval(20);
        // The timer is the connection's context, so polling stops when the watcher and its timer
        // are destroyed.
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] { poll(); });
        m_timer.start();
    }
    static QWidget* find() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == u"frmDeadEnd"_s && w->isVisible())
                return w;
        return nullptr;
    }
    // shown and closed count the appearances and disappearances seen by the poll. size, topmost
    // and shaped are taken at each appearance.
    int shown = 0;
    int closed = 0;
    QSize size;
    bool topmost = false;
    bool shaped = false;
    // This is how long the last showing lasted, in ms between the two polls. It stays -1 until a
    // screen has closed.
    qint64 lastShownMs = -1;

private:
    void poll() {
        QWidget* w = find();
        // Only the change from unseen to seen counts, so a screen that stays open is counted once.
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

    // The form is closed before it is destroyed, so its close handling runs while it is still
    // whole.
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
        // LUMIKIO_DIST_DIR supplies the shipped pages and the settings file that the changes are
        // laid over.
        const QString dist = qEnvironmentVariable("LUMIKIO_DIST_DIR");
        QDir(m_dir.path()).mkpath(u"html"_s);
        QDir(m_dir.path()).mkpath(u"log"_s);
        for (const QString& name :
             {u"html/blank.htm"_s, u"html/sample.htm"_s, u"html/page2.htm"_s, u"html/help.htm"_s})
            QFile::copy(QDir(dist).filePath(name), file(name));
        writeFile(file(u"WaveFilePath.txt"_s), QByteArray("\r\n"));
        // LogPath, HomeURL and both sounds are always overridden. StartupURL is overridden only
        // when the caller gave none.
        values.insert(u"LogPath "_s, file(u"log"_s));
        if (!values.contains(u"StartupURL "_s))
            values.insert(u"StartupURL "_s, page(u"start.htm"_s, linkPage({})));
        values.insert(u"HomeURL "_s, page(u"home.htm"_s, linkPage({})));
        values.insert(u"HPClickSnd "_s, pageSound());
        values.insert(u"DeadEndSnd "_s, deadEndSound());
        test_support::InstallSettings(m_dir.path(),
                                      test_support::ShippedSettingsWith(dist, values));

        KioskServices services;
        services.sessionRunner = &m_session;
        // Sounds and video calls are only recorded, so tests can check what would have played or
        // been called.
        services.playSound = [this](const QString& path) { m_sounds << path; };
        kiosk_test::FakeCallTerminal call;
        call.startCall = [this](const QString& argument) { m_calls << argument; };
        // handOut copies the prepared fake into every object it makes, so the local fakes may go
        // out of scope after the form is built.
        services.videocall = kiosk_test::handOut<videocall::CallTerminal, kiosk_test::FakeCallTerminal,
                                                 videocall::CallHost>(call);
        kiosk_test::FakeTouchPads pads;
        pads.keyboardOpen = [this] { return m_keyboardOpen; };
        // Opening the keyboard only counts the request and leaves m_keyboardOpen as the test set
        // it; closing clears it.
        pads.openKeyboard = [this] { ++m_keyboardOpened; };
        pads.closeKeyboard = [this] { m_keyboardOpen = false; };
        services.touchPads =
            kiosk_test::handOut<TouchPads, kiosk_test::FakeTouchPads, KioskForm>(pads);
        m_form = std::make_unique<KioskForm>(m_dir.path(), QString(), std::move(services));
        const QString startPage = values.value(u"StartupURL "_s);
        ASSERT_TRUE(m_form->Load());
        // The form is ready when the start page is shown and idle() holds. The same check is
        // repeated after settling, in case a later blank page replaced it.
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
    // This is true while the widget named imgBtn2 is disabled.
    bool idle() const { return !button(2)->isEnabled(); }
    QWidget* button(int i) const { return m_form->findChild<QWidget*>(u"imgBtn%1"_s.arg(i)); }

    bool open(const QString& url) {
        // The spy is made before Navigate, so a DownloadComplete that arrives quickly is not
        // missed. Both the signal and a matching location are required.
        QSignalSpy done(pane(), &platform::BrowserPane::DownloadComplete);
        pane()->Navigate(url);
        return waitUntil([&] { return done.count() > 0 && pane()->LocationURL() == url; });
    }

    QVariant evaluate(const QString& script) {
        QVariant result;
        bool finished = false;
        // runJavaScript answers asynchronously, so the event loop runs until the callback fires.
        // If waitUntil gives up first, an invalid QVariant is returned.
        pane()->runJavaScript(script, [&](const QVariant& value) {
            result = value;
            finished = true;
        });
        waitUntil([&] { return finished; });
        return result;
    }

    // A real mouse click on the element, as a visitor's touch arrives.
    void click(const QString& id) {
        // The point is 10 px inside the element's left edge at its vertical middle, in the page's
        // viewport coordinates, which are then sent to the pane's input widget.
        const QVariantList at =
            evaluate(u"(() => { const r = document.getElementById('%1').getBoundingClientRect();"
                     u" return [r.left + 10, r.top + r.height / 2]; })()"_s.arg(id))
                .toList();
        // A two-item list means the element was found. For an unknown id the script fails and the
        // result is not a list.
        ASSERT_EQ(at.size(), 2) << id.toStdString();
        QWidget* input = pane()->inputWidget();
        ASSERT_TRUE(input);
        QTest::mouseClick(input, Qt::LeftButton, Qt::NoModifier,
                          QPoint(int(at[0].toDouble()), int(at[1].toDouble())));
    }

    // Lets the engine answer what it was just asked for.
    void settle(int ms = 400) {
        // waitUntil on a clock keeps the event loop running for ms milliseconds, so the engine's
        // pending work gets handled.
        QElapsedTimer t;
        t.start();
        waitUntil([&] { return t.elapsed() > ms; });
    }

    QString logText() const {
        QString text;
        // Every file in the log folder is decoded from CP932 and joined, whatever its name.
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
    // This counts the OpenKeyboard calls the form made through the fake pads.
    int m_keyboardOpened = 0;
};

} // namespace guardtest
