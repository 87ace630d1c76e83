// SPDX-License-Identifier: MIT
#include "input/common/pad_key.h"
#include "input/common/tests/fake_popup_host.h"
#include "input/keyboard/key_tables.h"
#include "input/keyboard/keyboard_form.h"
#include "input/keyboard/keyboard_layout.h"
#include "common/kiosk_module.h"
#include "common/tick.h"

#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {
// Fixture with a fake popup host that records log lines, sent strokes, sounds, opacity and the
// text of a fake page. host is declared before form, so it is constructed first and outlives the
// form that holds it.
class KeyboardFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        tick::StartTick();
        // The form draws its pictures from the skin lists loaded from the distribution folder;
        // without 50 pictures in the first key list, the picture checks below would compare
        // against the wrong skin.
        ASSERT_EQ(host.skins().ilKey[0].count(), 50) << "default skin missing in LUMIKIO_DIST_DIR";
    }
    // Closing before the tick stops leaves no open form behind for the next test.
    void TearDown() override {
        form.Close();
        tick::StopTick();
    }
    void click(PadKey* key) { QTest::mouseClick(key, Qt::LeftButton); }
    // Opens the form, then empties the host's records, so a test sees only what its own clicks
    // cause.
    void open() {
        form.Open();
        host.log.clear();
        host.sent.clear();
        host.page.clear();
    }

    FakePopupHost host;
    KeyboardForm form{host};
};

// Opening logs idle off, two input method opens and the focus. Key pictures start at page 2's base
// of 1, so key(18, 4) shows ilKey[17] at 1 + 4 = 5.
TEST_F(KeyboardFormTest, OpensOnTheHiraganaPageWithTheFieldFocused) {
    form.Open();
    EXPECT_TRUE(form.keyboardOpen());
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.keyboardPage(), keyboard::Hiragana);
    EXPECT_EQ(host.log, (QStringList{u"idle off"_s, u"ime open"_s, u"ime open"_s, u"focus"_s}));
    EXPECT_NEAR(form.windowOpacity(), 1.0, 0.01);
    // Opening selects page 2 silently.
    EXPECT_EQ(host.sounds, 0);
    const SkinLists& s = host.skins();
    EXPECT_EQ(form.smallButton(2)->picture(), s.kbdilBtnSS.at(12));
    EXPECT_EQ(form.smallButton(3)->picture(), s.kbdilBtnSS.at(4));
    EXPECT_EQ(form.largeButton(6)->picture(), s.kbdilBtnL.at(7));
    EXPECT_EQ(form.key(18, 4)->picture(), s.ilKey[17].at(5));
    EXPECT_EQ(form.key(3, 1)->picture(), s.ilKey[2].at(2));
}

// Each control must sit at its design rectangle scaled to the work area and screen height and
// converted to pixels, and the window takes its scaled size from WindowSize.
TEST_F(KeyboardFormTest, ControlsSitAtTheirScaledDesignRectangles) {
    form.Open();
    const design::Factors f =
        design::ScreenFactors(kiosk_module::WorkAreaWidth(), kiosk_module::ScreenHeight());
    const auto at = [&](const design::TwipRect& r) {
        return design::ToPixels(design::ScaleControl(r, f, 1, 1, 1, 1));
    };
    EXPECT_EQ(form.key(1, 0)->geometry(), at(keyboard::KeyRect(1, 0)));
    EXPECT_EQ(form.key(18, 4)->geometry(), at(keyboard::KeyRect(18, 4)));
    EXPECT_EQ(form.largeButton(5)->geometry(), at(keyboard::LargeButtonRect(5)));
    EXPECT_EQ(form.smallButton(8)->geometry(), at(keyboard::SmallButtonRect(8)));
    const keyboard::TwipSize size = keyboard::WindowSize(f);
    EXPECT_EQ(form.size(), QSize(design::ToPixels(size.width), design::ToPixels(size.height)));
    EXPECT_EQ(form.x(), host.geometry.x());
}

