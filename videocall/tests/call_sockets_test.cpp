// SPDX-License-Identifier: MIT
// The kiosk's call sockets against stations on loopback: the outgoing negotiation with each
// kind of answer, and the listening socket with whatever a station sends.
#include "videocall/net/call_control.h"
#include "videocall/operator/kiosk_caller.h"
#include "videocall/operator/operator_server.h"
#include "videocall/protocol/call_messages.h"

#include "videocall/tests/loopback_peers.h"

#include <QRandomGenerator>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace loopback;
using callproto::Outcome;

namespace {

// Wraps a CallControl bound to the kiosk loopback address and collects what NegotiateCall reports
// through its hooks.
struct Kiosk {
    explicit Kiosk(quint16 port) : control({loopback::Kiosk, port}) {}
    Outcome negotiate(QString& reason) {
        CallControl::NegotiationHooks hooks;
        // Each shown message code is appended in order; only the last reason text is kept.
        hooks.showMessage = [this](int code, const QString& r) {
            shown << code;
            shownReason = r;
        };
        // The negotiation asks this hook whether to abort; a station script can set `abort` to act
        // as the end button.
        hooks.callAbort = [this] { return abort; };
        return control.NegotiateCall(Station.toString(), control.LocalAddress(), hooks, reason);
    }
    CallControl control;
    QList<int> shown;
    QString shownReason;
    bool abort = false;
};

TEST(CallSockets, LocalAddressIsTheBoundOne) {
    // Port 1 is never listened on; only the address matters here.
    CallControl c({loopback::Kiosk, 1});
    EXPECT_EQ(c.LocalAddress(), u"127.0.0.1"_s);
    // Bound to any address, LocalAddress still reports a concrete IPv4 address rather than
    // nothing.
    CallControl any({QHostAddress::Any, 1});
    EXPECT_FALSE(any.LocalAddress().isEmpty());
    EXPECT_EQ(QHostAddress(any.LocalAddress()).protocol(), QAbstractSocket::IPv4Protocol);
}

// The real operator station answering by each policy.
TEST(CallSockets, NegotiationWithTheOperatorStation) {
    struct Case {
        const char* policy;
        Outcome outcome;
        QString reason;
        QList<int> shown;
    };
    // accept yields CallMe with no message; talking shows PeerTalking; a busy policy's text after
    // the colon comes back as the reason and shows ReasonText.
    const Case cases[] = {
        {"accept", Outcome::CallMe, {}, {}},
        {"talking", Outcome::Talking, {}, {callproto::PeerTalking}},
        {"busy:只今休憩中です", Outcome::Busy, u"只今休憩中です"_s, {callproto::ReasonText}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.policy);
        const quint16 port = FreeCallPort();
        // Each case gets a fresh port and a fresh station, so no state carries over between
        // policies; the parsed policy is dereferenced, so each policy string must parse.
        OperatorServer station({Station, port, *ParseAnswerPolicy(QString::fromUtf8(c.policy)), 0});
        ASSERT_TRUE(station.Listen());
        QStringList prepared;
        // Records every address the station is asked to set up a conference for.
        station.prepareConference = [&](const QString& address) { prepared << address; };
        Kiosk kiosk(port);
        QString reason;
        EXPECT_EQ(kiosk.negotiate(reason), c.outcome);
        EXPECT_EQ(reason, c.reason);
        EXPECT_EQ(kiosk.shown, c.shown);
        // After each of these outcomes the sending socket is closed, unlike Terminate below.
        EXPECT_FALSE(kiosk.control.SendOpen());
        // Only an accepted call makes the station prepare a conference, for the kiosk's address.
        if (c.outcome == Outcome::CallMe) {
            EXPECT_EQ(prepared, QStringList{u"127.0.0.1"_s});
        }
        // The station keeps one entry per negotiation, refused or not, under the kiosk's address.
        ASSERT_EQ(station.Today().size(), 1);
        EXPECT_EQ(station.Today().first().address, u"127.0.0.1"_s);
    }
}

// Nothing listens on the fresh port, so the connect fails: OffLine, and NoAnswer is shown once.
TEST(CallSockets, NobodyListeningIsOffLineAndShowsNoAnswer) {
    Kiosk kiosk(FreeCallPort());
    QString reason;
    EXPECT_EQ(kiosk.negotiate(reason), Outcome::OffLine);
    EXPECT_EQ(reason, u"相手側未接続"_s);
    EXPECT_EQ(kiosk.shown, QList<int>{callproto::NoAnswer});
}

// The connect and greeting succeed before the station closes, so the reason differs from the
// no-listener case although the outcome is the same OffLine.
TEST(CallSockets, StationThatVanishesAfterTheGreeting) {
    const quint16 port = FreeCallPort();
    ScriptedStation station(port, [](QTcpSocket& s, const QByteArray&) { s.close(); });
    Kiosk kiosk(port);
    QString reason;
    EXPECT_EQ(kiosk.negotiate(reason), Outcome::OffLine);
    EXPECT_EQ(reason, u"相手側無応答"_s);
    EXPECT_EQ(station.received.value(0), QByteArray("Now127.0.0.1"));
}

// Random bytes, invalid CP932 and a megabyte from a station that then hangs up.
TEST(CallSockets, GarbageThenHangUp) {
    const quint16 port = FreeCallPort();
    QByteArray noise(1 << 20, '\0');
    for (char& b : noise)
        b = char(QRandomGenerator::global()->bounded(256));
    // The script reacts only to the greeting, replying with bytes that are neither a valid reply
    // nor valid CP932.
    ScriptedStation station(port, [&](QTcpSocket& s, const QByteArray& arrival) {
        if (arrival.startsWith("Now")) {
            s.write("\x82\xa0\xff\xfe invalid CP932");
            s.write(noise);
            // Unlike close(), disconnectFromHost waits for pending writes, so the full megabyte is
            // sent first.
            s.disconnectFromHost(); // after the bytes are out
        }
    });
    Kiosk kiosk(port);
    QString reason;
    EXPECT_EQ(kiosk.negotiate(reason), Outcome::OffLine);
    EXPECT_EQ(reason, u"相手側無応答"_s);
    // Unreadable replies show no message at all, whereas a refused connect shows NoAnswer.
    EXPECT_TRUE(kiosk.shown.isEmpty());
}

TEST(CallSockets, EndButtonDuringTheWaitForReady) {
    const quint16 port = FreeCallPort();
    // Set after construction; the script runs only once a message arrives, so the pointer is never
    // read while null.
    Kiosk* k = nullptr;
    ScriptedStation station(port, [&](QTcpSocket& s, const QByteArray& arrival) {
        if (arrival.startsWith("Now"))
            s.write("CallMe");
        if (arrival == "CallNow")
            k->abort = true; // the visitor presses the end button instead of waiting
    });
    Kiosk kiosk(port);
    k = &kiosk;
    QString reason;
    // The station answers CallMe, the kiosk sends CallNow, and the abort set then makes the wait
    // for ready end with Terminate.
    EXPECT_EQ(kiosk.negotiate(reason), Outcome::Terminate);
    EXPECT_TRUE(kiosk.control.SendOpen()); // left open; the end button closes it
    kiosk.control.CloseSend();
    EXPECT_FALSE(kiosk.control.SendOpen());
}

// Real time: the limit is the behaviour under test.
TEST(CallSocketsRealTime, SilentStationIsOffLineWithinTheFirstLimit) {
    const quint16 port = FreeCallPort();
    // An empty script never replies, so the run lasts as long as the kiosk's first wait limit.
    ScriptedStation station(port, {});
    Kiosk kiosk(port);
    QString reason;
    EXPECT_EQ(kiosk.negotiate(reason), Outcome::OffLine);
    EXPECT_EQ(reason, u"相手側無応答"_s);
    // Only the greeting: no "CallNow" without a "CallMe".
    EXPECT_EQ(station.received, QList<QByteArray>{"Now127.0.0.1"});
}

TEST(CallSockets, ResvAnswersNowWithTalkingAndReportsCallNow) {
    const quint16 port = FreeCallPort();
    CallControl control({loopback::Kiosk, port});
    // ArmResv starts listening; stations then connect to the kiosk's own port.
    ASSERT_TRUE(control.ArmResv());
    QSignalSpy ids(&control, &CallControl::callerIdentified);
    QSignalSpy callNow(&control, &CallControl::callNowReceived);
    Client station(Station, loopback::Kiosk, port);
    ASSERT_TRUE(station.connected());
    // Raw UTF-8 bytes, not CP932, still count as a greeting, as the comment below describes.
    station.send("Now受付");
    // Bytes that are not CP932 still make a "Now" (its identity garbled) and get "Talking".
    ASSERT_TRUE(WaitUntil([&] { return station.received == "Talking"; }));
    // Cleared so the later endsWith("ResvOk") check sees only replies after this point.
    station.received.clear();
    station.send(callproto::Encode(u"Now受付"_s));
    // Two identities: the first garbled, the second, properly encoded, decodes to the sent name.
    ASSERT_TRUE(WaitUntil([&] { return ids.size() == 2; }));
    EXPECT_EQ(ids.value(1).value(0).toString(), u"受付"_s);
    station.send("CallNow");
    ASSERT_TRUE(WaitUntil([&] { return callNow.size() == 1; }));
    control.SendOnResv(callproto::ResvOk());
    ASSERT_TRUE(WaitUntil([&] { return station.received.endsWith("ResvOk"); }));
}

TEST(CallSockets, ResvTakesOneStationAtATimeAndSurvivesBadInput) {
    const quint16 port = FreeCallPort();
    CallControl control({loopback::Kiosk, port});
    ASSERT_TRUE(control.ArmResv());
    QSignalSpy ids(&control, &CallControl::callerIdentified);
    auto first = std::make_unique<Client>(Station, loopback::Kiosk, port);
    ASSERT_TRUE(first->connected());
    // Waits until the first station holds the socket, so the second attempt is refused by the rule
    // under check rather than by timing.
    ASSERT_TRUE(WaitUntil([&] { return control.ResvConnected(); }));
    // A second station is refused while the first holds the socket.
    Client second(Station, loopback::Kiosk, port);
    EXPECT_FALSE(second.connected());
    first->send("Now");
    ASSERT_TRUE(WaitUntil([&] { return first->received == "Talking"; }));
    // Random bytes, invalid CP932 and a megabyte, then the station vanishes.
    first->send("\xff\xfe\xfd\x81");
    first->send(QByteArray(1 << 20, 'N'));
    // The first vanishes: the socket listens again for the next station.
    first.reset();
    ASSERT_TRUE(WaitUntil([&] { return control.ResvListening(); }));
    Client third(Station, loopback::Kiosk, port);
    ASSERT_TRUE(third.connected());
    // An identity that looks like an address is still just an identity and gets Talking.
    third.send("Now10.0.0.9");
    ASSERT_TRUE(WaitUntil([&] { return third.received == "Talking"; }));
}

TEST(CallSockets, StationCallsTheKioskTheOtherWay) {
    const quint16 port = FreeCallPort();
    CallControl control({loopback::Kiosk, port});
    ASSERT_TRUE(control.ArmResv());
    QSignalSpy callNow(&control, &CallControl::callNowReceived);
    // KioskCaller plays the station's side of this direction: it greets the kiosk's resv socket
    // with its name.
    KioskCaller caller(Station, loopback::Kiosk.toString(), port, u"受付"_s);
    QSignalSpy replies(&caller, &KioskCaller::replied);
    QSignalSpy ready(&caller, &KioskCaller::kioskReady);
    caller.Start();
    ASSERT_TRUE(WaitUntil([&] { return callNow.size() == 1; }));
    EXPECT_EQ(replies.value(0).value(0).toString(), u"Talking"_s);
    control.SendOnResv(callproto::ResvOk());
    // kioskReady follows the kiosk's ResvOk, completing the exchange seen from the station.
    ASSERT_TRUE(WaitUntil([&] { return ready.size() == 1; }));
}

} // namespace
