// SPDX-License-Identifier: MIT
#include "input/key_delivery.h"

#include "input/input_method.h"
#include "input/key_table.h"
#include "platform/ime/kana_kanji_converter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QTextCharFormat>
#include <QWidget>

namespace key_delivery {

// The state behind KeyDelivery, kept out of the header. It holds the nesting count of events being
// sent, the page and screen position last recorded, the owned converter, and the single input
// method.
struct detail::DeliveryState {
    int synthesising = 0;
    QPointer<QWidget> lastPage;
    QPoint lastPress;
    std::unique_ptr<platform::ime::KanaKanjiConverter> converter;
    ime::InputMethod method;

    platform::ime::KanaKanjiConverter* theConverter() {
        // The default converter is created on first use and then kept; SetConverter replaces it.
        if (!converter)
            converter = platform::ime::CreateAnthyConverter();
        return converter.get();
    }
};

namespace {

using State = detail::DeliveryState;

// Raises the count for as long as one event is being sent. It is a count rather than a flag
// because a handler may synthesise again during dispatch. With two nested sends, the count drops
// to 1 after the inner one and Synthesising still answers true.
struct Synthesis {
    explicit Synthesis(State& s) : m_state(s) { ++m_state.synthesising; }
    ~Synthesis() { --m_state.synthesising; }
    Synthesis(const Synthesis&) = delete;
    Synthesis& operator=(const Synthesis&) = delete;

private:
    State& m_state;
};

// Event times on the same clock as the window system's, so the engine's own click counting
// (double clicks) sees synthesised clicks the way it sees real ones.
ulong now() {
    static QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return ulong(clock.elapsed()) + 1000000;
}

void sendComposition(State& s, QWidget* target, const ime::Outcome& outcome) {
    // Nothing to commit and an unchanged preedit send no event.
    if (!target || (outcome.commit.isEmpty() && !outcome.preeditChanged))
        return;
    QList<QInputMethodEvent::Attribute> attributes;
    const QString& preedit = outcome.preedit;
    // The whole preedit is underlined and the cursor sits at its end: for "かな" the format spans 0
    // to 2 and the cursor is at 2. An empty preedit carries no attributes and removes the pending
    // text.
    if (!preedit.isEmpty()) {
        QTextCharFormat underline;
        underline.setUnderlineStyle(QTextCharFormat::SingleUnderline);
        attributes.append({QInputMethodEvent::TextFormat, 0, int(preedit.size()), underline});
        attributes.append({QInputMethodEvent::Cursor, int(preedit.size()), 1, QVariant()});
    }
    QInputMethodEvent event(preedit, attributes);
    event.setCommitString(outcome.commit);
    const Synthesis synthesis(s);
    QCoreApplication::sendEvent(target, &event);
}

void sendKey(State& s, QWidget* target, QEvent::Type type, int key, Qt::KeyboardModifiers modifiers,
             const QString& text) {
    QKeyEvent event(type, key, modifiers, text);
    event.setTimestamp(now());
    const Synthesis synthesis(s);
    QCoreApplication::sendEvent(target, &event);
}

void sendPlainStroke(State& s, QWidget* target, const key_table::QtKey& key, bool shift) {
    // A handler may delete the target, so each later event checks the guard. A deleted target gets
    // nothing more, not even the Shift release.
    QPointer<QWidget> guard(target);
    if (shift)
        sendKey(s, target, QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier, {});
    if (guard)
        sendKey(s, target, QEvent::KeyPress, key.key, key.modifiers, key.text);
    if (guard)
        sendKey(s, target, QEvent::KeyRelease, key.key, key.modifiers, key.text);
    if (shift && guard)
        sendKey(s, target, QEvent::KeyRelease, Qt::Key_Shift, Qt::NoModifier, {});
}

void sendMouse(State& s, QWidget* target, QEvent::Type type, const QPoint& globalPos,
               Qt::MouseButtons buttons) {
    // The position is mapped into the target's coordinates. button is Left in both events, while
    // buttons holds the state after the event: Left on press and none on release.
    const QPointF local = target->mapFromGlobal(globalPos);
    QMouseEvent event(type, local, local, globalPos, Qt::LeftButton, buttons, Qt::NoModifier);
    event.setTimestamp(now());
    const Synthesis synthesis(s);
    QCoreApplication::sendEvent(target, &event);
}

} // namespace

KeyDelivery::KeyDelivery() : m_state(std::make_unique<State>()) {}

KeyDelivery::~KeyDelivery() = default;

void KeyDelivery::KeyStroke(int virtualKey, bool shift) {
    const auto key = key_table::Translate(virtualKey, shift);
    QWidget* target = QApplication::focusWidget();
    if (!key || !target)
        return;
    State& s = *m_state;
    // The input method only sees keys aimed at the page it belongs to; any other focus widget gets
    // plain strokes.
    if (s.method.isOpen() && target == s.lastPage) {
        // Only Convert and Space can need the converter, so the default one is created at the
        // first conversion and not at the first key.
        if (virtualKey == vk::Convert || virtualKey == vk::Space)
            s.method.setConverter(s.theConverter());
        const ime::Outcome outcome = s.method.key(virtualKey, shift, key->text);
        QPointer<QWidget> guard(target);
        sendComposition(s, target, outcome);
        // A key the method does not take still reaches the field after the commit. For example,
        // Left while "か" is pending commits it and then moves the caret.
        if (outcome.consumed || !guard)
            return;
    }
    sendPlainStroke(s, target, *key, shift);
}

bool KeyDelivery::Synthesising() const {
    return m_state->synthesising > 0;
}

void KeyDelivery::SetImeOpen(int state) {
    State& s = *m_state;
    if (!s.lastPage || (state != ime::OpenIme && state != ime::CloseIme))
        return;
    sendComposition(s, s.lastPage, s.method.setOpen(state == ime::OpenIme));
}

bool KeyDelivery::ImeOpen() const {
    return m_state->method.isOpen();
}

QString KeyDelivery::ImePreedit() const {
    return m_state->method.preedit();
}

void KeyDelivery::CommitPending() {
    State& s = *m_state;
    if (!s.method.hasPending())
        return;
    const bool open = s.method.isOpen();
    ime::Outcome outcome = s.method.setOpen(false);
    // Closing commits the pending text, and reopening restores the open state the method had
    // before.
    s.method.setOpen(open);
    sendComposition(s, s.lastPage, outcome);
}

void KeyDelivery::ClickAt(const QPoint& globalPos) {
    State& s = *m_state;
    QPointer<QWidget> page = s.lastPage;
    if (!page)
        return;
    // The focus goes to the page before the press so that the field under the click can take it.
    // The release is skipped if the press deleted the page.
    page->setFocus(Qt::MouseFocusReason);
    sendMouse(s, page, QEvent::MouseButtonPress, globalPos, Qt::LeftButton);
    if (page)
        sendMouse(s, page, QEvent::MouseButtonRelease, globalPos, Qt::NoButton);
}

void KeyDelivery::ClickAtLastPress() {
    ClickAt(m_state->lastPress);
}

void KeyDelivery::SetLastPageWindow(QWidget* page) {
    State& s = *m_state;
    // Pending text belongs to the old page's field, so changing page drops it uncommitted;
    // recording the same page again keeps it.
    if (s.lastPage != page && s.method.hasPending())
        s.method.reset();
    s.lastPage = page;
}

QWidget* KeyDelivery::LastPageWindow() const {
    return m_state->lastPage;
}

void KeyDelivery::SetLastPress(const QPoint& globalPos) {
    m_state->lastPress = globalPos;
}

int KeyDelivery::LastPressX() const {
    return m_state->lastPress.x();
}

int KeyDelivery::LastPressY() const {
    return m_state->lastPress.y();
}

void KeyDelivery::SetConverter(std::unique_ptr<platform::ime::KanaKanjiConverter> converter) {
    State& s = *m_state;
    s.converter = std::move(converter);
    s.method.setConverter(s.converter.get());
}

} // namespace key_delivery
