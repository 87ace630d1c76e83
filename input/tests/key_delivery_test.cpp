// SPDX-License-Identifier: MIT
// Key strokes and the input method into an ordinary text box standing in for the page: the
// same events reach the engine (page_typing_test.cpp), but a text box answers at once.
#include "input/key_delivery.h"
#include "input/key_table.h"
#include "platform/ime/kana_kanji_converter.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Offers two candidates for かんじ and none for any other reading.
class FakeConverter : public platform::ime::KanaKanjiConverter {
public:
    QStringList candidates(const QString& reading) override {
        return reading == u"かんじ"_s ? QStringList{u"感じ"_s, u"漢字"_s} : QStringList{};
    }
};

// Records what reaches a widget, and whether it came from the window system.
class Recorder : public QObject {
public:
    // spontaneous is true only for events delivered by the window system. Strokes synthesised by
    // the delivery code are expected to have it false.
    struct Seen {
        QEvent::Type type;
        int key;
        Qt::KeyboardModifiers modifiers;
        QString text;
        bool spontaneous;
    };
    // Returns false so every event still reaches the widget; the filter only observes.
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease) {
            auto* k = static_cast<QKeyEvent*>(e);
            seen.push_back({e->type(), k->key(), k->modifiers(), k->text(), e->spontaneous()});
        }
        if (e->type() == QEvent::InputMethod)
            ++compositions;
        return false;
    }
    std::vector<Seen> seen;
    int compositions = 0;
};

class KeyDelivery : public ::testing::Test {
protected:
    // Focus must really be on field before any stroke, because strokes follow the focus widget;
    // the ASSERT stops the test otherwise. The recorder is installed last, so it sees only what
    // the test sends.
    void SetUp() override {
        window.setLayout(new QVBoxLayout);
        window.layout()->addWidget(&field);
        window.layout()->addWidget(&other);
        window.show();
        window.activateWindow();
        field.setFocus();
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), &field);
        delivery.SetConverter(std::make_unique<FakeConverter>());
        delivery.SetLastPageWindow(&field);
        field.installEventFilter(&recorder);
    }
    // State 1 closes the input method. The page window is cleared before the fixture's widgets are
    // destroyed.
    void TearDown() override {
        delivery.SetImeOpen(1);
        delivery.SetLastPageWindow(nullptr);
    }
    // Letters are mapped to uppercase key codes, as in the input method test: "ab" sends 'A', 'B'.
    void type(const char* letters) {
        for (const char* p = letters; *p; ++p)
            delivery.KeyStroke(*p >= 'a' && *p <= 'z' ? *p - 'a' + 'A' : *p);
    }

    // field and other are declared after window and reparented into it by the layout. They are
    // destroyed first and leave the window before it deletes its children.
    key_delivery::KeyDelivery delivery;
    QWidget window;
    QLineEdit field;
    QLineEdit other;
    Recorder recorder;
};

// The shifted stroke is wrapped in its own Shift press and release, four events in all. The key
// event itself carries ShiftModifier.
TEST_F(KeyDelivery, ShiftedStrokeIsShiftDownKeyDownKeyUpShiftUp) {
    delivery.KeyStroke(vk::Oem6, true);
    ASSERT_EQ(recorder.seen.size(), 4u);
    EXPECT_EQ(recorder.seen[0].key, Qt::Key_Shift);
    EXPECT_EQ(recorder.seen[0].type, QEvent::KeyPress);
    EXPECT_EQ(recorder.seen[1].key, Qt::Key_BraceRight);
    EXPECT_EQ(recorder.seen[1].text, u"}"_s);
    EXPECT_TRUE(recorder.seen[1].modifiers.testFlag(Qt::ShiftModifier));
    EXPECT_EQ(recorder.seen[2].type, QEvent::KeyRelease);
    EXPECT_EQ(recorder.seen[3].key, Qt::Key_Shift);
    EXPECT_EQ(recorder.seen[3].type, QEvent::KeyRelease);
    for (const auto& s : recorder.seen)
        EXPECT_FALSE(s.spontaneous) << "the page hook tells synthesised keys by this";
    EXPECT_EQ(field.text(), u"}"_s);
}

// Japanese layout pairs traced into the box: Shift+Oem6 }, OemPlus ;, Shift+1 !, Shift+Oem2 ?,
// Oem5 \, Oem3 @, Shift+Oem7 ~, Shift+Oem102 _, Multiply *, 7.
TEST_F(KeyDelivery, PageFiveSymbolsTypeTheirCharacters) {
    const std::pair<int, bool> strokes[] = {
        {vk::Oem6, true},      {vk::OemPlus, false}, {'1', true},      {vk::Oem2, true},
        {vk::Oem5, false},     {vk::Oem3, false},    {vk::Oem7, true}, {vk::Oem102, true},
        {vk::Multiply, false}, {'7', false}};
    for (auto [code, shift] : strokes)
        delivery.KeyStroke(code, shift);
    EXPECT_EQ(field.text(), u"};!?\\@~_*7"_s);
}

