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
namespace {

struct State {
    int synthesising = 0;
    QPointer<QWidget> lastPage;
    QPoint lastPress;
    std::unique_ptr<platform::ime::KanaKanjiConverter> converter;
    ime::InputMethod method;
};

State& state() {
    static State s;
    return s;
}

platform::ime::KanaKanjiConverter* converter() {
    State& s = state();
    if (!s.converter)
        s.converter = platform::ime::CreateAnthyConverter();
    return s.converter.get();
}

struct Synthesis {
    Synthesis() { ++state().synthesising; }
    ~Synthesis() { --state().synthesising; }
    Synthesis(const Synthesis&) = delete;
    Synthesis& operator=(const Synthesis&) = delete;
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

void sendComposition(QWidget* target, const ime::Outcome& outcome) {
    if (!target || (outcome.commit.isEmpty() && !outcome.preeditChanged))
        return;
    QList<QInputMethodEvent::Attribute> attributes;
    const QString& preedit = outcome.preedit;
    if (!preedit.isEmpty()) {
        QTextCharFormat underline;
        underline.setUnderlineStyle(QTextCharFormat::SingleUnderline);
        attributes.append({QInputMethodEvent::TextFormat, 0, int(preedit.size()), underline});
        attributes.append({QInputMethodEvent::Cursor, int(preedit.size()), 1, QVariant()});
    }
    QInputMethodEvent event(preedit, attributes);
    event.setCommitString(outcome.commit);
    const Synthesis synthesis;
    QCoreApplication::sendEvent(target, &event);
}

void sendKey(QWidget* target, QEvent::Type type, int key, Qt::KeyboardModifiers modifiers,
             const QString& text) {
    QKeyEvent event(type, key, modifiers, text);
    event.setTimestamp(now());
    const Synthesis synthesis;
    QCoreApplication::sendEvent(target, &event);
}

void sendPlainStroke(QWidget* target, const key_table::QtKey& key, bool shift) {
    QPointer<QWidget> guard(target);
    if (shift)
        sendKey(target, QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier, {});
    if (guard)
        sendKey(target, QEvent::KeyPress, key.key, key.modifiers, key.text);
    if (guard)
        sendKey(target, QEvent::KeyRelease, key.key, key.modifiers, key.text);
    if (shift && guard)
        sendKey(target, QEvent::KeyRelease, Qt::Key_Shift, Qt::NoModifier, {});
}

void sendMouse(QWidget* target, QEvent::Type type, const QPoint& globalPos,
               Qt::MouseButtons buttons) {
    const QPointF local = target->mapFromGlobal(globalPos);
    QMouseEvent event(type, local, local, globalPos, Qt::LeftButton, buttons, Qt::NoModifier);
    event.setTimestamp(now());
    const Synthesis synthesis;
    QCoreApplication::sendEvent(target, &event);
}

} // namespace

void KeyStroke(int virtualKey, bool shift) {
    const auto key = key_table::Translate(virtualKey, shift);
    QWidget* target = QApplication::focusWidget();
    if (!key || !target)
        return;
    State& s = state();
    if (s.method.isOpen() && target == s.lastPage) {
        if (virtualKey == vk::Convert || virtualKey == vk::Space)
            s.method.setConverter(converter());
        const ime::Outcome outcome = s.method.key(virtualKey, shift, key->text);
        QPointer<QWidget> guard(target);
        sendComposition(target, outcome);
        if (outcome.consumed || !guard)
            return;
    }
    sendPlainStroke(target, *key, shift);
}

bool Synthesising() {
    return state().synthesising > 0;
}

void SetImeOpen(int state) {
    State& s = key_delivery::state();
    if (!s.lastPage || (state != 0 && state != 1))
        return;
    sendComposition(s.lastPage, s.method.setOpen(state == 0));
}

bool ImeOpen() {
    return state().method.isOpen();
}

QString ImePreedit() {
    return state().method.preedit();
}

void CommitPending() {
    State& s = state();
    if (!s.method.hasPending())
        return;
    const bool open = s.method.isOpen();
    ime::Outcome outcome = s.method.setOpen(false);
    s.method.setOpen(open);
    sendComposition(s.lastPage, outcome);
}

void ClickAt(const QPoint& globalPos) {
    QPointer<QWidget> page = state().lastPage;
    if (!page)
        return;
    page->setFocus(Qt::MouseFocusReason);
    sendMouse(page, QEvent::MouseButtonPress, globalPos, Qt::LeftButton);
    if (page)
        sendMouse(page, QEvent::MouseButtonRelease, globalPos, Qt::NoButton);
}

void ClickAtLastPress() {
    ClickAt(state().lastPress);
}

void SetLastPageWindow(QWidget* page) {
    State& s = state();
    if (s.lastPage != page && s.method.hasPending())
        s.method.reset();
    s.lastPage = page;
}

QWidget* LastPageWindow() {
    return state().lastPage;
}

void SetLastPress(const QPoint& globalPos) {
    state().lastPress = globalPos;
}

int LastPressX() {
    return state().lastPress.x();
}

int LastPressY() {
    return state().lastPress.y();
}

void SetConverter(std::unique_ptr<platform::ime::KanaKanjiConverter> converter) {
    State& s = state();
    s.converter = std::move(converter);
    s.method.setConverter(s.converter.get());
}

} // namespace key_delivery
