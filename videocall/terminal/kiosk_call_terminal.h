// SPDX-License-Identifier: MIT
#pragma once
#include "videocall/call_terminal.h"
#include "videocall/net/call_control.h"
#include "videocall/terminal/call_state.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <memory>

class CallScreen;
class ConferenceDesktop;

namespace videocall {

// The call terminal of the kiosk window: the call screen, the call cycle with its
// negotiation, the conference program's automation, the idle limit and the call log.
// Every wait blocks in the event loop, so the kiosk keeps serving sockets, timers and input.
class KioskCallTerminal : public QObject, public CallTerminal {
    Q_OBJECT
public:
    KioskCallTerminal(CallHost& host, std::unique_ptr<ConferenceDesktop> desktop,
                      CallControl::Config sockets, QObject* parent = nullptr);
    ~KioskCallTerminal() override;

    void Startup() override;
    void StartCall(const QString& argument) override;
    void CallButtonClick(CallButton button) override;

    // Seen by tests and the bench.
    const CallState& state() const { return m_call; }
    CallScreen* screen() const { return m_screen; }
    CallControl& control() { return m_control; }
    int regionMode() const { return m_regionMode; }
    bool callCycleRunning() const { return m_cycleRunning; }
    bool buttonActionRunning() const { return m_buttonBusy; }
    // A call link was taken and the call screen opens in a moment.
    bool callScreenPending() const { return m_tmrTV.isActive(); }

    // The own-video window is looked for this many times (a second each) before the call
    // screen gives up on the conference program.
    static constexpr int OwnVideoTries = 10;

signals:
    void callScreenOpened();
    void callScreenClosed();
    void messageShown(int code);

private:
    // Call screen and conference program.
    void tmrTVTimer();
    void StartCallScreen();
    void BringConferenceToFront();
    void PlaceConferenceCall(const QString& address);
    void EndCall();
    void SetCallRegion(int mode);
    quint64 FindWindowWithin(const QString& caption, int ms);
    void placeMain(const QPoint& at);
    void raiseKiosk();
    void letEventsRun(int times = 1);
    // Call cycle.
    void timer1Timer();
    void RunCallCycle();
    void timer2Timer();
    void callButton();
    void endButton();
    void restoreBrowser();
    void ShowMessage(int code, const QString& reason = {});
    void writeCallLog(const QString& reason);

    CallHost& m_host;
    std::unique_ptr<ConferenceDesktop> m_desktop;
    CallControl m_control;
    CallState m_call;
    QPointer<CallScreen> m_screen;
    QTimer m_tmrTV;
    int m_tmrTVCount = 0;
    QTimer m_timer1;
    QTimer m_timer2;
    quint64 m_conferenceWindow = 0;
    quint64 m_ownVideoWindow = 0;
    int m_regionMode = 0;
    bool m_cycleRunning = false;
    bool m_buttonBusy = false;
};

} // namespace videocall