// The host's last press decides where the window opens, and bottoms are compared within one pixel
// to allow for twip rounding. After the keyboard opens at the bottom, the move button sends it to
// the top, then to the bottom of the screen rather than of the kiosk window.
TEST_F(KeyboardFormTest, OpensAwayFromTheTouchedField) {
    const int half = host.geometry.height() / 2;
    host.press = QPoint(10, half + 5); // lower half: keyboard at the top
    form.Open();
    EXPECT_EQ(form.y(), 0);
    form.Close();
    host.press = QPoint(10, half - 5); // upper half: at the bottom of the kiosk window
    form.Open();
    EXPECT_NEAR(form.geometry().bottom() + 1, host.geometry.bottom() + 1, 1);
    // The move button alternates.
    click(form.largeButton(keyboard::MoveButton));
    EXPECT_EQ(form.y(), 0);
    click(form.largeButton(keyboard::MoveButton));
    EXPECT_NEAR(form.geometry().bottom() + 1, host.geometry.height(), 1);
}

// Traces the text: }, } and 0 come from page 5 and nothing from the empty key, then A and r from
// the letters page. Cursor Left moves back over r, Back deletes A, and Space gives }}0 r.
TEST_F(KeyboardFormTest, RealKeysTypeIntoTheField) {
    open();
    QTest::mousePress(form.smallButton(5), Qt::LeftButton);
    QTest::mouseRelease(form.smallButton(5), Qt::LeftButton);
    ASSERT_EQ(form.keyboardPage(), keyboard::SymbolsDigits);
    EXPECT_EQ(host.log, QStringList{u"ime close"_s}); // leaving the kana pages
    click(form.key(11, 0));
    click(form.key(12, 2));
    click(form.key(17, 4));
    click(form.key(5, 0)); // an empty key
    EXPECT_EQ(host.page.text(), QStringLiteral("}}0"));

    click(form.smallButton(4));
    click(form.key(1, 0));
    click(form.key(18, 3));
    click(form.smallButton(keyboard::CursorLeft));
    click(form.largeButton(keyboard::BackButton));
    click(form.largeButton(keyboard::SpaceButton));
    EXPECT_EQ(host.page.text(), QStringLiteral("}}0 r"));
}

// Pressing the katakana page button alone, without a release, already switches the page and its
// input method.
TEST_F(KeyboardFormTest, KanaPagesSendRomajiAndKatakanaCommits) {
    open();
    click(form.key(2, 0));
    EXPECT_EQ(host.sent, (pad::Strokes{{'K'}, {'A'}}));
    click(form.largeButton(keyboard::ConvertButton));
    EXPECT_EQ(host.sent.back(), pad::Stroke{pad::Convert});

    host.sent.clear();
    QTest::mousePress(form.smallButton(3), Qt::LeftButton);
    EXPECT_EQ(host.log, (QStringList{u"ime close"_s, u"ime open"_s}));
    click(form.key(2, 0));
    EXPECT_EQ(host.sent, (pad::Strokes{{'K'}, {'A'}, {pad::F7}, {pad::Return}}));
    host.sent.clear();
    click(form.largeButton(keyboard::ConvertButton)); // not on the katakana page
    EXPECT_TRUE(host.sent.empty());

    host.log.clear();
    click(form.largeButton(keyboard::EnterButton));
    EXPECT_EQ(host.log, QStringList{u"no page sound"_s});
    EXPECT_EQ(host.sent, (pad::Strokes{{pad::Return}}));
}

