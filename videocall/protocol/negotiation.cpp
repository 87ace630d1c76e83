// SPDX-License-Identifier: MIT
#include "videocall/protocol/negotiation.h"

#include "videocall/protocol/call_messages.h"

#include <utility>

using namespace Qt::StringLiterals;

namespace callproto {

// Gives the outcome's English word; None, and any value not listed, falls out of the switch and
// gives an empty string.
QString OutcomeWord(Outcome outcome) {
    switch (outcome) {
    case Outcome::Busy:
        return u"Busy"_s;
    case Outcome::Talking:
        return u"Talking"_s;
    case Outcome::OffLine:
        return u"OffLine"_s;
    case Outcome::CallMe:
        return u"CallMe"_s;
    case Outcome::Terminate:
        return u"Terminate"_s;
    case Outcome::None:
        break;
    }
    return {};
}

// Gives a fixed Japanese text for each classified fault; Other, and any value not listed, falls
// through to the general communication-error text.
QString FaultDescription(SocketFault fault) {
    switch (fault) {
    case SocketFault::Refused:
        return QStringLiteral("接続が受け付けられませんでした。");
    case SocketFault::Reset:
        return QStringLiteral("接続が相手によってリセットされました。");
    case SocketFault::Timeout:
        return QStringLiteral("接続がタイムアウトしました。");
    case SocketFault::Unreachable:
        return QStringLiteral("ネットワークに到達できません。");
    case SocketFault::Other:
        break;
    }
    return QStringLiteral("通信エラーが発生しました。");
}

// All flags start false and the phase starts at Connecting through the member initializers; the
// time stamp passed in is T0, from which every limit is counted.
Negotiation::Negotiation(QString localAddress, std::int64_t t0Ms)
    : m_localAddress(std::move(localAddress)), m_t0(t0Ms) {}

// With T0 = 5000 and a 10000 ms limit, a reading of 14999 is still in time and 15000 is expired,
// because the test is >=.
bool Negotiation::expired(std::int64_t nowMs, std::int64_t limit) const {
    // A clock reading before the start counts as expired.
    return nowMs < m_t0 || nowMs - m_t0 >= limit;
}

// Connecting and AwaitingAnswer both report T0 + 10000, and AwaitingReady reports T0 + 60000; for
// T0 = 5000 that is 15000 or 65000.
std::int64_t Negotiation::DeadlineMs() const {
    return m_t0 + (m_phase == Phase::AwaitingReady ? ReadyLimitMs : ConnectLimitMs);
}

// Only records the connection; advance then writes the greeting, the Now() word followed by the
// local address, and moves on to AwaitingAnswer.
Negotiation::Actions Negotiation::Connected(std::int64_t nowMs) {
    if (finished())
        return {};
    m_sendConnected = true;
    return advance(nowMs, {});
}

Negotiation::Actions Negotiation::Arrived(const QByteArray& arrival, std::int64_t nowMs) {
    if (finished())
        return {};
    // The whole arrival is classified as one word, so anything not recognized is dropped; advance
    // still runs so a passed limit is noticed on this input.
    const SendMessage m = RecognizeOnSend(arrival);
    switch (m.word) {
    case SendWord::CallMe:
        m_gotCallMe = true;
        break;
    case SendWord::Talking:
        m_gotTalking = true;
        break;
    case SendWord::Busy:
        m_gotBusy = true;
        m_reason = m.reason;
        break;
    case SendWord::ResvOk:
        m_gotResvOk = true;
        break;
    case SendWord::Other:
        break;
    }
    return advance(nowMs, {});
}

// Every socket fault counts as a refusal. A refused connection also drops the connection, asks for
// NoAnswer and a close; other faults keep their description as the reason, which finish reports as
// Busy once the greeting has gone out.
Negotiation::Actions Negotiation::Failed(SocketFault fault, std::int64_t nowMs) {
    if (finished())
        return {};
    Actions actions;
    m_gotBusy = true;
    if (fault == SocketFault::Refused) {
        actions.show = NoAnswer;
        m_sendConnected = false;
        actions.close = true;
    } else {
        m_reason = FaultDescription(fault);
    }
    return advance(nowMs, std::move(actions));
}

// With the connection dropped, AwaitingAnswer and AwaitingReady finish on this same input as
// unanswered.
Negotiation::Actions Negotiation::PeerClosed(std::int64_t nowMs) {
    if (finished())
        return {};
    m_sendConnected = false;
    return advance(nowMs, {});
}

// The abort flag makes every phase finish, and finish then gives Terminate without asking for a
// close.
Negotiation::Actions Negotiation::Aborted(std::int64_t nowMs) {
    if (finished())
        return {};
    m_callAbort = true;
    return advance(nowMs, {});
}

// Re-runs advance with the current time; that is how an expired limit ends the exchange.
Negotiation::Actions Negotiation::Tick(std::int64_t nowMs) {
    if (finished())
        return {};
    return advance(nowMs, {});
}

// Loops so one input can move through several phases. A "CallMe" arrival, for example, sends
// "CallNow", enters AwaitingReady and is checked again there before returning. Each phase either
// continues, finishes or returns the gathered actions.
Negotiation::Actions Negotiation::advance(std::int64_t nowMs, Actions actions) {
    for (;;) {
        switch (m_phase) {
        case Phase::Connecting:
            if (m_callAbort) {
                finish(actions);
                return actions;
            }
            // The greeting guard keeps the greeting to a single write, even if Connected is
            // reported again.
            if (m_sendConnected && !m_greetingSent) {
                actions.send = Now() + m_localAddress;
                m_greetingSent = true;
                m_phase = Phase::AwaitingAnswer;
                continue;
            }
            // Here the connection flag is false, since otherwise the greeting would have been sent
            // above. So a refusal, a "Talking" or the connect limit moves to AwaitingAnswer, which
            // finishes at once for lack of a connection.
            if (m_gotBusy || m_gotTalking || expired(nowMs, ConnectLimitMs)) {
                m_phase = Phase::AwaitingAnswer;
                continue;
            }
            return actions;
        case Phase::AwaitingAnswer:
            // Without a connection, a refusal or an abort nothing more can come.
            if (!m_sendConnected || m_gotBusy || m_gotTalking || m_callAbort) {
                finish(actions);
                return actions;
            }
            // Writing "CallNow" and continuing lets a "ResvOk" that has already arrived end the
            // exchange on this same input.
            if (m_gotCallMe) {
                actions.send = CallNow();
                m_callNowSent = true;
                m_phase = Phase::AwaitingReady;
                continue;
            }
            // No "CallMe" in time: the operator does not answer; waiting for "ResvOk"
            // after a "CallNow" that was never sent would only keep the visitor waiting.
            if (expired(nowMs, AnswerLimitMs)) {
                finish(actions);
                return actions;
            }
            return actions;
        case Phase::AwaitingReady:
            // "ResvOk" is the success case, and the other conditions end the wait early; finish
            // then picks the outcome from the flags.
            if (m_gotResvOk || m_gotBusy || m_gotTalking || m_callAbort || !m_sendConnected) {
                finish(actions);
                return actions;
            }
            // Dropping the connection flag makes finish report the silent operator as OffLine
            // "相手側無応答" rather than as a ready call.
            if (expired(nowMs, ReadyLimitMs)) {
                m_sendConnected = false;
                finish(actions);
                return actions;
            }
            return actions;
        // The public methods already return before reaching here once finished; this case only
        // ends the loop.
        case Phase::Finished:
            return actions;
        }
    }
}

// The order of the tests decides the outcome: abort first, then "never greeted", then refusal,
// talking, no answer or lost connection, and only then a ready call.
void Negotiation::finish(Actions& actions) {
    m_phase = Phase::Finished;
    if (m_callAbort) {
        m_outcome = Outcome::Terminate; // the socket is left as it is
        return;
    }
    actions.close = true;
    // Without a greeting, any earlier reason, such as a fault description, is replaced by the
    // fixed "not connected" text.
    if (!m_greetingSent) {
        m_outcome = Outcome::OffLine;
        m_reason = QStringLiteral("相手側未接続");
    } else if (m_gotBusy) {
        // Asks the screen to show the reason text that the refusal or the fault left in m_reason.
        actions.show = ReasonText;
        m_outcome = Outcome::Busy;
    } else if (m_gotTalking) {
        actions.show = PeerTalking;
        m_outcome = Outcome::Talking;
    } else if (!m_gotCallMe || !m_sendConnected) {
        m_outcome = Outcome::OffLine;
        m_reason = QStringLiteral("相手側無応答");
    } else if (m_gotResvOk) {
        m_outcome = Outcome::CallMe;
    }
}

} // namespace callproto
