// SPDX-License-Identifier: MIT
// Drives a conference program on the X display of $DISPLAY the way the kiosk does, through
// platform/'s XTest input; the program tests run one per step.
//   conference_drive wait CAPTION          until a window with the caption exists
//   conference_drive gone CAPTION          until no window has the caption
//   conference_drive focus CAPTION         focus it, until it has the X input focus
//   conference_drive id CAPTION            print the window's id
//   conference_drive close CAPTION         WM_DELETE_WINDOW to it
//   conference_drive keys STROKE...        alt, ctrl+n, return, escape, a letter, a digit,
//   kp-decimal conference_drive address 10.0.0.5      digits and the pad's decimal key, as the
//   kiosk types
// Waits give up after 30 s (exit status 1).
#include "platform/desktop/x11_input.h"
#include "platform/desktop/x11_windows.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <cstdio>
#include <functional>

namespace {

bool waitUntil(const std::function<bool()>& condition) {
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > 30000)
            return false;
        QThread::msleep(10); // another process's window: nothing to block on here
    }
    return true;
}

bool stroke(const QString& word) {
    if (word == QStringLiteral("alt"))
        return platform::SendKeyStroke(Qt::Key_Alt);
    if (word == QStringLiteral("ctrl+n"))
        return platform::SendKeyStroke(Qt::Key_N, Qt::ControlModifier);
    if (word == QStringLiteral("return"))
        return platform::SendKeyStroke(Qt::Key_Return);
    if (word == QStringLiteral("escape"))
        return platform::SendKeyStroke(Qt::Key_Escape);
    if (word == QStringLiteral("kp-decimal"))
        return platform::SendKeyStroke(Qt::Key_Period, Qt::KeypadModifier);
    if (word.size() == 1 && word[0].isLetterOrNumber())
        return platform::SendKeyStroke(word[0].toUpper().unicode());
    std::fprintf(stderr, "conference_drive: unknown key %s\n", qPrintable(word));
    return false;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() < 2 || !platform::XTestAvailable()) {
        std::fprintf(stderr, "conference_drive: no display with XTest, or no arguments\n");
        return 2;
    }
    const QString& action = args[0];
    const QString& caption = args[1];
    if (action == QStringLiteral("wait"))
        return waitUntil([&] { return platform::FindWindowWithCaption(caption) != 0; }) ? 0 : 1;
    if (action == QStringLiteral("gone"))
        return waitUntil([&] { return platform::FindWindowWithCaption(caption) == 0; }) ? 0 : 1;
    if (action == QStringLiteral("focus")) {
        return waitUntil([&] {
            const quint64 w = platform::FindWindowWithCaption(caption);
            platform::FocusWindow(w);
            return w && platform::WindowHasFocus(w);
        })
                   ? 0
                   : 1;
    }
    if (action == QStringLiteral("id")) {
        const quint64 w = platform::FindWindowWithCaption(caption);
        std::printf("0x%llx\n", static_cast<unsigned long long>(w));
        return w ? 0 : 1;
    }
    if (action == QStringLiteral("close"))
        return platform::CloseWindowWithCaption(caption) ? 0 : 1;
    if (action == QStringLiteral("keys")) {
        for (const QString& word : args.mid(1))
            if (!stroke(word))
                return 1;
        return 0;
    }
    if (action == QStringLiteral("address")) {
        for (const QChar c : caption) {
            const bool ok = c == u'.'     ? stroke(QStringLiteral("kp-decimal"))
                            : c.isDigit() ? stroke(QString(c))
                                          : true; // anything else is skipped, as the kiosk does
            if (!ok)
                return 1;
        }
        return 0;
    }
    std::fprintf(stderr, "conference_drive: unknown action %s\n", qPrintable(action));
    return 2;
}