// Column 4 on page 2 shows picture 1 + 2 = 3, and while held 1 + 2 + 5 = 8. pressedKind and
// pressedIndex name the held control, with 99 meaning none.
TEST_F(KeyboardFormTest, PressedPictureUntilRelease) {
    open();
    const SkinLists& s = host.skins();
    PadKey* key = form.key(4, 2);
    QTest::mousePress(key, Qt::LeftButton);
    EXPECT_EQ(key->picture(), s.ilKey[3].at(8)); // page 2, row 2 pressed
    EXPECT_EQ(form.pressedKind(), 4);
    EXPECT_EQ(form.pressedIndex(), 2);
    // Released outside the key: no click, but the picture comes back.
    QTest::mouseRelease(key, Qt::LeftButton, {}, QPoint(-5, -5));
    EXPECT_EQ(key->picture(), s.ilKey[3].at(3));
    EXPECT_EQ(form.pressedKind(), 99);
    EXPECT_TRUE(host.sent.empty());

    PadKey* back = form.largeButton(keyboard::BackButton);
    QTest::mousePress(back, Qt::LeftButton);
    EXPECT_EQ(back->picture(), s.kbdilBtnL.at(13));
    QTest::mouseRelease(back, Qt::LeftButton);
    EXPECT_EQ(back->picture(), s.kbdilBtnL.at(6));
    // Two sounds, one per press, even though the key was released outside itself and typed
    // nothing.
    EXPECT_EQ(host.sounds, 2);
}

// Selecting the mixed page keeps its button on its selected picture and moves the keys to base 41.
// A second click on the same page button only plays the sound.
TEST_F(KeyboardFormTest, PageButtonsStaySelected) {
    open();
    const SkinLists& s = host.skins();
    click(form.smallButton(6));
    EXPECT_EQ(form.keyboardPage(), keyboard::Mixed);
    EXPECT_EQ(form.smallButton(6)->picture(), s.kbdilBtnSS.at(16));
    EXPECT_EQ(form.smallButton(2)->picture(), s.kbdilBtnSS.at(3));
    EXPECT_EQ(form.key(1, 0)->picture(), s.ilKey[0].at(41));
    EXPECT_EQ(host.log, QStringList{u"ime close"_s});
    // Again: only the sound.
    host.log.clear();
    const int sounds = host.sounds;
    click(form.smallButton(6));
    EXPECT_EQ(host.sounds, sounds + 1);
    EXPECT_EQ(form.smallButton(6)->picture(), s.kbdilBtnSS.at(16));
    EXPECT_TRUE(host.log.isEmpty());
}

// Twenty steps of 10 take 255 down to 55, and the rest stay there. One step up gives 65, which the
// host keeps, so reopening starts at 65/255.
TEST_F(KeyboardFormTest, OpacityStepsAreSharedAndBounded) {
    open();
    for (int i = 0; i < 25; ++i)
        click(form.smallButton(keyboard::MoreTransparent));
    EXPECT_EQ(host.opacity, 55);
    EXPECT_NEAR(form.windowOpacity(), 55 / 255.0, 0.01);
    click(form.smallButton(keyboard::MoreOpaque));
    EXPECT_EQ(host.opacity, 65);
    form.Close();
    form.Open();
    EXPECT_NEAR(form.windowOpacity(), 65 / 255.0, 0.01);
}

// The close button closes the input method, places the caret and turns idle back on, then hands
// the focus on by sending Tab.
TEST_F(KeyboardFormTest, CloseButtonHandsTheFocusOn) {
    open();
    click(form.smallButton(5));
    host.log.clear();
    click(form.largeButton(keyboard::CloseButton));
    EXPECT_FALSE(form.keyboardOpen());
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(host.log, (QStringList{u"ime close"_s, u"caret"_s, u"idle on"_s}));
    EXPECT_EQ(host.sent.back(), pad::Stroke{pad::Tab});
    // The page is kept, but the next opening starts on hiragana.
    EXPECT_EQ(form.keyboardPage(), keyboard::SymbolsDigits);
    form.Open();
    EXPECT_EQ(form.keyboardPage(), keyboard::Hiragana);
}

// The checks follow Open with no event processing between them, so the 60 ms timer must fire while
// Open is still running. The form ends closed, the focus from the opening still happened, and idle
// is turned on last.
TEST_F(KeyboardFormTest, CloseDuringTheFadeInWaitsForTheOpening) {
    QTimer::singleShot(60, &form, [this] { form.Close(); });
    form.Open();
    EXPECT_FALSE(form.keyboardOpen());
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(host.log.contains(u"focus"_s));
    EXPECT_EQ(host.log.back(), u"idle on"_s);
}
} // namespace
