// SPDX-License-Identifier: MIT
// The touch keyboard and the URL pad in the kiosk window on the real browser engine, in this
// process: real clicks on page fields, keys typed into the page, the menu's URL button.
#include "input/common/pad_key.h"
#include "input/keyboard/key_tables.h"
#include "input/keyboard/keyboard_form.h"
#include "kiosk/window/kiosk_popups.h"
#include "input/url/url_form.h"
#include "input/url/url_pad.h"
#include "kiosk/window/kiosk_form.h"
#include "platform/cp932.h"
#include "platform/web/browser_pane.h"
#include "platform/web/tests/pane_fixture.h"
#include "tests/support/shipped_settings.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using webtest::waitUntil;

namespace {
// Returns an empty array when the file cannot be opened, so a missing notice page reads as empty
// text rather than stopping the test.
QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Truncates any existing file. A failed open fails the test with the path in the message.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    f.write(bytes);
}

// A field near the top, one near the bottom and a password field between them.
const char* const fieldsPage =
    "<!DOCTYPE html><html><head><meta charset='UTF-8'><style>"
    "body{margin:0} input{position:absolute;left:20px;width:300px;height:30px}</style></head>"
    "<body><input id='top' type='text' style='top:10px'>"
    "<input id='pin' type='password' style='top:120px'>"
    "<textarea id='bottom' style='position:absolute;left:20px;top:80%;width:300px'></textarea>"
    "</body></html>";

// Runs a real KioskForm over a temporary folder that holds the pages and settings. Each test then
// reaches the form's keyboard and URL pad through the KioskPopups object that the form's factory
// built.
class KioskPopupsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        // Copies the shipped blank page and the two pictures from the folder named by
        // LUMIKIO_DIST_DIR. The copy results are not checked.
        const QString dist = qEnvironmentVariable("LUMIKIO_DIST_DIR");
        QDir(m_dir.path()).mkpath(u"html"_s);
        QDir(m_dir.path()).mkpath(u"log"_s);
        QDir(m_dir.path()).mkpath(u"pic"_s);
        for (const QString& name :
             {u"html/blank.htm"_s, u"pic/dummy01.bmp"_s, u"pic/dummy02.bmp"_s})
            QFile::copy(QDir(dist).filePath(name), file(name));
        writeFile(file(u"WaveFilePath.txt"_s), QByteArray("\r\n"));
        writeFile(file(u"fields.htm"_s), QByteArray(fieldsPage));
        writeFile(file(u"other.htm"_s), QByteArray("<html><body>other</body></html>"));
        // Both the start and the home URL point at the fields page, so every test begins on the
        // page with the three fields.
        m_start = QUrl::fromLocalFile(file(u"fields.htm"_s)).toString();
        const QMap<QString, QString> values{{u"LogPath "_s, file(u"log"_s)},
                                            {u"StartupURL "_s, m_start},
                                            {u"HomeURL "_s, m_start},
                                            {u"BtnClickSnd "_s, QString()},
                                            {u"HPClickSnd "_s, QString()}};
        test_support::InstallSettings(m_dir.path(),
                                      test_support::ShippedSettingsWith(dist, values));

        KioskServices services;
        // The factory hands ownership of the popups to its caller and keeps only a plain pointer
        // in m_popups. That pointer stays usable only while m_form lives.
        services.touchPads = [this](KioskForm& kiosk) -> std::unique_ptr<TouchPads> {
            auto popups = std::make_unique<KioskPopups>(kiosk);
            m_popups = popups.get();
            return popups;
        };
        m_form = std::make_unique<KioskForm>(m_dir.path(), QString(), std::move(services));
        ASSERT_TRUE(m_form->Load());
        // A location match alone is not enough here. The window must also count as idle, which
        // idle() reads from button 2 being disabled.
        ASSERT_TRUE(waitUntil([&] { return pane()->LocationURL() == m_start && idle(); }));
        // After the first match, the test waits a fixed 300 ms and then checks again, so a change
        // that arrives just after the first match is caught before any test starts.
        QElapsedTimer settle;
        settle.start();
        waitUntil([&] { return settle.elapsed() > 300; });
        ASSERT_TRUE(waitUntil([&] { return pane()->LocationURL() == m_start && idle(); }));
    }
    void TearDown() override {
        // Closes the window before destroying it, and only if SetUp got as far as building it.
        if (m_form)
            m_form->close();
        m_form.reset();
    }

    QString file(const QString& name) const { return m_dir.filePath(name); }
    platform::BrowserPane* pane() const { return m_form->mainPane(); }
    QWidget* button(int i) const { return m_form->findChild<QWidget*>(u"imgBtn%1"_s.arg(i)); }
    bool idle() const { return !button(2)->isEnabled(); }
    KeyboardForm& keyboard() const { return m_popups->keyboard(); }
    UrlForm& urlPad() const { return m_popups->urlPad(); }

    // runJavaScript answers through a callback, so the call spins the event loop until the
    // callback has stored the value. If waitUntil gives up first, the result is an empty QVariant.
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
    QString value(const QString& id) {
        return evaluate(u"document.getElementById('%1').value"_s.arg(id)).toString();
    }
    QString focused() { return evaluate(u"document.activeElement.id"_s).toString(); }

    // A real mouse click on the element, as a visitor's touch arrives.
    void touch(const QString& id) {
        // Works out a point 10 px in from the element's left edge and at its vertical middle, in
        // page coordinates. For the 'top' field at left:20px, x is 30.
        const QVariantList at =
            evaluate(u"(() => { const r = document.getElementById('%1').getBoundingClientRect();"
                     u" return [r.left + 10, r.top + r.height / 2]; })()"_s.arg(id))
                .toList();
        ASSERT_EQ(at.size(), 2) << id.toStdString();
        // The click goes to the pane's input widget, so it takes the same route as a touch on the
        // screen.
        QTest::mouseClick(pane()->inputWidget(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(int(at[0].toDouble()), int(at[1].toDouble())));
    }
    // Waits for the keyboard to finish opening (the fade-in ends with the focus back).
    bool keyboardShown() {
        // The spy is made after the click that opens the keyboard, so an opened signal sent
        // earlier is missed. A window opacity above 0.99 therefore also counts as shown.
        QSignalSpy opened(&keyboard(), &KeyboardForm::opened);
        return waitUntil([&] { return opened.count() > 0 || keyboard().windowOpacity() > 0.99; });
    }
    void press(PadKey* key) { QTest::mouseClick(key, Qt::LeftButton); }

    // Owns every file the form reads and writes. It is removed when the fixture is destroyed.
    QTemporaryDir m_dir;
    QString m_start;
    std::unique_ptr<KioskForm> m_form;
    KioskPopups* m_popups = nullptr; // the kiosk window's
};

