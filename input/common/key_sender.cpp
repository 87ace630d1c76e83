// SPDX-License-Identifier: MIT
#include "key_sender.h"

#include <QCoreApplication>
#include <QPointer>
#include <QWidget>

namespace pad {

int QtKey(int virtualKey) {
    if ((virtualKey >= 'A' && virtualKey <= 'Z') || (virtualKey >= '0' && virtualKey <= '9'))
        return virtualKey; // Qt::Key_A.., Qt::Key_0.. share the codes
    switch (virtualKey) {
    case Back:
        return Qt::Key_Backspace;
    case Tab:
        return Qt::Key_Tab;
    case Return:
        return Qt::Key_Return;
    case Shift:
        return Qt::Key_Shift;
    case Escape:
        return Qt::Key_Escape;
    case Convert:
        return Qt::Key_Henkan;
    case Space:
        return Qt::Key_Space;
    case End:
        return Qt::Key_End;
    case Home:
        return Qt::Key_Home;
    case Left:
        return Qt::Key_Left;
    case Right:
        return Qt::Key_Right;
    case F7:
        return Qt::Key_F7;
    default:
        break;
    }
    // Symbol keys: Qt names them by the character they type.
    const QString text = TypedText(Stroke{virtualKey, false});
    return text.isEmpty() ? int(Qt::Key_unknown) : int(text.at(0).unicode());
}

void SendStrokes(QWidget* target, const Strokes& strokes) {
    QPointer<QWidget> guard(target);
    for (const Stroke& s : strokes) {
        if (!guard)
            return;
        const Qt::KeyboardModifiers mods = s.shift ? Qt::ShiftModifier : Qt::NoModifier;
        const QString text = TypedText(s);
        // Qt names a typing key by what it types (Shift+1 is Key_Exclam), like a real keyboard.
        const int key = text.isEmpty() ? QtKey(s.key) : int(text.at(0).toUpper().unicode());
        if (s.shift) {
            QKeyEvent down(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
            QCoreApplication::sendEvent(guard, &down);
        }
        if (guard) {
            QKeyEvent press(QEvent::KeyPress, key, mods, text);
            QCoreApplication::sendEvent(guard, &press);
        }
        if (guard) {
            QKeyEvent release(QEvent::KeyRelease, key, mods, text);
            QCoreApplication::sendEvent(guard, &release);
        }
        if (s.shift && guard) {
            QKeyEvent up(QEvent::KeyRelease, Qt::Key_Shift, Qt::NoModifier);
            QCoreApplication::sendEvent(guard, &up);
        }
    }
}

} // namespace pad
