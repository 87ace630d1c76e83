// SPDX-License-Identifier: MIT
#include "keyboard_focus.h"

#include "platform/desktop/x11_input.h"

#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace conference {
namespace {

void tryFocus(QPointer<QWidget> window, int triesLeft) {
    if (!window || !window->isVisible())
        return;
    // Qt's own request may be ignored by the server when another client moved the focus
    // later than Qt's last event time; the direct request is not.
    window->activateWindow();
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))
        return;
    if (platform::FocusWindow(window->winId()) || triesLeft <= 0)
        return;
    QTimer::singleShot(20, window, [window, triesLeft] { tryFocus(window, triesLeft - 1); });
}

} // namespace

void GiveKeyboardFocus(QWidget* window) {
    if (!window)
        return;
    window = window->window();
    window->raise();
    tryFocus(window, 100);
}

} // namespace conference
