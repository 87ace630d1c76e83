// SPDX-License-Identifier: MIT
// Key strokes and the input method into real page fields through the browser engine, read
// back from the page.
#include "input/key_delivery.h"
#include "input/key_table.h"
#include "platform/desktop/double_click.h"
#include "platform/ime/kana_kanji_converter.h"
#include "platform/web/tests/pane_fixture.h"

#include <QApplication>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <cstdlib>

using namespace Qt::StringLiterals;

namespace {

// Field a covers y 10 to 50 and b covers y 80 to 120, so touches at (50,30) and (50,100) land in
// them. The div d covers y 200 to 300 and counts click and dblclick in page globals that the tests
// read and reset through evaluate.
const QString formPage = uR"(<html><body style="margin:0">
<input id="a" style="position:absolute;left:10px;top:10px;width:300px;height:40px">
<input id="b" style="position:absolute;left:10px;top:80px;width:300px;height:40px">
<div id="d" style="position:absolute;left:10px;top:200px;width:200px;height:100px"></div>
<script>
let clicks = 0, dblclicks = 0;
const d = document.getElementById('d');
d.addEventListener('click', () => ++clicks);
d.addEventListener('dblclick', () => ++dblclicks);
</script></body></html>)"_s;

class PageTyping : public webtest::PaneTest {
protected:
    // The temporary folder lives for the whole suite and is deleted in TearDownTestSuite. setenv's
    // last argument 1 overwrites any existing HOME.
    static void SetUpTestSuite() {
        // Anthy keeps a lock file in the home folder.
        home = new QTemporaryDir;
        setenv("HOME", QFile::encodeName(home->path()).constData(), 1);
    }
    static void TearDownTestSuite() { delete home; }

    // The converter and page window can be set only once the pane's input widget exists. Field a
    // is then touched and must be focused before any test types.
    void SetUp() override {
        PaneTest::SetUp();
        ASSERT_TRUE(load(*m_pane, page(u"form.html"_s, formPage)));
        ASSERT_TRUE(webtest::waitUntil([this] { return m_pane->inputWidget() != nullptr; }));
        m_pane->activateWindow();
        delivery.SetConverter(platform::ime::CreateAnthyConverter());
        delivery.SetLastPageWindow(m_pane->inputWidget());
        touch(QPoint(50, 30));
        ASSERT_TRUE(webtest::waitUntil([this] { return active() == u"a"_s; }));
    }
    // State 1 closes the input method, committing anything a test left pending.
    void TearDown() override { delivery.SetImeOpen(1); }

    // The visitor's touch: records the press as the page hook does, then clicks.
    void touch(const QPoint& at) {
        // The global press point is stored first, so ClickAtLastPress can later repeat this exact
        // touch.
        delivery.SetLastPress(m_pane->inputWidget()->mapToGlobal(at));
        QTest::mouseClick(m_pane->inputWidget(), Qt::LeftButton, Qt::NoModifier, at);
    }
    // Returns the id of the focused element, e.g. "a" after SetUp.
    QString active() { return evaluate(*m_pane, u"document.activeElement.id"_s).toString(); }
    QString value(const char* id = "a") {
        return evaluate(*m_pane, u"document.getElementById('%1').value"_s.arg(QLatin1String(id)))
            .toString();
    }
    // Polls for up to 5000 ms because the engine updates the page asynchronously.
    bool valueBecomes(const QString& expected, const char* id = "a") {
        return webtest::waitUntil([&] { return value(id) == expected; }, 5000);
    }
    // Characters are sent unchanged, so tests write letters in uppercase, as the key codes are.
    void type(const char* letters) {
        for (const char* p = letters; *p; ++p)
            delivery.KeyStroke(*p);
    }

    key_delivery::KeyDelivery delivery;
    static inline QTemporaryDir* home = nullptr;
};

// Unshifted letters type lowercase, so 'I' gives i. Back then removes ", Left moves before @, and
// Shift+X is inserted there.
TEST_F(PageTyping, ClosedInputMethodTypesLettersAndSymbols) {
    delivery.KeyStroke('H', true);
    type("I1");
    const std::pair<int, bool> symbols[] = {{vk::Oem6, true},   {vk::Oem5, false}, {vk::Oem7, true},
                                            {vk::Oem102, true}, {vk::Oem3, false}, {'2', true}};
    for (auto [code, shift] : symbols)
        delivery.KeyStroke(code, shift);
    EXPECT_TRUE(valueBecomes(u"Hi1}\\~_@\""_s)) << value().toStdString();
    delivery.KeyStroke(vk::Back);
    delivery.KeyStroke(vk::Left);
    delivery.KeyStroke('X', true);
    EXPECT_TRUE(valueBecomes(u"Hi1}\\~_X@"_s)) << value().toStdString();
}

// The engine shows the pending か in the field's value even before Enter.
TEST_F(PageTyping, RomajiThenEnterCommitsHiragana) {
    delivery.SetImeOpen(0);
    type("KA");
    // The pending text is in the field while it composes.
    EXPECT_TRUE(valueBecomes(u"か"_s));
    delivery.KeyStroke(vk::Return);
    EXPECT_TRUE(valueBecomes(u"か"_s));
    EXPECT_TRUE(delivery.ImePreedit().isEmpty());
    type("NI");
    delivery.KeyStroke(vk::Return);
    EXPECT_TRUE(valueBecomes(u"かに"_s)) << value().toStdString();
}

// Escape drops only the pending さ, leaving the already committed カ.
TEST_F(PageTyping, F7MakesKatakana) {
    delivery.SetImeOpen(0);
    type("KA");
    delivery.KeyStroke(vk::F7);
    EXPECT_TRUE(valueBecomes(u"カ"_s));
    delivery.KeyStroke(vk::Return);
    type("SA");
    delivery.KeyStroke(vk::Escape);
    EXPECT_TRUE(valueBecomes(u"カ"_s)) << "Escape drops only the pending さ";
}

