// SPDX-License-Identifier: MIT
#pragma once
#include "videocall/protocol/call_link.h"

#include <QDateTime>
#include <QString>

#include <cstdint>

// The kiosk's one video call.
struct CallState {
    QString PeerHost = callproto::WaitingHost(); // "999": waiting mode
    QString PeerName;
    QString CallerId;
    QString Reason;
    QDateTime StartTime; // invalid: not set
    QDateTime EndTime;
    bool CallPending = false;
    bool CallAbort = false;
    bool InConversation = false;
    bool CallScreenActive = false;
    std::int16_t IdleSeconds = 0;
    QString LocalAddress;
    // The last negotiation's refusals, which end the waits of the call cycle.
    bool GotBusy = false;
    bool GotTalking = false;

    bool waitingMode() const { return PeerHost == callproto::WaitingHost(); }
};
