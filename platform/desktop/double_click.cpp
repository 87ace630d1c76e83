// SPDX-License-Identifier: MIT
#include "double_click.h"

#include <QGuiApplication>
#include <QStyleHints>

namespace platform {
namespace {
constexpr int kDefaultMs = 400;
}

int DoubleClickTime() {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return kDefaultMs;
    return QGuiApplication::styleHints()->mouseDoubleClickInterval();
}

void SetDoubleClickTime(int ms) {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    // Zero asks for the default, as the system call it stands for does; Qt's way to say
    // "back to the platform's value" is -1.
    QGuiApplication::styleHints()->setMouseDoubleClickInterval(ms > 0 ? ms : -1);
}

} // namespace platform