// KANNJI composes かんじ. The candidate order comes from the converter, so the test waits for a value
// beginning with a Han character and only requires 漢字 among the first two candidates.
TEST_F(PageTyping, ConvertGivesKanjiAndStepsToTheNextCandidate) {
    delivery.SetImeOpen(0);
    type("KANNJI");
    delivery.KeyStroke(vk::Convert);
    const QRegularExpression kanji(u"^\\p{Han}"_s);
    ASSERT_TRUE(webtest::waitUntil([&] { return kanji.match(value()).hasMatch(); }, 5000))
        << value().toStdString();
    const QString first = value();
    delivery.KeyStroke(vk::Convert);
    ASSERT_TRUE(webtest::waitUntil([&] { return value() != first; }, 5000));
    const QString second = value();
    EXPECT_NE(second, u"かんじ"_s);
    delivery.KeyStroke(vk::Return);
    EXPECT_TRUE(valueBecomes(second));
    EXPECT_TRUE(QStringList({first, second}).contains(u"漢字"_s))
        << first.toStdString() << " " << second.toStdString();
}

TEST_F(PageTyping, ClosingCommitsAndLettersAreLettersAgain) {
    delivery.SetImeOpen(0);
    type("NE");
    delivery.SetImeOpen(1);
    type("KO");
    EXPECT_TRUE(valueBecomes(u"ねko"_s)) << value().toStdString();
}

// コ and ヒ each take romaji, F7 and Enter. Subtract alone makes ー, which needs no F7 before its
// Enter.
TEST_F(PageTyping, KatakanaPageKeysCommitOneByOne) {
    delivery.SetImeOpen(0);
    for (const char* key : {"KO", "HI", "-"}) {
        if (*key == '-')
            delivery.KeyStroke(vk::Subtract);
        else
            type(key);
        if (*key != '-')
            delivery.KeyStroke(vk::F7);
        delivery.KeyStroke(vk::Return);
    }
    EXPECT_TRUE(valueBecomes(u"コヒー"_s)) << value().toStdString();
}

// With the input method closed, A types a into field a. The touch on b moves the focus, so B lands
// in b.
TEST_F(PageTyping, SecondFieldTouchedTakesTheFollowingKeys) {
    type("A");
    touch(QPoint(50, 100));
    ASSERT_TRUE(webtest::waitUntil([this] { return active() == u"b"_s; }));
    type("B");
    EXPECT_TRUE(valueBecomes(u"b"_s, "b"));
    EXPECT_EQ(value("a"), u"a"_s);
}

// With the input method closed, Tab reaches the page and moves the focus from a to b.
TEST_F(PageTyping, TabOnCloseMovesTheFocusToTheNextField) {
    delivery.KeyStroke(vk::Tab);
    EXPECT_TRUE(webtest::waitUntil([this] { return active() == u"b"_s; }));
}

// The script moves the focus to a without a touch. ClickAtLastPress repeats the stored touch on b,
// and the next key goes there.
TEST_F(PageTyping, ClickAtLastPressGivesTheFieldTheFocusBack) {
    touch(QPoint(50, 100));
    ASSERT_TRUE(webtest::waitUntil([this] { return active() == u"b"_s; }));
    evaluate(*m_pane, u"document.getElementById('a').focus()"_s);
    ASSERT_EQ(active(), u"a"_s);
    delivery.ClickAtLastPress();
    EXPECT_TRUE(webtest::waitUntil([this] { return active() == u"b"_s; }));
    type("Z");
    EXPECT_TRUE(valueBecomes(u"z"_s, "b"));
}

// Two touches 5 ms apart, with event times as the window system stamps them.
void quickTouches(QWidget* input, const QPoint& at) {
    const QPointF global = input->mapToGlobal(QPointF(at));
    // Each event is stamped 2 ms after the previous one, starting at 5000002, so the two presses
    // are 4 ms apart: inside 500 ms, outside 1 ms.
    ulong t = 5000000;
    for (int i = 0; i < 2; ++i) {
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent e(type, QPointF(at), QPointF(at), global, Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                          Qt::NoModifier);
            e.setTimestamp(t += 2);
            // sendEvent delivers synchronously, so all four events reach the widget before the
            // function returns.
            QApplication::sendEvent(input, &e);
        }
    }
}

// With a 500 ms interval the engine reports one dblclick, which shows the touches really are
// quick. With 1 ms it must report two clicks and no dblclick.
TEST_F(PageTyping, WithTheKioskIntervalTwoQuickTouchesAreTwoClicks) {
    const int saved = platform::DoubleClickTime();
    platform::SetDoubleClickTime(500);
    quickTouches(m_pane->inputWidget(), QPoint(100, 250));
    ASSERT_TRUE(
        webtest::waitUntil([this] { return evaluate(*m_pane, u"dblclicks"_s).toInt() == 1; }, 5000))
        << "control: the engine counts quick clicks as a double click";

    platform::SetDoubleClickTime(1);
    // Clears the page counters left by the control run before the second pair of touches.
    evaluate(*m_pane, u"clicks = 0, dblclicks = 0"_s);
    quickTouches(m_pane->inputWidget(), QPoint(100, 250));
    EXPECT_TRUE(
        webtest::waitUntil([this] { return evaluate(*m_pane, u"clicks"_s).toInt() == 2; }, 5000));
    EXPECT_EQ(evaluate(*m_pane, u"dblclicks"_s).toInt(), 0);
    platform::SetDoubleClickTime(saved);
}

} // namespace
