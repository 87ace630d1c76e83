// SPDX-License-Identifier: MIT
// XTest input on an X server of the test's own without a window manager: focus by caption,
// key strokes with modifiers, typed text, clicks.
#include "platform/desktop/x11_input.h"
#include "platform/desktop/x11_windows.h"
#include "tests/support/private_display.h"
#include "tests/support/wait.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Records every key press that reaches the window, with its modifiers.
class KeyLog : public QObject {
public:
    // The key and modifiers of each press, in the order they arrived.
    QList<QPair<int, Qt::KeyboardModifiers>> presses;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            presses.append({key->key(), key->modifiers()});
        }
        // Returning false lets the event go on to the field, so typing still changes its text.
        return false;
    }
};

class X11Input : public ::testing::Test {
protected:
    void SetUp() override {
        if (!platform::XTestAvailable())
            GTEST_SKIP() << "no X server with XTest";
        m_window = std::make_unique<QWidget>();
        m_window->setWindowTitle(u"入力テスト"_s);
        auto* layout = new QVBoxLayout(m_window.get());
        m_field = new QLineEdit;
        m_button = new QPushButton(u"OK"_s);
        // With no focus policy the button cannot take focus away from the field, so clicking it
        // leaves key input going to the field.
        m_button->setFocusPolicy(Qt::NoFocus);
        layout->addWidget(m_field);
        layout->addWidget(m_button);
        m_window->setGeometry(100, 100, 300, 120);
        m_window->show();
        // The filter sits on the field, so only presses that reach the field are logged.
        m_field->installEventFilter(&m_keys);
        // First waits until the server knows the window by its caption; the id is then looked up
        // again because the wait's lambda does not keep it.
        ASSERT_TRUE(test_support::WaitUntil(
            [] { return platform::FindWindowWithCaption(u"入力テスト"_s) != 0; }));
        m_id = platform::FindWindowWithCaption(u"入力テスト"_s);
        // FocusWindow is retried until it succeeds, since the window may not accept focus right
        // after being shown.
        ASSERT_TRUE(test_support::WaitUntil([this] { return platform::FocusWindow(m_id); }));
        // Both X focus and Qt's own activation are awaited before the field gets focus, so later
        // keys land in the field.
        ASSERT_TRUE(test_support::WaitUntil([this] { return m_window->isActiveWindow(); }));
        m_field->setFocus();
    }

    KeyLog m_keys;
    std::unique_ptr<QWidget> m_window;
    QLineEdit* m_field = nullptr;
    QPushButton* m_button = nullptr;
    quint64 m_id = 0;
};

TEST_F(X11Input, FocusGoesToTheWindowFoundByCaption) {
    EXPECT_TRUE(platform::WindowHasFocus(m_id));
    EXPECT_TRUE(platform::FocusWindowWithCaption(u"入力テスト"_s));
    EXPECT_FALSE(platform::FocusWindowWithCaption(u"誰もいない"_s));
    // Window 0 is expected to be refused.
    EXPECT_FALSE(platform::FocusWindow(0));
}

TEST_F(X11Input, TypedTextArrivesAsTyped) {
    ASSERT_TRUE(platform::TypeText(u"ab1.Z-"_s));
    EXPECT_TRUE(test_support::WaitUntil([this] { return m_field->text() == u"ab1.Z-"_s; }))
        << m_field->text().toStdString();
}

TEST_F(X11Input, CharactersMissingFromTheKeymapAreTypedToo) {
    ASSERT_TRUE(platform::TypeText(u"xé"_s));
    EXPECT_TRUE(test_support::WaitUntil([this] { return m_field->text() == u"xé"_s; }))
        << m_field->text().toStdString();
}