// Strokes go to whichever widget has focus, not to the last page window.
TEST_F(KeyDelivery, StrokesFollowTheFocus) {
    other.setFocus();
    QApplication::processEvents();
    type("ab");
    EXPECT_EQ(other.text(), u"ab"_s);
    EXPECT_TRUE(field.text().isEmpty());
}

// Both codes are refused by the key table, so not even a Shift or release event is sent.
TEST_F(KeyDelivery, UnknownCodeSendsNothing) {
    delivery.KeyStroke(0x5B);
    delivery.KeyStroke(-7);
    EXPECT_TRUE(recorder.seen.empty());
}

// State 0 opens the input method. The letters and the committing Enter are consumed, so the
// recorder sees no key events at all.
TEST_F(KeyDelivery, OpenInputMethodComposesIntoThePage) {
    delivery.SetImeOpen(0);
    ASSERT_TRUE(delivery.ImeOpen());
    type("ka");
    EXPECT_EQ(delivery.ImePreedit(), u"か"_s);
    EXPECT_TRUE(field.text().isEmpty()) << "pending text is not committed yet";
    EXPECT_TRUE(recorder.seen.empty()) << "the input method took the letters";
    delivery.KeyStroke(vk::Return);
    EXPECT_EQ(field.text(), u"か"_s);
    EXPECT_TRUE(recorder.seen.empty()) << "the committing Enter must not reach the page";
}

TEST_F(KeyDelivery, ConvertThenEnterCommitsTheCandidate) {
    delivery.SetImeOpen(0);
    type("kanji");
    delivery.KeyStroke(vk::Convert);
    delivery.KeyStroke(vk::Convert);
    delivery.KeyStroke(vk::Return);
    EXPECT_EQ(field.text(), u"漢字"_s);
}

TEST_F(KeyDelivery, ClosingCommitsAndLettersTypeAsLetters) {
    delivery.SetImeOpen(0);
    type("ne");
    delivery.SetImeOpen(1);
    EXPECT_FALSE(delivery.ImeOpen());
    EXPECT_EQ(field.text(), u"ね"_s);
    type("ka");
    EXPECT_EQ(field.text(), u"ねka"_s);
}

// Only 0 and 1 change the state; 2 and -1 leave it open.
TEST_F(KeyDelivery, OtherStatesChangeNothing) {
    delivery.SetImeOpen(0);
    delivery.SetImeOpen(2);
    delivery.SetImeOpen(-1);
    EXPECT_TRUE(delivery.ImeOpen());
}

// Opening needs a page window; with none, it stays closed and letters type as letters.
TEST_F(KeyDelivery, WithoutATouchedPageTheInputMethodStaysClosed) {
    delivery.SetLastPageWindow(nullptr);
    delivery.SetImeOpen(0);
    EXPECT_FALSE(delivery.ImeOpen());
    type("ka");
    EXPECT_EQ(field.text(), u"ka"_s);
}

// Composition applies only while the page window has focus. Another text box gets plain letters,
// and no preedit builds up.
TEST_F(KeyDelivery, InputMethodOfThePageLeavesOtherTextBoxesPlain) {
    delivery.SetImeOpen(0);
    other.setFocus();
    QApplication::processEvents();
    type("ka");
    EXPECT_EQ(other.text(), u"ka"_s);
    EXPECT_TRUE(delivery.ImePreedit().isEmpty());
}

// CommitPending commits さ but leaves the method open, so the next letter starts a new reading.
TEST_F(KeyDelivery, CommitPendingKeepsTheInputMethodOpen) {
    delivery.SetImeOpen(0);
    type("sa");
    delivery.CommitPending();
    EXPECT_EQ(field.text(), u"さ"_s);
    EXPECT_TRUE(delivery.ImeOpen());
    type("i");
    EXPECT_EQ(delivery.ImePreedit(), u"い"_s);
}

// Deleting the page mid-composition must clear LastPageWindow. Closing, typing and clicking
// afterwards must then run without touching the deleted widget.
TEST_F(KeyDelivery, PageWidgetDestroyedWhileComposingIsSafe) {
    auto* page = new QLineEdit(&window);
    window.layout()->addWidget(page);
    page->setFocus();
    QApplication::processEvents();
    delivery.SetLastPageWindow(page);
    delivery.SetImeOpen(0);
    type("ka");
    delete page;
    EXPECT_EQ(delivery.LastPageWindow(), nullptr);
    delivery.SetImeOpen(1);
    type("a");
    delivery.ClickAtLastPress();
}

// The recorded point is 5 px in from field's left edge at half its height, in global coordinates.
// Clicking there moves the focus back from other.
TEST_F(KeyDelivery, ClickAtGivesTheFocusBack) {
    other.setFocus();
    QApplication::processEvents();
    const QPoint inField = field.mapToGlobal(QPoint(5, field.height() / 2));
    delivery.SetLastPress(inField);
    EXPECT_EQ(delivery.LastPressX(), inField.x());
    EXPECT_EQ(delivery.LastPressY(), inField.y());
    delivery.ClickAtLastPress();
    EXPECT_EQ(QApplication::focusWidget(), &field);
}

} // namespace
