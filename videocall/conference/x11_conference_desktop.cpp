// SPDX-License-Identifier: MIT
#include "videocall/conference/conference_desktop.h"

#include "platform/desktop/x11_input.h"
#include "platform/desktop/x11_windows.h"
#include "videocall/protocol/conference_keys.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace {

// Virtual keys of the automation as the XTest layer names them.
std::pair<int, Qt::KeyboardModifiers> qtKey(int vk) {
    using namespace callkeys;
    // Digits and letters map by offset, relying on Qt's key codes running in order. For example,
    // Digit0+7 gives Qt::Key_7, and 'K' gives Qt::Key_A+10, which is Qt::Key_K.
    if (vk >= Digit0 && vk <= Digit0 + 9)
        return {Qt::Key_0 + (vk - Digit0), Qt::NoModifier};
    if (vk >= 'A' && vk <= 'Z')
        return {Qt::Key_A + (vk - 'A'), Qt::NoModifier};
    switch (vk) {
    case Return:
        return {Qt::Key_Return, Qt::NoModifier};
    case Control:
        return {Qt::Key_Control, Qt::NoModifier};
    case Alt:
        return {Qt::Key_Alt, Qt::NoModifier};
    // The decimal point is sent as the keypad's period key, with the keypad modifier set.
    case Decimal:
        return {Qt::Key_Period, Qt::KeypadModifier};
    default:
        // Any other virtual key becomes Qt::Key_unknown.
        return {Qt::Key_unknown, Qt::NoModifier};
    }
}

} // namespace

X11ConferenceDesktop::X11ConferenceDesktop(QString programFolder)
    : m_programFolder(std::move(programFolder)) {}

QString X11ConferenceDesktop::ProgramPath(const QString& programFolder) {
    // The search order is the environment variable, then the program folder, then PATH. A
    // configured value containing a slash is returned as given. A bare name is looked up on PATH
    // only; when it is not found the result is empty and neither fallback is tried.
    const QString configured = qEnvironmentVariable("LUMIKIO_CONFERENCE_PROGRAM");
    if (!configured.isEmpty())
        return configured.contains(u'/') ? configured : QStandardPaths::findExecutable(configured);
    const QString beside = QDir(programFolder).filePath(QStringLiteral("conference"));
    // The copy beside the program is taken only when it is executable; otherwise the search moves
    // on to PATH.
    if (QFileInfo(beside).isExecutable())
        return beside;
    return QStandardPaths::findExecutable(QStringLiteral("conference"));
}

bool X11ConferenceDesktop::StartProgram() {
    const QString program = ProgramPath(m_programFolder);
    // The executable check is repeated here because a configured path containing a slash comes
    // back from ProgramPath unchecked.
    if (program.isEmpty() || !QFileInfo(program).isExecutable())
        return false;
    // Launched with no arguments. True only means the process started, not that a window exists;
    // EnsureRunning polls for the window.
    return QProcess::startDetached(program, {});
}

quint64 X11ConferenceDesktop::FindWindow(const QString& caption) {
    // Only windows on screen: a dialog the program merely hid is not open.
    return platform::FindViewableWindowWithCaption(caption);
}

void X11ConferenceDesktop::MoveWindow(quint64 window, const QPoint& topLeft) {
    platform::MoveWindow(window, topLeft);
}

void X11ConferenceDesktop::Activate(quint64 window) {
    // Focus without raising: the kiosk window stays on top and the program shows only
    // through the holes.
    platform::ActivateWindow(window);
}

void X11ConferenceDesktop::Close(quint64 window) {
    platform::CloseWindow(window);
}

void X11ConferenceDesktop::KeyStroke(int virtualKey) {
    // The keypad flag from qtKey goes along, so the decimal key arrives as a keypad key.
    const auto [key, keypad] = qtKey(virtualKey);
    platform::SendKeyStroke(key, keypad);
}

void X11ConferenceDesktop::CtrlStroke(int virtualKey) {
    const auto [key, keypad] = qtKey(virtualKey);
    // Ctrl is sent as a modifier of the same stroke instead of as separate Control key strokes.
    platform::SendKeyStroke(key, keypad | Qt::ControlModifier);
}

void X11ConferenceDesktop::ClickAt(const QPoint& screenPoint) {
    platform::ClickAt(screenPoint);
}