TEST_F(X11Input, DigitsAndThePadDecimalKeyMakeAnAddress) {
    for (const QChar c : u"10.0.0.5"_s) {
        // Key_Period with KeypadModifier asks for the decimal key on the number pad; the field is
        // expected to receive a dot.
        if (c == u'.')
            ASSERT_TRUE(platform::SendKeyStroke(Qt::Key_Period, Qt::KeypadModifier));
        else
            ASSERT_TRUE(platform::SendKeyStroke(Qt::Key_0 + c.digitValue()));
    }
    EXPECT_TRUE(test_support::WaitUntil([this] { return m_field->text() == u"10.0.0.5"_s; }))
        << m_field->text().toStdString();
}

TEST_F(X11Input, StrokesCarryTheirModifiers) {
    ASSERT_TRUE(platform::SendKeyStroke(Qt::Key_N, Qt::ControlModifier));
    ASSERT_TRUE(platform::SendKeyStroke(Qt::Key_C, Qt::AltModifier));
    ASSERT_TRUE(platform::SendKeyStroke(Qt::Key_Alt));
    // Five presses are expected: two for the Control stroke, two for the Alt stroke and one for
    // the bare Alt.
    ASSERT_TRUE(test_support::WaitUntil([this] { return m_keys.presses.size() >= 5; }));
    // Each modifier arrives as its own press first (Qt counts it in its own press).
    const QList<QPair<int, Qt::KeyboardModifiers>> expected = {
        {Qt::Key_Control, Qt::ControlModifier},
        {Qt::Key_N, Qt::ControlModifier},
        {Qt::Key_Alt, Qt::AltModifier},
        {Qt::Key_C, Qt::AltModifier},
        {Qt::Key_Alt, Qt::AltModifier}};
    EXPECT_EQ(m_keys.presses, expected);
}

TEST_F(X11Input, SeparateKeyEventsHoldAKeyDown) {
    // Shift held down by a press event alone makes the next stroke an upper-case Q; after its
    // release the second stroke gives a lower-case q.
    ASSERT_TRUE(platform::SendKeyEvent(Qt::Key_Shift, true));
    ASSERT_TRUE(platform::SendKeyStroke(Qt::Key_Q));
    ASSERT_TRUE(platform::SendKeyEvent(Qt::Key_Shift, false));
    ASSERT_TRUE(platform::SendKeyStroke(Qt::Key_Q));
    EXPECT_TRUE(test_support::WaitUntil([this] { return m_field->text() == u"Qq"_s; }))
        << m_field->text().toStdString();
}

TEST_F(X11Input, ClickPressesTheButtonUnderThePoint) {
    int clicks = 0;
    QObject::connect(m_button, &QPushButton::clicked, m_button, [&clicks] { ++clicks; });
    ASSERT_TRUE(test_support::WaitUntil([this] { return m_button->isVisible(); }));
    // The centre is mapped to global coordinates because ClickAt is given a point on the screen.
    const QPoint centre = m_button->mapToGlobal(m_button->rect().center());
    ASSERT_TRUE(platform::ClickAt(centre));
    EXPECT_TRUE(test_support::WaitUntil([&clicks] { return clicks == 1; }));
}

} // namespace

int main(int argc, char** argv) {
    // A server of its own: focus and keys are display-wide, and no window manager runs.
    bool listing = false;
    // Listing the tests starts no X server, so --gtest_list_tests works without one.
    for (int i = 1; i < argc; ++i)
        listing = listing || QByteArray(argv[i]) == "--gtest_list_tests";
    // The display object lives until main returns, so the private server stays up for all the
    // tests.
    std::unique_ptr<PrivateDisplay> display;
    if (!listing)
        display = std::make_unique<PrivateDisplay>();
    // If the private server did not start, the tests run offscreen without DISPLAY, where the
    // fixture's XTest check is expected to skip them.
    if (display && display->ok()) {
        qputenv("DISPLAY", display->name().toUtf8());
        qputenv("QT_QPA_PLATFORM", "xcb");
    } else {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qunsetenv("DISPLAY");
    }
    // QApplication is created after QT_QPA_PLATFORM is set, so it reads the platform chosen above.
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
