// SPDX-License-Identifier: MIT
// The call screen's opening and the conference program's automation: start, placement behind
// the two holes, the call and hang-up key strokes.
#include "videocall/terminal/kiosk_call_terminal.h"

#include "platform/desktop/x11_windows.h"
#include "videocall/call_host.h"
#include "videocall/conference/conference_desktop.h"
#include "videocall/net/event_wait.h"
#include "videocall/protocol/call_messages.h"
#include "videocall/protocol/conference_keys.h"
#include "videocall/screen/call_screen.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

using namespace Qt::StringLiterals;
using namespace callkeys;

namespace videocall {
namespace {

const QString NoCall = u"NetMeeting - 通話なし"_s;
const QString OneConnection = u"NetMeeting - 1 接続"_s;
const QString OwnVideo = u"自分のビデオ"_s;
const QString CallDialog = u"通話する"_s;
const QString MessageBox = u"NetMeeting"_s;

// Bounds of repeats the automation would otherwise make for ever when the program does
// not react as expected.
constexpr int DialogTries = 20;
constexpr int TypingTries = 5;
constexpr int HangUpTries = 10;
constexpr int CloseTries = 10;
constexpr int ConnectWaitMs = 30000;

} // namespace

void KioskCallTerminal::letEventsRun(int times) {
    for (int i = 0; i < times; ++i)
        QCoreApplication::processEvents();
}

quint64 KioskCallTerminal::FindWindowWithin(const QString& caption, int ms) {
    quint64 found = 0;
    callwait::PollUntil([&] { return (found = m_desktop->FindWindow(caption)) != 0; }, ms);
    return found;
}

void KioskCallTerminal::raiseKiosk() {
    // Without a window manager nothing keeps the kiosk above a newly mapped window.
    if (QWidget* w = m_host.kioskWindow())
        w->raise();
}

void KioskCallTerminal::placeMain(const QPoint& at) {
    if (m_conferenceWindow)
        m_desktop->MoveWindow(m_conferenceWindow, at);
}

void KioskCallTerminal::tmrTVTimer() {
    // A link taken while the last call cycle still winds down (its screen already gone)
    // waits for that cycle: opened inside it, the new screen's cycle could never start.
    if (++m_tmrTVCount < 4 || m_cycleRunning)
        return;
    m_tmrTV.stop();
    // The ended cycle cleared the request the link made.
    m_call.CallPending = true;
    StartCallScreen();
}

void KioskCallTerminal::StartCallScreen() {
    QWidget* kiosk = m_host.kioskWindow();
    const callgeo::TwipRect frame = m_host.browserFrame();
    m_screen->Arrange(frame, m_host.horizontalFactor(), m_host.verticalFactor());
    const callgeo::ScreenLayout& l = m_screen->layout();

    // 1.
    if (kiosk)
        platform::SetTopmost(kiosk->winId(), true);
    m_host.ShowBrowser(false);
    m_screen->show();
    m_screen->raise();
    m_host.SetCallMenu(true);
    m_host.SuspendIdle();
    letEventsRun(10);
    // 2.
    m_call.CallScreenActive = true;
    m_call.GotBusy = false;
    m_call.GotTalking = false;
    m_call.InConversation = false;
    m_call.IdleSeconds = 0;
    m_conferenceWindow = 0;
    m_ownVideoWindow = 0;
    // 3.
    m_screen->SetPeerName(m_call.waitingMode() ? m_call.CallerId : m_call.PeerName);
    if (kiosk)
        kiosk->show();
    ShowMessage(callproto::PleaseWait);
    emit callScreenOpened();
    // 4. A program that cannot be started shows no window: no use waiting for one.
    if (m_desktop->StartProgram())
        m_conferenceWindow = FindWindowWithin(NoCall, 30000);
    // 5.
    placeMain(callgeo::FirstMainPlacement(l));
    raiseKiosk();
    SetCallRegion(2);
    // 6.
    if (m_conferenceWindow)
        m_desktop->Activate(m_conferenceWindow);
    letEventsRun();
    // 7.
    const QPoint point = callgeo::OwnVideoClickPoint(l);
    m_desktop->ClickAt(point);
    if (m_conferenceWindow)
        m_desktop->Activate(m_conferenceWindow);
    for (int key : {int(Alt), int(KeyC), int(KeyU)})
        m_desktop->KeyStroke(key);
    callwait::Pause(100);
    // 8.
    m_desktop->ClickAt(point);
    if (m_conferenceWindow)
        m_desktop->Activate(m_conferenceWindow);
    for (int key : {int(Alt), int(KeyT), int(KeyV), int(KeyS)})
        m_desktop->KeyStroke(key);
    callwait::Pause(50);
    // 9. Bounded: without a conference program the own-video window never comes.
    for (int tries = 0; m_conferenceWindow && tries < OwnVideoTries && !m_ownVideoWindow; ++tries) {
        m_desktop->ClickAt(point);
        m_desktop->Activate(m_conferenceWindow);
        m_desktop->KeyStroke(Alt);
        letEventsRun();
        m_desktop->KeyStroke(KeyV);
        letEventsRun();
        m_desktop->KeyStroke(KeyM);
        callwait::Pause(50);
        m_ownVideoWindow = FindWindowWithin(OwnVideo, 1000);
    }
    if (!m_ownVideoWindow) {
        // No conference program: the visitor hears that nobody answers, and the kiosk goes
        // back to its page.
        ShowMessage(callproto::NoAnswer);
        callwait::Pause(2000);
        if (m_conferenceWindow)
            m_desktop->Close(m_conferenceWindow);
        m_call.PeerHost = callproto::WaitingHost();
        m_control.ArmResv();
        restoreBrowser();
        return;
    }
    // 10.
    placeMain(callgeo::SecondMainPlacement(l));
    m_desktop->MoveWindow(m_ownVideoWindow, callgeo::OwnVideoPlacement(l));
    raiseKiosk();
    // 11.
    callwait::Pause(100);
    SetCallRegion(2);
    m_host.SetButtonPicture(15, 0);
    m_timer1.start();
}

void KioskCallTerminal::BringConferenceToFront() {
    if (m_conferenceWindow)
        m_desktop->Activate(m_conferenceWindow);
    letEventsRun();
}

void KioskCallTerminal::PlaceConferenceCall(const QString& address) {
    const callgeo::ScreenLayout& l = m_screen->layout();
    // 1.
    m_desktop->ClickAt(callgeo::RemoteClickPoint(l));
    BringConferenceToFront();
    // 2.
    m_host.SetHardwareKeysQuiet(true);
    // 3.
    bool dialog = false;
    for (int tries = 0; tries < DialogTries && !dialog; ++tries) {
        if (!FindWindowWithin(NoCall, 100)) {
            m_host.SetHardwareKeysQuiet(false);
            return;
        }
        letEventsRun();
        m_desktop->CtrlStroke(KeyN);
        letEventsRun();
        // Up to a second for the dialog (a loaded machine draws it late); a second Ctrl+N
        // while the first dialog is on its way would only disturb it.
        dialog = FindWindowWithin(CallDialog, 1000) != 0;
    }
    // 4.
    m_host.SetHardwareKeysQuiet(false);
    if (!dialog)
        return;
    // 5. Typed again while the dialog stays open (the keys went astray).
    for (int tries = 0; tries < TypingTries; ++tries) {
        if (!FindWindowWithin(NoCall, 100))
            return;
        callwait::Pause(50);
        m_desktop->ClickAt(callgeo::AddressFieldClickPoint(l));
        for (int key : AddressKeys(address)) {
            m_desktop->KeyStroke(key);
            letEventsRun(2);
        }
        letEventsRun();
        m_desktop->KeyStroke(Return);
        // Done once the dialog has closed; typed again while it stays open.
        if (callwait::PollUntil([this] { return !m_desktop->FindWindow(CallDialog); }, 2000))
            break;
    }
    // 6. A refusal comes as a message box, which goes below the screen instead of being
    // answered; the wait ends when the call connects, the program goes, or after a bound.
    const long long until = callwait::NowMs() + ConnectWaitMs;
    while (callwait::NowMs() < until) {
        letEventsRun(10);
        if (const quint64 box = FindWindowWithin(MessageBox, 50)) {
            const int screenHeight = QGuiApplication::primaryScreen()
                                         ? QGuiApplication::primaryScreen()->geometry().height()
                                         : 768;
            m_desktop->MoveWindow(box, callgeo::MessageBoxParking(screenHeight * 15));
            m_screen->RefreshBackground();
            return;
        }
        if (!FindWindowWithin(NoCall, 100))
            return;
    }
}

void KioskCallTerminal::EndCall() {
    const callgeo::ScreenLayout& l = m_screen->layout();
    // 1.
    m_timer1.stop();
    m_control.CloseSend();
    SetCallRegion(3);
    callwait::Pause(1000);
    // 2.
    for (int tries = 0; tries < HangUpTries; ++tries) {
        letEventsRun();
        if (!FindWindowWithin(NoCall, 100) && !FindWindowWithin(OneConnection, 100))
            break;
        m_desktop->ClickAt(callgeo::RemoteClickPoint(l));
        if (m_conferenceWindow)
            m_desktop->Activate(m_conferenceWindow);
        for (int key : {int(Alt), int(KeyC), int(KeyH)})
            m_desktop->KeyStroke(key);
        callwait::Pause(100);
        if (FindWindowWithin(NoCall, 1000))
            break;
    }
    // 3.
    ShowMessage(callproto::Ended);
    SetCallRegion(0);
    FindWindowWithin(NoCall, 5000);
    // 4.
    m_call.CallAbort = true;
    callwait::Pause(1000);
    if (m_conferenceWindow)
        m_desktop->Close(m_conferenceWindow);
    m_conferenceWindow = 0;
    m_ownVideoWindow = 0;
    // 5.
    for (int tries = 0; tries < CloseTries && m_desktop->FindWindow(MessageBox); ++tries)
        callwait::Pause(500);
}

void KioskCallTerminal::SetCallRegion(int mode) {
    m_regionMode = mode;
    QWidget* kiosk = m_host.kioskWindow();
    if (!kiosk)
        return;
    // The program raises its windows when it takes the keyboard; the kiosk goes back on top
    // whenever its holes change.
    raiseKiosk();
    const QList<QRect> holes = callgeo::Holes(mode, m_screen->layout());
    if (holes.isEmpty()) {
        kiosk->clearMask();
        return;
    }
    QRegion region(0, 0, kiosk->width(), kiosk->height());
    for (const QRect& hole : holes)
        region -= QRegion(hole);
    kiosk->setMask(region);
}

} // namespace videocall
