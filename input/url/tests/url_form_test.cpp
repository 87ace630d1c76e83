// SPDX-License-Identifier: MIT
#include "input/common/pad_key.h"
#include "input/common/tests/fake_popup_host.h"
#include "input/url/url_form.h"
#include "input/url/url_pad.h"
#include "common/kiosk_module.h"
#include "common/tick.h"

#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {
// The tick is started before each test, and TearDown closes the form before stopping it.
class UrlFormTest : public ::testing::Test {
protected:
    void SetUp() override { tick::StartTick(); }
    void TearDown() override {
        form.Close();
        tick::StopTick();
    }
    void click(PadKey* key) { QTest::mouseClick(key, Qt::LeftButton); }
    // What the window system delivers for a quick second touch: press, release, double
    // click, release.
    void doubleClick(PadKey* key) {
        click(key);
        // The double-click event is sent at the key's centre, between the first click and the
        // final release.
        const QPointF at(key->width() / 2.0, key->height() / 2.0);
        QMouseEvent dbl(QEvent::MouseButtonDblClick, at, key->mapToGlobal(at), Qt::LeftButton,
                        Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(key, &dbl);
        QTest::mouseRelease(key, Qt::LeftButton);
    }
    // Clears the log after Open, whose own "idle off" entry would otherwise lead every log.
    void open() {
        form.Open();
        host.log.clear();
    }
    QString text() const { return form.textBox()->text(); }

    // host is declared first because form takes it in its constructor, and so host is constructed
    // before form.
    FakePopupHost host;
    UrlForm form{host};
};

TEST_F(UrlFormTest, OpensWithHttpAndTheCaretAtItsEnd) {
    form.Open();
    EXPECT_TRUE(form.isOpen());
    EXPECT_EQ(text(), u"http://"_s);
    EXPECT_EQ(form.textBox()->cursorPosition(), 7);
    EXPECT_EQ(host.log, QStringList{u"idle off"_s});
    EXPECT_EQ(host.sounds, 0);
    const SkinLists& s = host.skins();
    // Small letters are selected; letter keys show the small-letter pictures.
    EXPECT_EQ(form.smallButton(url_pad::SmallLetters)->picture(), s.urlilBtnSS.at(12));
    EXPECT_EQ(form.smallButton(url_pad::Capitals)->picture(), s.urlilBtnSS.at(5));
    EXPECT_EQ(form.letter(3)->picture(), s.ilBtnSA.at(4));
    EXPECT_EQ(form.goButton()->picture(), s.urlilBtnLL.at(1));
    EXPECT_NEAR(form.windowOpacity(), 1.0, 0.01);
}

// Trace of the second part: BackButton removes the last '/', two CursorLeft put the caret before
// ":/", digit 5 goes in there, and CursorRight steps past ':'. Symbol 11 then inserts '.', giving
// "http5:./".
TEST_F(UrlFormTest, TypesLettersSymbolsDigitsAndFragments) {
    open();
    click(form.largeButton(4)); // www.
    click(form.letter(0));
    click(form.smallButton(url_pad::Capitals));
    click(form.letter(1));
    click(form.smallButton(url_pad::SmallLetters));
    click(form.letter(2));
    click(form.largeButton(5)); // .co.jp
    click(form.symbol(7));      // /
    click(form.symbol(30));     // }
    click(form.symbol(31));     // nothing
    click(form.digit(0));
    click(form.digit(9));
    click(form.largeButton(3)); // a second http://
    EXPECT_EQ(text(), u"http://www.aBc.co.jp/}09http://"_s);
    click(form.largeButton(url_pad::BackButton));
    click(form.smallButton(url_pad::CursorLeft));
    click(form.smallButton(url_pad::CursorLeft));
    click(form.digit(5));
    click(form.smallButton(url_pad::CursorRight));
    click(form.symbol(11));
    EXPECT_EQ(text(), u"http://www.aBc.co.jp/}09http5:./"_s);
    click(form.largeButton(url_pad::ClearButton));
    EXPECT_EQ(text(), QString());
    EXPECT_TRUE(form.textBox()->hasFocus());
}

// A double click types digit 1 and large button 8 twice but letter b and symbol 11 once. On Go it
// sends only one "go" line.
TEST_F(UrlFormTest, DoubleClickRepeatsOnlyDigitsAndButtons) {
    open();
    doubleClick(form.digit(1));
    doubleClick(form.letter(1));
    doubleClick(form.symbol(11));
    doubleClick(form.largeButton(8));
    EXPECT_EQ(text(), u"http://11b..com.com"_s);
    doubleClick(form.goButton());
    EXPECT_EQ(host.log, (QStringList{u"go http://11b..com.com"_s, u"idle on"_s}));
}

// pressedKind reads 99 once the letter key is released.
TEST_F(UrlFormTest, CapitalsChangeTheLetterPictures) {
    open();
    const SkinLists& s = host.skins();
    click(form.smallButton(url_pad::Capitals));
    EXPECT_TRUE(form.capitalLetters());
    EXPECT_EQ(form.letter(0)->picture(), s.ilBtnSA2.at(1));
    // The mode buttons keep their look after the release.
    EXPECT_EQ(form.smallButton(url_pad::Capitals)->picture(), s.urlilBtnSS.at(11));
    EXPECT_EQ(form.smallButton(url_pad::SmallLetters)->picture(), s.urlilBtnSS.at(6));
    QTest::mousePress(form.letter(0), Qt::LeftButton);
    EXPECT_EQ(form.letter(0)->picture(), s.ilBtnSA2.at(27));
    QTest::mouseRelease(form.letter(0), Qt::LeftButton);
    EXPECT_EQ(form.letter(0)->picture(), s.ilBtnSA2.at(1));
    EXPECT_EQ(form.pressedKind(), 99);
    EXPECT_EQ(text(), u"http://A"_s);
}

// For each case the form must close and end the log with "idle on"; the outcome checked is the
// line before it. Where the expected outcome is "idle on", that must be the only line.
TEST_F(UrlFormTest, GoRules) {
    QTemporaryDir dir;
    const QString existing = dir.filePath(u"here.htm"_s);
    QFile(existing).open(QIODevice::WriteOnly);
    host.location = u"http://example.com/a%20b.htm"_s;
    struct Case {
        QString typed;
        QString outcome; // last log line
    };
    const Case cases[] = {
        {u"http://"_s, u"go http://"_s},
        {u"http://example.com/a b.htm"_s, u"refresh"_s},
        {u"file://"_s + dir.path() + u"/missing.htm"_s,
         u"error file://"_s + dir.path() + u"/missing.htm"_s},
        {u"file://"_s + existing, u"idle on"_s},
        {QString(), u"idle on"_s},
        {u"event:close"_s, u"idle on"_s},
        {u"EVENT:LOGOFF"_s, u"idle on"_s},
        {u"event:menuoff"_s, u"idle on"_s},
        {u"/"_s, u"go http:///"_s},
        {u"/home/"_s, u"go http:///home/"_s},
        {u"www.example.com"_s, u"go http://www.example.com"_s},
        {u"HTTP://SHUTDOWN"_s, u"go HTTP://SHUTDOWN"_s},
        {u"HTTP://REBOOT"_s, u"go HTTP://REBOOT"_s},
        {u"MNT"_s, u"go MNT"_s},
    };
    // Each pass reopens the form, which clears the log, so lines never carry over between cases.
    for (const Case& c : cases) {
        open();
        form.textBox()->setText(c.typed);
        click(form.goButton());
        EXPECT_FALSE(form.isOpen()) << c.typed.toStdString();
        EXPECT_FALSE(form.isVisible());
        ASSERT_FALSE(host.log.isEmpty());
        EXPECT_EQ(host.log.back(), u"idle on"_s);
        const QString outcome =
            host.log.size() > 1 ? host.log.at(host.log.size() - 2) : u"idle on"_s;
        if (c.outcome != u"idle on"_s)
            EXPECT_EQ(outcome, c.outcome) << c.typed.toStdString();
        else
            EXPECT_EQ(host.log.size(), 1) << c.typed.toStdString();
    }
}

// The form is flush with the bottom of the screen: at the left edge by default, at the right edge
// when host.onLeft is set.
TEST_F(UrlFormTest, SitsAtTheBottomAwayFromTheMenu) {
    const int screenWidth = design::ToPixels(kiosk_module::ScreenWidth());
    const int screenHeight = design::ToPixels(kiosk_module::ScreenHeight());
    form.Open();
    EXPECT_EQ(form.x(), 0);
    EXPECT_EQ(form.geometry().bottom() + 1, screenHeight);
    form.Close();
    host.onLeft = true;
    form.Open();
    EXPECT_EQ(form.geometry().right() + 1, screenWidth);
    EXPECT_EQ(form.geometry().bottom() + 1, screenHeight);
}

// Two MoreTransparent clicks leave the host's opacity at 235. Reopening applies it as 235/255 of
// full opacity.
TEST_F(UrlFormTest, CloseButtonAndSharedOpacity) {
    open();
    click(form.smallButton(url_pad::MoreTransparent));
    click(form.smallButton(url_pad::MoreTransparent));
    EXPECT_EQ(host.opacity, 235);
    click(form.largeButton(url_pad::CloseButton));
    EXPECT_FALSE(form.isOpen());
    EXPECT_EQ(host.log, QStringList{u"idle on"_s});
    form.Open();
    EXPECT_NEAR(form.windowOpacity(), 235 / 255.0, 0.01);
}

// Once another widget in the form takes the focus, the text box must win it back; qWaitFor polls
// until it does or times out.
TEST_F(UrlFormTest, TextBoxTakesTheFocusBack) {
    open();
    QLineEdit other(&form);
    other.show();
    other.setFocus();
    EXPECT_TRUE(QTest::qWaitFor([this] { return form.textBox()->hasFocus(); }));
}
} // namespace