// The 'top' field sits in the upper half of the page, 'bottom' at 80% of the height, and 'pin'
// between them as a password field.
TEST_F(KioskPopupsTest, TouchedFieldOpensTheKeyboardAwayFromItAndKeysTypeThere) {
    touch(u"top"_s);
    ASSERT_TRUE(waitUntil([&] { return keyboard().keyboardOpen(); }));
    ASSERT_TRUE(keyboardShown());
    // A field in the upper half: the keyboard goes to the bottom of the kiosk window.
    EXPECT_EQ(keyboard().geometry().bottom(), m_form->geometry().bottom());
    // The idle clock is stopped for as long as the keyboard is open and runs again once it closes.
    EXPECT_FALSE(m_form->idleClockRunning());

    // Two pages are picked and two keys are pressed on each. The four presses must leave exactly
    // "Ab}}" in the field.
    press(keyboard().smallButton(keyboard::PageButton2 + 2)); // letters
    press(keyboard().key(1, 0));
    press(keyboard().key(2, 3));
    press(keyboard().smallButton(keyboard::PageButton2 + 3)); // symbols
    press(keyboard().key(11, 0));
    press(keyboard().key(12, 2));
    ASSERT_TRUE(waitUntil([&] { return value(u"top"_s) == u"Ab}}"_s; }))
        << value(u"top"_s).toStdString();

    // Closing the keyboard hides it at once: the checks that follow do not wait.
    press(keyboard().largeButton(keyboard::CloseButton));
    EXPECT_FALSE(keyboard().keyboardOpen());
    EXPECT_FALSE(keyboard().isVisible());
    EXPECT_TRUE(m_form->idleClockRunning());
    // The closing Tab moves the page's focus on.
    EXPECT_TRUE(waitUntil([&] { return focused() == u"pin"_s; }));

    // The password field opens nothing; the field low on the screen opens it at the top.
    touch(u"pin"_s);
    // The password field should open nothing, so there is no event to wait for. A fixed 500 ms
    // pause gives a wrong opening time to show.
    QElapsedTimer t;
    t.start();
    waitUntil([&] { return t.elapsed() > 500; });
    EXPECT_FALSE(keyboard().keyboardOpen());
    touch(u"bottom"_s);
    ASSERT_TRUE(waitUntil([&] { return keyboard().keyboardOpen(); }));
    ASSERT_TRUE(keyboardShown());
    // The 'bottom' field lies in the lower half, so the keyboard moves to the top edge. It reopens
    // on the Hiragana page even though the symbols page was the last one chosen.
    EXPECT_EQ(keyboard().y(), 0);
    EXPECT_EQ(keyboard().keyboardPage(), keyboard::Hiragana);
}

