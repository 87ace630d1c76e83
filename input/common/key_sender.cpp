// SPDX-License-Identifier: MIT
#include "key_sender.h"

#include "input/key_table.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

namespace pad {

void SendStrokes(QWidget* target, const Strokes& strokes) {
    // The guard goes null if a handler deletes the target partway through the sequence, and every
    // later send is then skipped. A null target leaves the guard null from the start, so nothing
    // is sent.
    QPointer<QWidget> guard(target);
    const auto send = [&](QEvent::Type type, int key, Qt::KeyboardModifiers mods,
                          const QString& text = {}) {
        if (!guard)
            return;
        QKeyEvent event(type, key, mods, text);
        QCoreApplication::sendEvent(guard, &event);
    };
    for (const Stroke& s : strokes) {
        // A code the table does not know is skipped whole, Shift included.
        const std::optional<key_table::QtKey> key = key_table::Translate(s.key, s.shift);
        if (!key)
            continue;
        if (s.shift)
            send(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
        send(QEvent::KeyPress, key->key, key->modifiers, key->text);
        send(QEvent::KeyRelease, key->key, key->modifiers, key->text);
        if (s.shift)
            send(QEvent::KeyRelease, Qt::Key_Shift, Qt::NoModifier);
    }
}

} // namespace pad
