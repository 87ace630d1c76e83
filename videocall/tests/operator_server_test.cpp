// SPDX-License-Identifier: MIT
// The operator station's side of the call words against scripted kiosks on loopback.
#include "videocall/operator/operator_server.h"
#include "videocall/protocol/call_protocol.h"

#include "videocall/tests/loopback_peers.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;
using namespace loopback;

namespace {

// An OperatorServer on the station address with port 0, so the system picks the port. listening
// keeps Listen's result for the tests to assert.
struct Station {
    explicit Station(AnswerPolicy policy, int delayMs = 0)
        : server({loopback::Station, 0, std::move(policy), delayMs}) {
        listening = server.Listen();
    }
    // Connects a client from the given address, the kiosk address by default, to the port the
    // server got. It returns null if the connection is not made, and tests assert on that before
    // use.
    std::unique_ptr<Client> kiosk(const QHostAddress& from = loopback::Kiosk) {
        auto c = std::make_unique<Client>(from, loopback::Station, server.Port());
        if (!c->connected())
            return nullptr;
        return c;
    }
    OperatorServer server;
    bool listening = false;
};

TEST(OperatorStation, AnswersByPolicyByteForByte) {
    struct Case {
        const char* policy;
        QByteArray reply;
    };
    // Every policy text here must parse, because the parsed result is dereferenced below. An empty
    // busy text gives plain "Busy", and the other busy reply is written as raw bytes after "Busy".
    const Case cases[] = {
        {"accept", "CallMe"},
        {"talking", "Talking"},
        {"busy:只今、席を外しております", "Busy\x91\xfc\x8d\xa1\x81\x41\x90\xc8\x82\xf0\x8a\x4f"
                                          "\x82\xb5\x82\xc4\x82\xa8\x82\xe8\x82\xdc\x82\xb7"},
        {"busy:", "Busy"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.policy);
        Station s(*ParseAnswerPolicy(QString::fromUtf8(c.policy)));
        ASSERT_TRUE(s.listening);
        auto kiosk = s.kiosk();
        ASSERT_TRUE(kiosk);
        kiosk->send("Now127.0.0.1");
        ASSERT_TRUE(WaitUntil([&] { return kiosk->received.size() >= c.reply.size(); }));
        EXPECT_EQ(kiosk->received, c.reply);
        // The server logs one entry per call, and the entry's answer is the decoded reply.
        ASSERT_EQ(s.server.Today().size(), 1);
        EXPECT_EQ(s.server.Today().first().answer, callproto::Decode(c.reply));
    }
}

TEST(OperatorStation, PolicyParsing) {
    // Only the first colon splits, so the text keeps any later colons. Names match
    // case-sensitively, and "busy" without a colon or an empty string is refused.
    EXPECT_EQ(ParseAnswerPolicy(u"busy:a:b"_s), (AnswerPolicy{AnswerPolicy::Busy, u"a:b"_s}));
    EXPECT_EQ(ParseAnswerPolicy(u"silent"_s), (AnswerPolicy{AnswerPolicy::Silent, {}}));
    EXPECT_FALSE(ParseAnswerPolicy(u"Accept"_s));
    EXPECT_FALSE(ParseAnswerPolicy(u"busy"_s));
    EXPECT_FALSE(ParseAnswerPolicy(QString()));
}

TEST(OperatorStation, CallNowPreparesTheConferenceThenResvOk) {
    Station s(AnswerPolicy{AnswerPolicy::Accept, {}}, 50);
    QStringList prepared;
    s.server.prepareConference = [&](const QString& address) { prepared << address; };
    QSignalSpy ready(&s.server, &OperatorServer::ready);
    auto kiosk = s.kiosk();
    ASSERT_TRUE(kiosk);
    kiosk->send("Now127.0.0.1");
    ASSERT_TRUE(WaitUntil([&] { return kiosk->received == "CallMe"; }));
    kiosk->send("CallNow");
    // received accumulates, so "CallMeResvOk" means ResvOk came right after CallMe with nothing in
    // between.
    ASSERT_TRUE(WaitUntil([&] { return kiosk->received == "CallMeResvOk"; }));
    // prepareConference got the kiosk's address exactly once, and ready was emitted once.
    EXPECT_EQ(prepared, QStringList{u"127.0.0.1"_s});
    EXPECT_EQ(ready.size(), 1);
}

TEST(OperatorStation, CallNowWithoutAcceptGetsNothing) {
    Station s(AnswerPolicy{AnswerPolicy::Busy, u"x"_s});
    auto refused = s.kiosk();
    ASSERT_TRUE(refused);
    refused->send("Now127.0.0.1");
    ASSERT_TRUE(WaitUntil([&] { return refused->received == "Busyx"; }));
    // CallNow after a Busy answer gets no reply.
    refused->send("CallNow");
    // A second kiosk's full exchange shows the station has handled the first one's word.
    s.server.setPolicy({AnswerPolicy::Accept, {}});
    auto other = s.kiosk(QHostAddress(u"127.0.0.3"_s));
    ASSERT_TRUE(other);
    other->send("Now127.0.0.3");
    ASSERT_TRUE(WaitUntil([&] { return other->received == "CallMe"; }));
    other->send("CallNow");
    ASSERT_TRUE(WaitUntil([&] { return other->received == "CallMeResvOk"; }));
    // The first kiosk still holds only its Busy reply.
    EXPECT_EQ(refused->received, QByteArray("Busyx"));
}

TEST(OperatorStation, SecondKioskWhileOneIsServedHearsTalking) {
    Station s(AnswerPolicy{AnswerPolicy::Accept, {}});
    auto first = s.kiosk();
    ASSERT_TRUE(first);
    first->send("Now127.0.0.1");
    ASSERT_TRUE(WaitUntil([&] { return first->received == "CallMe"; }));
    auto second = s.kiosk(QHostAddress(u"127.0.0.3"_s));
    ASSERT_TRUE(second);
    second->send("Now127.0.0.3");
    // While the first kiosk is being served, a second one hears Talking instead of CallMe.
    ASSERT_TRUE(WaitUntil([&] { return second->received == "Talking"; }));
    // Once the first kiosk has gone, and no conference runs, the next one is taken again.
    bool conference = false;
    s.server.inConference = [&] { return conference; };
    first.reset();
    // The second kiosk stays connected, so the count drops to 1 once the server has dropped the
    // first.
    ASSERT_TRUE(WaitUntil([&] { return s.server.ClientCount() == 1; }));
    auto third = s.kiosk();
    third->send("Now127.0.0.1");
    ASSERT_TRUE(WaitUntil([&] { return third->received == "CallMe"; }));
    // A conference in progress counts as a call too.
    third.reset();
    // No other kiosk is being served now, so only the inConference hook makes the station answer
    // Talking.
    conference = true;
    auto fourth = s.kiosk();
    fourth->send("Now127.0.0.1");
    ASSERT_TRUE(WaitUntil([&] { return fourth->received == "Talking"; }));
}

TEST(OperatorStation, SilentPolicyAndSilentOrGarbledKiosksBlockNobody) {
    // With the Silent policy, a kiosk's Now reaches the calling signal but gets no reply.
    Station s(AnswerPolicy{AnswerPolicy::Silent, {}});
    QSignalSpy calling(&s.server, &OperatorServer::calling);
    auto unanswered = s.kiosk();
    ASSERT_TRUE(unanswered);
    unanswered->send("Now127.0.0.1");
    ASSERT_TRUE(WaitUntil([&] { return calling.size() == 1; }));
    auto silent = s.kiosk();
    auto garbled = s.kiosk();
    ASSERT_TRUE(silent && garbled);
    // Junk bytes followed by a megabyte of 'N' (1 << 20) must not stall the server for other
    // kiosks.
    garbled->send("\xff\xfe\x80\x81garbage");
    garbled->send(QByteArray(1 << 20, 'N'));
    s.server.setPolicy({AnswerPolicy::Accept, {}});
    auto good = s.kiosk(QHostAddress(u"127.0.0.3"_s));
    ASSERT_TRUE(good);
    good->send("Now127.0.0.3");
    ASSERT_TRUE(WaitUntil([&] { return good->received == "CallMe"; }));
    EXPECT_TRUE(unanswered->received.isEmpty());
    EXPECT_TRUE(garbled->received.isEmpty());
    // calling fired only for the unanswered kiosk and the good one; the silent and garbled clients
    // never count as calls.
    EXPECT_EQ(calling.size(), 2);
}

TEST(OperatorStation, OperatorChoosesInTheWindow) {
    // With the Ask policy, nothing is sent until Answer names the kiosk's address and a policy.
    // Here that is Busy with a text, which then goes out encoded.
    Station s(AnswerPolicy{AnswerPolicy::Ask, {}});
    QSignalSpy calling(&s.server, &OperatorServer::calling);
    auto kiosk = s.kiosk();
    ASSERT_TRUE(kiosk);
    kiosk->send("Now127.0.0.1");
    ASSERT_TRUE(WaitUntil([&] { return calling.size() == 1; }));
    EXPECT_TRUE(kiosk->received.isEmpty());
    s.server.Answer(u"127.0.0.1"_s, {AnswerPolicy::Busy, u"後ほど"_s});
    ASSERT_TRUE(WaitUntil([&] { return !kiosk->received.isEmpty(); }));
    EXPECT_EQ(kiosk->received, callproto::Encode(u"Busy後ほど"_s));
}

} // namespace
