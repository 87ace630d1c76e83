// SPDX-License-Identifier: MIT
#pragma once
#include "videocall/protocol/call_protocol.h"

#include <QString>

#include <cstdint>
#include <optional>

// The kiosk's outgoing exchange with an operator station as a state machine: the socket
// driver feeds it what happens (connected, a message, an error, the end button, the clock)
// and carries out what it asks (send a word, close, show a message); it never waits itself.
// All limits are measured from one time stamp taken at the start.
namespace callproto {

enum class Outcome { None, Busy, Talking, OffLine, CallMe, Terminate };
QString OutcomeWord(Outcome outcome); // "Busy", "Talking", ... ; empty for None

// A socket error, as the socket layer classifies it.
enum class SocketFault { Refused, Reset, Timeout, Unreachable, Other };
// The description a socket error reports; a refused connection has the text the call
// screen knows ("接続が受け付けられませんでした。").
QString FaultDescription(SocketFault fault);

class Negotiation {
public:
    static constexpr std::int64_t ConnectLimitMs = 10000; // step "connect and greet"
    static constexpr std::int64_t AnswerLimitMs = 10000;  // "CallMe" (or a refusal)
    static constexpr std::int64_t ReadyLimitMs = 60000;   // "ResvOk"

    enum class Phase { Connecting, AwaitingAnswer, AwaitingReady, Finished };

    // What the driver must do after an input; each field at most once per input.
    struct Actions {
        QString send;            // a message to write on the socket
        std::optional<int> show; // a call-screen message code
        bool close = false;      // close the socket (the finish closes it except on abort)
    };

    // Step 1: clears the flags and the reason and takes T0.
    explicit Negotiation(QString localAddress, std::int64_t t0Ms);

    Actions Connected(std::int64_t nowMs);
    Actions Arrived(const QByteArray& arrival, std::int64_t nowMs);
    Actions Failed(SocketFault fault, std::int64_t nowMs);
    // The operator station closed the connection: nothing more can arrive, so the exchange
    // ends at once as unanswered instead of waiting out its limit.
    Actions PeerClosed(std::int64_t nowMs);
    // The end button set CallAbort.
    Actions Aborted(std::int64_t nowMs);
    // Time passed (the driver calls it when DeadlineMs() is reached, or at any time).
    Actions Tick(std::int64_t nowMs);

    Phase phase() const { return m_phase; }
    bool finished() const { return m_phase == Phase::Finished; }
    // When Tick must run at the latest; meaningless once finished.
    std::int64_t DeadlineMs() const;
    Outcome outcome() const { return m_outcome; }
    const QString& reason() const { return m_reason; }
    bool greetingSent() const { return m_greetingSent; }

    // Negotiation flags, for tests and the driver.
    bool sendConnected() const { return m_sendConnected; }
    bool gotCallMe() const { return m_gotCallMe; }
    bool gotTalking() const { return m_gotTalking; }
    bool gotBusy() const { return m_gotBusy; }
    bool gotResvOk() const { return m_gotResvOk; }

private:
    Actions advance(std::int64_t nowMs, Actions actions);
    bool expired(std::int64_t nowMs, std::int64_t limit) const;
    void finish(Actions& actions);

    QString m_localAddress;
    std::int64_t m_t0;
    Phase m_phase = Phase::Connecting;
    Outcome m_outcome = Outcome::None;
    QString m_reason;
    bool m_greetingSent = false;
    bool m_callNowSent = false;
    bool m_callAbort = false;
    bool m_sendConnected = false;
    bool m_gotCallMe = false;
    bool m_gotTalking = false;
    bool m_gotBusy = false;
    bool m_gotResvOk = false;
};

} // namespace callproto
