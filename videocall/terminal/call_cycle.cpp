// SPDX-License-Identifier: MIT
// The call cycle: the call link, the negotiation with the operator station, the wait for the
// conference connection, the conversation, the call and end buttons and the idle limit.
#include "videocall/terminal/kiosk_call_terminal.h"

#include "common/tick.h"
#include "kiosk/context/kiosk_context.h"
#include "platform/desktop/x11_windows.h"
#include "videocall/call_host.h"
#include "videocall/conference/conference_desktop.h"
#include "videocall/net/event_wait.h"
#include "videocall/protocol/call_log.h"
#include "videocall/protocol/call_messages.h"
#include "videocall/screen/call_screen.h"
#include "videocall/terminal_parameters.h"

#include <QCoreApplication>
#include <QDir>
#include <QWidget>

using namespace Qt::StringLiterals;
using callproto::Outcome;

namespace videocall {
namespace {

const QString NoCall = u"NetMeeting - 通話なし"_s;
const QString OneConnection = u"NetMeeting - 1 接続"_s;
const QString OwnVideo = u"自分のビデオ"_s;

constexpr int ButtonNormal = 0;
constexpr int ButtonDisabled = 2;
constexpr int CallButtonIndex = 14;
constexpr int EndButtonIndex = 15;

// A pause of the conversation loop.
void pause() {
    callwait::Pause(300);
}

} // namespace

std::unique_ptr<CallTerminal> CreateCallTerminal(CallHost& host) {
    return std::make_unique<KioskCallTerminal>(
        host, std::make_unique<X11ConferenceDesktop>(host.context().programFolder()),
        CallControl::ConfigFromEnvironment());
}

KioskCallTerminal::KioskCallTerminal(CallHost& host, std::unique_ptr<ConferenceDesktop> desktop,
                                     CallControl::Config sockets, QObject* parent)
    : QObject(parent), m_host(host), m_desktop(std::move(desktop)), m_control(std::move(sockets)) {
    m_screen = new CallScreen(host.kioskWindow(),
                              QDir(host.context().programFolder()).filePath(u"pic/tv.bmp"_s));
    m_tmrTV.setInterval(100);
    connect(&m_tmrTV, &QTimer::timeout, this, &KioskCallTerminal::tmrTVTimer);
    m_timer1.setInterval(100);
    connect(&m_timer1, &QTimer::timeout, this, &KioskCallTerminal::timer1Timer);
    m_timer2.setInterval(1000);
    connect(&m_timer2, &QTimer::timeout, this, &KioskCallTerminal::timer2Timer);
    connect(&m_control, &CallControl::callerIdentified, this,
            [this](const QString& id) { m_call.CallerId = id; });
    connect(&m_control, &CallControl::callNowReceived, this, [this] {
        m_host.SetButtonPicture(CallButtonIndex, ButtonNormal);
        m_host.SetButtonPicture(EndButtonIndex, ButtonNormal);
        if (QWidget* kiosk = m_host.kioskWindow()) {
            if (kiosk->isMinimized())
                kiosk->showFullScreen();
        }
    });
}

KioskCallTerminal::~KioskCallTerminal() = default;

void KioskCallTerminal::Startup() {
    m_call.PeerHost = callproto::WaitingHost();
    m_call.LocalAddress = m_control.LocalAddress();
    m_control.ArmResv();
    m_call.CallPending = true;
}

void KioskCallTerminal::ShowMessage(int code, const QString& reason) {
    m_screen->ShowMessage(callproto::MessageCaption(code, reason));
    emit messageShown(code);
}

void KioskCallTerminal::StartCall(const QString& argument) {
    // The browser is hidden while a call screen is open; a late link changes nothing.
    if (m_call.CallScreenActive || m_tmrTV.isActive())
        return;
    ShowMessage(callproto::PleaseWait);
    m_call.CallPending = true;
    const auto link = callproto::ParseCallLink(argument);
    if (!link)
        return;
    m_call.PeerHost = link->peerHost;
    m_call.PeerName = link->peerName;
    m_tmrTVCount = 0;
    m_tmrTV.start();
}

void KioskCallTerminal::timer1Timer() {
    m_timer1.stop();
    if (!m_call.CallPending || m_cycleRunning)
        return;
    m_cycleRunning = true;
    RunCallCycle();
    m_cycleRunning = false;
}

void KioskCallTerminal::writeCallLog(const QString& reason) {
    TerminalParameters& p = m_host.terminalParameters();
    calllog::WriteCallLog(
        p.TvLogFolder, {m_call.LocalAddress, m_call.PeerHost, m_call.StartTime, m_call.EndTime},
        reason, QDateTime::currentDateTime(), [](int ms) { callwait::Pause(ms); });
}

void KioskCallTerminal::RunCallCycle() {
    // 1.
    m_timer2.start();
    m_call.CallPending = false;
    m_call.IdleSeconds = 0;
    m_call.CallAbort = false;
    m_call.InConversation = false;
    m_call.StartTime = {};
    m_call.EndTime = {};
    m_call.Reason.clear();
    const bool outgoing = !m_call.waitingMode();
    bool placed = false; // a conference call was placed to the station
    bool logged = false;
    // 2.
    if (outgoing && !m_call.CallAbort) {
        ShowMessage(callproto::Calling);
        m_call.StartTime = QDateTime::currentDateTime();
        CallControl::NegotiationHooks hooks;
        hooks.showMessage = [this](int code, const QString& reason) { ShowMessage(code, reason); };
        hooks.callAbort = [this] { return m_call.CallAbort; };
        hooks.keepAwake = [this] { m_call.IdleSeconds = 0; };
        const Outcome outcome =
            m_control.NegotiateCall(m_call.PeerHost, m_call.LocalAddress, hooks, m_call.Reason);
        m_call.GotBusy = outcome == Outcome::Busy;
        m_call.GotTalking = outcome == Outcome::Talking;
        switch (outcome) {
        case Outcome::Busy:
        case Outcome::Talking:
            m_host.SetButtonPicture(CallButtonIndex, ButtonNormal);
            SetCallRegion(2);
            writeCallLog(outcome == Outcome::Busy ? m_call.Reason : u"相手先通話中"_s);
            m_control.CloseSend();
            return;
        case Outcome::OffLine:
            m_host.SetButtonPicture(CallButtonIndex, ButtonNormal);
            SetCallRegion(2);
            ShowMessage(callproto::NoAnswer);
            writeCallLog(m_call.Reason);
            m_control.CloseSend();
            return;
        case Outcome::CallMe:
            placed = true;
            SetCallRegion(3);
            BringConferenceToFront();
            // The pace of the kiosk's animations stops while the keys go to the program.
            tick::StopTick();
            callwait::Pause(500);
            PlaceConferenceCall(m_call.PeerHost);
            SetCallRegion(2);
            tick::StartTick();
            break;
        case Outcome::Terminate:
            break;
        case Outcome::None:
            endButton();
            break;
        }
    } else if (!outgoing) {
        ShowMessage(callproto::WaitingForCall);
    }
    // 3.
    if (m_control.ResvConnected())
        m_control.SendOnResv(callproto::ResvOk());
    // 4. Ends by the connection, the end button, or the idle limit (which presses it).
    bool connected = false;
    while (!m_call.GotBusy && !m_call.GotTalking && !m_call.CallAbort) {
        if (FindWindowWithin(OneConnection, 100)) {
            connected = true;
            break;
        }
    }
    // 5.
    m_call.InConversation = false;
    if (connected) {
        SetCallRegion(3);
        if (outgoing)
            m_call.StartTime = QDateTime::currentDateTime();
    } else if (!m_call.CallAbort) {
        SetCallRegion(2);
    }
    // 6.
    if (!m_call.CallAbort) {
        // In the conversation from its first pause on: an end button pressed during that
        // pause must leave the restore to step 7, as it does later in the loop.
        m_call.InConversation = true;
        for (;;) {
            pause();
            m_call.InConversation = true;
            m_call.IdleSeconds = 0;
            if (QWidget* kiosk = m_host.kioskWindow())
                kiosk->raise();
            const bool noCall = FindWindowWithin(NoCall, 100) != 0;
            pause();
            pause();
            if (noCall || !m_desktop->FindWindow(OwnVideo))
                break;
            pause();
            pause();
        }
        SetCallRegion(2);
        if (!m_call.GotBusy && !m_call.GotTalking)
            ShowMessage(callproto::Ended);
        if (outgoing) {
            m_call.EndTime = QDateTime::currentDateTime();
            writeCallLog(m_call.Reason);
            logged = true;
        }
    }
    // 7.
    m_call.InConversation = false;
    // A call placed and then ended by the end button before its conversation was seen
    // still gets its line.
    if (outgoing && placed && !logged && m_call.CallAbort) {
        m_call.EndTime = QDateTime::currentDateTime();
        writeCallLog(m_call.Reason);
    }
    if (m_call.CallAbort) {
        m_timer2.stop();
        // Back to waiting before the page shows: a link tapped from then on sets its own peer.
        m_call.PeerHost = callproto::WaitingHost();
        restoreBrowser();
        letEventsRun(10);
    }
    // 8.
    m_host.SetButtonPicture(CallButtonIndex, ButtonNormal);
    m_call.CallPending = false;
}

void KioskCallTerminal::restoreBrowser() {
    m_timer2.stop();
    if (m_screen->isHidden() && !m_call.CallScreenActive)
        return; // restored already (the end button ran inside the call cycle)
    m_call.CallScreenActive = false;
    SetCallRegion(0);
    m_screen->hide();
    m_host.ShowBrowser(true);
    m_host.SetCallMenu(false);
    if (QWidget* kiosk = m_host.kioskWindow())
        platform::SetTopmost(kiosk->winId(), false);
    m_host.ResumeIdle();
    emit callScreenClosed();
}

void KioskCallTerminal::CallButtonClick(CallButton button) {
    // A second press while a button's action runs is not a new press.
    if (m_buttonBusy)
        return;
    m_buttonBusy = true;
    if (button == CallButton::Call)
        callButton();
    else
        endButton();
    m_buttonBusy = false;
}

void KioskCallTerminal::callButton() {
    if (!m_call.CallScreenActive)
        return;
    m_host.SetButtonPicture(CallButtonIndex, ButtonDisabled);
    m_call.CallPending = true;
    m_timer1.start();
    ShowMessage(callproto::Calling);
}

void KioskCallTerminal::endButton() {
    if (!m_call.CallScreenActive)
        return;
    EndCall();
    m_call.CallAbort = true;
    if (m_call.InConversation)
        return; // the running call cycle restores the browser
    m_call.PeerHost = callproto::WaitingHost();
    m_control.ArmResv();
    restoreBrowser();
    m_control.CloseSend();
    letEventsRun(10);
}

void KioskCallTerminal::timer2Timer() {
    if (!m_call.CallScreenActive)
        return;
    ++m_call.IdleSeconds;
    if (m_call.IdleSeconds >= m_host.terminalParameters().IdleLimit) {
        m_call.PeerHost = callproto::WaitingHost();
        m_timer2.stop();
        CallButtonClick(CallButton::EndCall);
    }
}

} // namespace videocall
