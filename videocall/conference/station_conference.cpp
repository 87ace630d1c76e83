// SPDX-License-Identifier: MIT
#include "videocall/conference/station_conference.h"

#include "videocall/conference/conference_desktop.h"
#include "videocall/net/event_wait.h"
#include "videocall/protocol/conference_keys.h"

using namespace Qt::StringLiterals;
using namespace callkeys;

namespace {
// FindWindow matches captions exactly, so these strings must equal the program's window titles
// character for character. The main window carries NoCall while idle and OneConnection during a
// call.
const QString NoCall = u"NetMeeting - 通話なし"_s;
const QString OneConnection = u"NetMeeting - 1 接続"_s;
const QString CallDialog = u"通話する"_s;
} // namespace

// The idle caption is tried first. A result of 0 means no main window is on screen under either
// caption.
quint64 StationConference::mainWindow() const {
    if (const quint64 w = m_desktop.FindWindow(NoCall))
        return w;
    return m_desktop.FindWindow(OneConnection);
}

bool StationConference::InCall() const {
    return m_desktop.FindWindow(OneConnection) != 0;
}

// Returns at once when a main window shows. Otherwise it starts the program and polls for a main
// window every 20 ms (the PollUntil default) until waitMs has passed.
bool StationConference::EnsureRunning(int waitMs) {
    if (mainWindow())
        return true;
    if (!m_desktop.StartProgram())
        return false;
    return callwait::PollUntil([this] { return mainWindow() != 0; }, waitMs);
}

bool StationConference::PrepareToAccept() {
    if (!EnsureRunning())
        return false;
    m_desktop.Activate(mainWindow());
    // Alt, C and U are sent as three separate strokes, each pressed and released before the next,
    // the way a menu is walked from the keyboard.
    for (int key : {int(Alt), int(KeyC), int(KeyU)})
        m_desktop.KeyStroke(key);
    return true;
}

bool StationConference::PlaceCall(const QString& address) {
    if (!EnsureRunning())
        return false;
    const quint64 main = m_desktop.FindWindow(NoCall);
    if (!main)
        return false; // already in a call
    m_desktop.Activate(main);
    m_desktop.CtrlStroke(KeyN);
    quint64 dialog = 0;
    // `dialog` is assigned inside the predicate, so the handle found on the successful poll is
    // kept. The dialog gets up to 5 seconds to appear.
    if (!callwait::PollUntil([&] { return (dialog = m_desktop.FindWindow(CallDialog)) != 0; },
                             5000))
        return false;
    m_desktop.Activate(dialog);
    // The address is typed into the dialog as virtual keys, and Return then submits it.
    for (int key : AddressKeys(address))
        m_desktop.KeyStroke(key);
    m_desktop.KeyStroke(Return);
    return true;
}
