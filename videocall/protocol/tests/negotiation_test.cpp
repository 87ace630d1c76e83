// SPDX-License-Identifier: MIT
#include "videocall/protocol/call_messages.h"
#include "videocall/protocol/negotiation.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace callproto;

namespace {

// A nonzero T0 lets a case use a clock reading before the start and keeps every time readable as
// an offset from it.
constexpr std::int64_t T0 = 5000;

// Stands in for the socket driver: take records each message written, each screen code shown and
// each close requested.
struct Exchange {
    Negotiation n{u"127.0.0.1"_s, T0};
    QStringList sent;
    QList<int> shown;
    int closes = 0;
    void take(const Negotiation::Actions& a) {
        if (!a.send.isEmpty())
            sent << a.send;
        if (a.show)
            shown << *a.show;
        if (a.close)
            ++closes;
    }
};

TEST(Negotiation, AcceptedCall) {
    Exchange r;
    // The greeting is "Now" plus the kiosk's own address.
    r.take(r.n.Connected(T0 + 5));
    EXPECT_EQ(r.sent, QStringList{u"Now127.0.0.1"_s});
    // "CallNow" goes out on the same input as "CallMe", and the phase is already AwaitingReady.
    r.take(r.n.Arrived("CallMe", T0 + 9));
    EXPECT_EQ(r.sent.last(), u"CallNow"_s);
    EXPECT_EQ(r.n.phase(), Negotiation::Phase::AwaitingReady);
    // T0 + 59000 is still inside the 60000 ms ready limit, which counts from T0, so the exchange
    // keeps waiting.
    r.take(r.n.Tick(T0 + 59000));
    EXPECT_FALSE(r.n.finished());
    r.take(r.n.Arrived("ResvOk", T0 + 59500));
    ASSERT_TRUE(r.n.finished());
    EXPECT_EQ(r.n.outcome(), Outcome::CallMe);
    EXPECT_EQ(r.closes, 1);
    EXPECT_TRUE(r.shown.isEmpty());
}

// Each script feeds inputs through the Exchange. The loop then checks the outcome, the reason, the
// screen codes in order and that at least one close was asked for.
TEST(Negotiation, Outcomes) {
    struct Case {
        const char* name;
        std::function<void(Exchange&)> script;
        Outcome outcome;
        QString reason;
        QList<int> shown;
    };
    const Case cases[] = {
        {"refused connection",
         [](Exchange& r) { r.take(r.n.Failed(SocketFault::Refused, T0 + 1)); },
         Outcome::OffLine,
         u"相手側未接続"_s,
         {NoAnswer}},
        {"nobody answers the connect",
         [](Exchange& r) { r.take(r.n.Tick(T0 + Negotiation::ConnectLimitMs)); },
         Outcome::OffLine,
         u"相手側未接続"_s,
         {}},
        {"busy with the operator's words",
         [](Exchange& r) {
             r.take(r.n.Connected(T0 + 1));
             // The words after "Busy" become the reason, and ReasonText is shown so the visitor
             // sees them.
             r.take(r.n.Arrived(Encode(u"Busy只今会議中です"_s), T0 + 2));
         },
         Outcome::Busy,
         u"只今会議中です"_s,
         {ReasonText}},
        {"talking",
         [](Exchange& r) {
             r.take(r.n.Connected(T0 + 1));
             r.take(r.n.Arrived("Talking", T0 + 2));
         },
         Outcome::Talking,
         {},
         {PeerTalking}},
        {"silent operator ends at 10 s from the start",
         [](Exchange& r) {
             // The deadline stays at T0 + 10000 although the greeting went out 3 s late; 9999 ms
             // keeps waiting and 10000 ends it.
             r.take(r.n.Connected(T0 + 3000));
             r.take(r.n.Tick(T0 + 9999));
             ASSERT_FALSE(r.n.finished());
             EXPECT_EQ(r.n.DeadlineMs(), T0 + 10000);
             r.take(r.n.Tick(T0 + 10000));
         },
         Outcome::OffLine,
         u"相手側無応答"_s,
         {}},
        {"CallMe without ResvOk ends at 60 s from the start",
         [](Exchange& r) {
             r.take(r.n.Connected(T0 + 1));
             // "CallMe" at 9 s moves the deadline to the 60 s ready limit, still counted from T0.
             r.take(r.n.Arrived("CallMe", T0 + 9000));
             EXPECT_EQ(r.n.DeadlineMs(), T0 + 60000);
             r.take(r.n.Tick(T0 + 59999));
             ASSERT_FALSE(r.n.finished());
             r.take(r.n.Tick(T0 + 60000));
         },
         Outcome::OffLine,
         u"相手側無応答"_s,
         {}},
        {"garbage is ignored",
         [](Exchange& r) {
             r.take(r.n.Connected(T0 + 1));
             r.take(r.n.Arrived("\xff\xfe\x81", T0 + 2));
             // An undecodable arrival and 1 MiB of 'C' are both ignored, so only the answer limit
             // ends the exchange.
             r.take(r.n.Arrived(QByteArray(1 << 20, 'C'), T0 + 3));
             r.take(r.n.Tick(T0 + 10000));
         },
         Outcome::OffLine,
         u"相手側無応答"_s,
         {}},
        {"operator vanishes after the greeting",
         [](Exchange& r) {
             r.take(r.n.Connected(T0 + 1));
             // A closed connection after the greeting ends at once as unanswered instead of
             // waiting for the limit.
             r.take(r.n.PeerClosed(T0 + 2));
         },
         Outcome::OffLine,
         u"相手側無応答"_s,
         {}},
        {"operator vanishes after CallMe",
         [](Exchange& r) {
             r.take(r.n.Connected(T0 + 1));
             r.take(r.n.Arrived("CallMe", T0 + 2));
             r.take(r.n.PeerClosed(T0 + 3));
         },
         Outcome::OffLine,
         u"相手側無応答"_s,
         {}},
        {"connection reset after the greeting shows the error",
         [](Exchange& r) {
             r.take(r.n.Connected(T0 + 1));
             // A reset after the greeting is reported as Busy, with the fault text as reason and
             // ReasonText shown.
             r.take(r.n.Failed(SocketFault::Reset, T0 + 2));
         },
         Outcome::Busy,
         FaultDescription(SocketFault::Reset),
         {ReasonText}},
        {"clock before the start counts as expired",
         [](Exchange& r) {
             r.take(r.n.Connected(T0 + 1));
             // A clock reading before T0 counts as expired, so this tick ends the exchange at
             // once.
             r.take(r.n.Tick(T0 - 1));
         },
         Outcome::OffLine,
         u"相手側無応答"_s,
         {}},
    };
    for (const Case& c : cases) {
        // Labels any failure with the case name, since every case runs in one test.
        SCOPED_TRACE(c.name);
        Exchange r;
        c.script(r);
        ASSERT_TRUE(r.n.finished());
        EXPECT_EQ(r.n.outcome(), c.outcome);
        EXPECT_EQ(r.n.reason(), c.reason);
        EXPECT_EQ(r.shown, c.shown);
        EXPECT_GE(r.closes, 1);
    }
}

TEST(Negotiation, EndButtonLeavesTheSocketOpen) {
    Exchange r;
    r.take(r.n.Connected(T0 + 1));
    r.take(r.n.Arrived("CallMe", T0 + 2));
    // The end button gives Terminate and asks for no close, leaving the socket to the driver.
    r.take(r.n.Aborted(T0 + 3));
    ASSERT_TRUE(r.n.finished());
    EXPECT_EQ(r.n.outcome(), Outcome::Terminate);
    EXPECT_EQ(r.closes, 0);
}

TEST(Negotiation, NothingAfterTheEnd) {
    Exchange r;
    // Once a refused connection has ended the exchange, later inputs return empty actions: no
    // greeting goes out and no further close is asked for.
    r.take(r.n.Failed(SocketFault::Refused, T0));
    const int closes = r.closes;
    r.take(r.n.Connected(T0 + 1));
    r.take(r.n.Arrived("CallMe", T0 + 2));
    EXPECT_EQ(r.closes, closes);
    EXPECT_TRUE(r.sent.isEmpty());
}

} // namespace