TEST_F(KioskPopupsTest, PageLoadClosesTheKeyboard) {
    touch(u"top"_s);
    ASSERT_TRUE(waitUntil([&] { return keyboard().keyboardOpen(); }));
    ASSERT_TRUE(keyboardShown());
    // Navigating to another page while the keyboard is open must both clear its open state and
    // hide it.
    pane()->Navigate(QUrl::fromLocalFile(file(u"other.htm"_s)).toString());
    EXPECT_TRUE(waitUntil([&] { return !keyboard().keyboardOpen() && !keyboard().isVisible(); }));
}

TEST_F(KioskPopupsTest, UrlButtonOpensThePadAndGoOpensTheAddress) {
    QTest::mouseClick(button(5), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return urlPad().isOpen() && urlPad().windowOpacity() > 0.99; }));
    ASSERT_TRUE(waitUntil([&] { return urlPad().textBox()->text() == u"http://"_s; }));
    EXPECT_FALSE(m_form->idleClockRunning());

    // An address typed without a scheme is a web address.
    webtest::TinyHttpServer server;
    server.answer(u"/other.htm"_s, webtest::httpResponse(200, "text/html", "<p>other</p>"));
    const QString other = server.url(u"/other.htm"_s);
    urlPad().textBox()->setText(other.mid(7));
    QTest::mouseClick(urlPad().goButton(), Qt::LeftButton);
    // The pad closes as soon as Go is clicked, before any navigation has finished.
    EXPECT_FALSE(urlPad().isOpen());
    EXPECT_TRUE(waitUntil([&] { return pane()->LocationURL() == other && idle(); }));

    // A local file that is not there: the kiosk's notice page names the typed address.
    QTest::mouseClick(button(5), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return urlPad().isOpen() && urlPad().windowOpacity() > 0.99; }));
    const QString missing = u"file://"_s + file(u"missing.htm"_s);
    urlPad().textBox()->setText(missing);
    QTest::mouseClick(urlPad().goButton(), Qt::LeftButton);
    EXPECT_TRUE(waitUntil([&] { return pane()->LocationURL().endsWith(u"err_Page.htm"_s); }));
    // The notice page is written into the kiosk folder in CP932, so it is decoded before the typed
    // address is looked for.
    EXPECT_TRUE(platform::fromCp932(readFile(file(u"err_Page.htm"_s))).contains(missing));
}

// What a visitor types never reaches the kiosk as a page command, a local file or a folder:
// the pad hands nothing on, or a web address.
TEST_F(KioskPopupsTest, TypedAddressesOpenNoPageCommandFileOrFolder) {
    // BeforeNavigate2 is counted for each typed address, to prove whether the pad passed anything
    // to the pane.
    QSignalSpy navigations(pane(), &platform::BrowserPane::BeforeNavigate2);
    const auto go = [&](const QString& typed) {
        // Clears signals from the previous address, so each check sees only what this address
        // caused.
        navigations.clear();
        QTest::mouseClick(button(5), Qt::LeftButton);
        EXPECT_TRUE(waitUntil([&] { return urlPad().isOpen(); }));
        urlPad().textBox()->setText(typed);
        QTest::mouseClick(urlPad().goButton(), Qt::LeftButton);
        EXPECT_FALSE(urlPad().isOpen());
    };
    // Page commands in lower and upper case, and file URLs in both cases, must cause no navigation
    // at all. The window must also stay visible after "event:close".
    for (const QString& typed :
         {u"event:close"_s, u"EVENT:LOGOFF"_s, u"event:menuoff"_s,
          u"file://"_s + file(u"other.htm"_s), u"FILE://"_s + file(u"other.htm"_s)}) {
        go(typed);
        EXPECT_TRUE(navigations.isEmpty()) << typed.toStdString();
    }
    EXPECT_TRUE(m_form->isVisible());
    for (const QString& typed : {u"/"_s, m_dir.path() + u"/"_s}) {
        go(typed);
        ASSERT_FALSE(navigations.isEmpty()) << typed.toStdString();
        EXPECT_TRUE(navigations.first().first().toString().startsWith(u"http://"_s))
            << typed.toStdString();
    }
}
} // namespace
