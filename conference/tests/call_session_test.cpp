// SPDX-License-Identifier: MIT
// The call set-up between sessions over loopback (127.0.0.1, .2, .3 on one port), with a
// stand-in for the media; raw clients play broken peers.
#include "conference/call_session.h"
#include "tests/support/wait.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

using namespace conference;
using namespace Qt::StringLiterals;
using State = CallSession::State;
using Failure = CallSession::Failure;

namespace {

// Record shared by a Station and each FakeMedia it hands out. It is declared before the session in
// Station, so it outlives every FakeMedia the session destroys. Tests read it to see which address
// and ports the session gave the media.
struct MediaLog {
    int prepared = 0;
    int started = 0;
    int stopped = 0;
    QHostAddress boundTo;
    QHostAddress remote;
    platform::media::MediaPorts remotePorts;
    // Set by prepare and cleared by the destructor. A null value after a call shows that the
    // session has released its media object.
    platform::media::MediaCall* live = nullptr;
    bool videoSending = true;
};

class FakeMedia : public platform::media::MediaCall {
public:
    FakeMedia(MediaLog& log, quint16 base) : m_log(log), m_base(base) {}
    // Clears the pointer only when it still names this object, so destroying an older media object
    // cannot wipe out a newer one that has been prepared since.
    ~FakeMedia() override {
        if (m_log.live == this)
            m_log.live = nullptr;
    }
    bool prepare(const QHostAddress& local) override {
        ++m_log.prepared;
        m_log.boundTo = local;
        m_log.live = this;
        return true;
    }
    // Four consecutive ports from the base, for example base 40000 gives {40000, 40001, 40002,
    // 40003}. The peer should receive exactly these in the offer or answer.
    platform::media::MediaPorts localPorts() const override {
        return {m_base, quint16(m_base + 1), quint16(m_base + 2), quint16(m_base + 3)};
    }
    bool start(const QHostAddress& remote, const platform::media::MediaPorts& ports) override {
        ++m_log.started;
        m_log.remote = remote;
        m_log.remotePorts = ports;
        return true;
    }
    void setVideoSending(bool on) override { m_log.videoSending = on; }
    void stop() override { ++m_log.stopped; }
    QString error() const override { return {}; }
    // Lets a test fake media losing the far side directly, with no network involved.
    void goSilent() { emit remoteSilent(); }

private:
    MediaLog& m_log;
    quint16 m_base;
};

// Only offerMs is kept short, so the silent-client test does not wait long. The other three stay
// at 5 s, well above what a set-up over loopback takes.
CallSession::Limits shortLimits() {
    CallSession::Limits l;
    l.connectMs = 5000;
    l.answerMs = 5000;
    l.offerMs = 300;
    l.ringMs = 5000;
    return l;
}

struct Station {
    // The factory lambda captures this to reach media. This works because media is constructed
    // before session.
    Station(const QString& address, quint16 port, quint16 mediaBase)
        : session([this, mediaBase] { return std::make_unique<FakeMedia>(media, mediaBase); },
                  shortLimits()),
          address(address) {
        // Stored rather than asserted, because gtest's ASSERT cannot be used in a constructor. The
        // fixture and tests check it instead.
        listening = session.listen(QHostAddress(address), port);
        // Each list records its signals in arrival order. Tests take entries from them, so
        // repeated calls in a loop start from a clean list.
        QObject::connect(&session, &CallSession::callFailed, &session,
                         [this](Failure f, const QString&) { failures.append(f); });
        QObject::connect(&session, &CallSession::callEnded, &session,
                         [this](bool byPeer) { ended.append(byPeer); });
        QObject::connect(&session, &CallSession::incomingCall, &session,
                         [this](const QString& peer) { incoming.append(peer); });
    }
    MediaLog media;
    CallSession session;
    QString address;
    bool listening = false;
    QList<Failure> failures;
    QList<bool> ended;
    QStringList incoming;
};

class CallSessionTest : public ::testing::Test {
protected:
    // Station a listens on port 0 to obtain a free port, and b must bind that same number on
    // 127.0.0.2. placeCall is given only an address, so caller and callee must share a port
    // number.
    void SetUp() override {
        a = std::make_unique<Station>(u"127.0.0.1"_s, 0, 40000);
        ASSERT_TRUE(a->listening);
        port = a->session.port();
        b = std::make_unique<Station>(u"127.0.0.2"_s, port, 50000);
        ASSERT_TRUE(b->listening) << "port " << port << " is taken on 127.0.0.2";
    }
    // With auto-accept on, b never emits incomingCall, which the first test checks. This helper
    // runs again after failures and hang-ups to show the line is usable again.
    void connectAtoB() {
        b->session.setAutoAccept(true);
        a->session.placeCall(u"127.0.0.2"_s);
        ASSERT_TRUE(test_support::WaitUntil([this] {
            return a->session.state() == State::Connected && b->session.state() == State::Connected;
        }));
    }
    // A raw client on 127.0.0.3 that sends `bytes` to b and collects the reply.
    QByteArray rawExchange(const QByteArray& bytes) {
        QTcpSocket raw;
        raw.bind(QHostAddress(u"127.0.0.3"_s));
        raw.connectToHost(QHostAddress(u"127.0.0.2"_s), port);
        EXPECT_TRUE(test_support::WaitUntil(
            [&] { return raw.state() == QAbstractSocket::ConnectedState; }));
        raw.write(bytes);
        QByteArray reply;
        // Collecting inside the predicate keeps whatever arrives before b closes. The wait ends
        // only when b drops the connection, so every case also checks that b closes after
        // replying.
        EXPECT_TRUE(test_support::WaitUntil([&] {
            reply += raw.readAll();
            return raw.state() == QAbstractSocket::UnconnectedState;
        }));
        return reply + raw.readAll();
    }

    quint16 port = 0;
    std::unique_ptr<Station> a;
    std::unique_ptr<Station> b;
};

TEST_F(CallSessionTest, AnAutomaticallyAcceptedCallConnectsBothSidesMedia) {
    connectAtoB();
    EXPECT_EQ(a->media.boundTo, QHostAddress(u"127.0.0.1"_s));
    EXPECT_EQ(b->media.boundTo, QHostAddress(u"127.0.0.2"_s));
    EXPECT_EQ(a->media.remote, QHostAddress(u"127.0.0.2"_s));
    EXPECT_EQ(b->media.remote, QHostAddress(u"127.0.0.1"_s));
    // Each side's remote ports are the other station's media base and the three ports after it.
    EXPECT_EQ(a->media.remotePorts, (platform::media::MediaPorts{50000, 50001, 50002, 50003}));
    EXPECT_EQ(b->media.remotePorts, (platform::media::MediaPorts{40000, 40001, 40002, 40003}));
    EXPECT_EQ(a->session.peer(), u"127.0.0.2"_s);
    EXPECT_EQ(b->session.peer(), u"127.0.0.1"_s);
    EXPECT_TRUE(b->incoming.isEmpty());
}

TEST_F(CallSessionTest, HangingUpOnEitherSideEndsBoth) {
    // Both passes reuse the same stations. The side that hung up reports byPeer false and the
    // other side reports true.
    for (const bool callerHangsUp : {true, false}) {
        connectAtoB();
        Station& hanging = callerHangsUp ? *a : *b;
        Station& other = callerHangsUp ? *b : *a;
        hanging.session.hangUp();
        EXPECT_EQ(hanging.session.state(), State::Idle);
        ASSERT_TRUE(test_support::WaitUntil([&] { return other.session.state() == State::Idle; }));
        EXPECT_EQ(hanging.ended.takeLast(), false);
        EXPECT_EQ(other.ended.takeLast(), true);
        EXPECT_TRUE(a->failures.isEmpty());
        EXPECT_TRUE(b->failures.isEmpty());
        EXPECT_EQ(a->media.live, nullptr);
        EXPECT_EQ(b->media.live, nullptr);
    }
}

TEST_F(CallSessionTest, WithoutAutomaticAcceptTheUserDecides) {
    a->session.placeCall(u"127.0.0.2"_s);
    // Without auto-accept, the callee rings and the caller stays in Calling until the user
    // decides.
    ASSERT_TRUE(test_support::WaitUntil([this] { return !b->incoming.isEmpty(); }));
    EXPECT_EQ(b->incoming.first(), u"127.0.0.1"_s);
    EXPECT_EQ(a->session.state(), State::Calling);
    EXPECT_EQ(b->session.state(), State::Ringing);
    b->session.decline();
    ASSERT_TRUE(test_support::WaitUntil([this] { return !a->failures.isEmpty(); }));
    EXPECT_EQ(a->failures.first(), Failure::Declined);
    EXPECT_EQ(a->session.state(), State::Idle);
    EXPECT_EQ(b->session.state(), State::Idle);

    a->session.placeCall(u"127.0.0.2"_s);
    // incoming keeps accumulating, so the second call is the second entry.
    ASSERT_TRUE(test_support::WaitUntil([this] { return b->incoming.size() == 2; }));
    b->session.accept();
    EXPECT_TRUE(test_support::WaitUntil([this] { return a->session.state() == State::Connected; }));
    EXPECT_EQ(b->session.state(), State::Connected);
}

TEST_F(CallSessionTest, ACallerWhoGivesUpStopsTheRinging) {
    // incomingCancelled is counted rather than recorded by Station, which does not listen for it.
    QSignalSpy cancelled(&b->session, &CallSession::incomingCancelled);
    a->session.placeCall(u"127.0.0.2"_s);
    ASSERT_TRUE(test_support::WaitUntil([this] { return !b->incoming.isEmpty(); }));
    a->session.hangUp();
    EXPECT_TRUE(test_support::WaitUntil([&] { return cancelled.size() == 1; }));
    EXPECT_EQ(b->session.state(), State::Idle);
}

TEST_F(CallSessionTest, ASecondCallerHearsBusy) {
    connectAtoB();
    // The third station shares the port on 127.0.0.3. Its call must fail as Busy without
    // disturbing the call between a and b.
    Station c(u"127.0.0.3"_s, port, 60000);
    ASSERT_TRUE(c.listening);
    c.session.placeCall(u"127.0.0.2"_s);
    ASSERT_TRUE(test_support::WaitUntil([&] { return !c.failures.isEmpty(); }));
    EXPECT_EQ(c.failures.first(), Failure::Busy);
    EXPECT_EQ(c.session.state(), State::Idle);
    EXPECT_EQ(b->session.state(), State::Connected);
    EXPECT_EQ(a->session.state(), State::Connected);
}

TEST_F(CallSessionTest, AClosedPortOrABadAddressFailsAtOnce) {
    b.reset(); // nobody listens on 127.0.0.2 now
    a->session.placeCall(u"127.0.0.2"_s);
    ASSERT_TRUE(test_support::WaitUntil([this] { return !a->failures.isEmpty(); }));
    EXPECT_EQ(a->failures.takeFirst(), Failure::Unreachable);
    EXPECT_EQ(a->session.state(), State::Idle);
    // An empty string, three parts, an octet above 255, letters and five parts. The size check
    // straight after placeCall, with no wait, requires the failure to be emitted before placeCall
    // returns.
    for (const QString& bad : {u""_s, u"127.0.0"_s, u"1.2.3.256"_s, u"a.b.c.d"_s, u"1.2.3.4.5"_s}) {
        a->session.placeCall(bad);
        ASSERT_EQ(a->failures.size(), 1) << bad.toStdString();
        EXPECT_EQ(a->failures.takeFirst(), Failure::BadAddress);
    }
}

TEST_F(CallSessionTest, BrokenSetUpMessagesAreRefusedAndForgotten) {
    struct Case {
        QByteArray bytes;
        QByteArray reply;
    };
    // Cases: a line that is not the protocol, 100000 bytes with no newline, another version, a
    // codec b lacks, and a BYE outside a call, which gets no reply but is still closed.
    const Case cases[] = {
        {"hello there\n", "CONF/1 REFUSE message\n"},
        {QByteArray(100000, 'x'), "CONF/1 REFUSE message\n"},
        {"CONF/9 OFFER video=AV1/90000/1/2\n", "CONF/1 REFUSE version\n"},
        {"CONF/1 OFFER video=H264/90000/1/2 audio=OPUS/48000/3/4\n", "CONF/1 REFUSE codec\n"},
        {"CONF/1 BYE\n", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rawExchange(c.bytes), c.reply) << c.bytes.left(60).constData();
        // After each broken peer, b must be back in Idle so that the final real call can get
        // through.
        EXPECT_TRUE(test_support::WaitUntil([this] { return b->session.state() == State::Idle; }));
    }
    // Still answering real calls afterwards.
    connectAtoB();
}

TEST_F(CallSessionTest, ASilentClientIsDroppedAndTheLineFreed) {
    QTcpSocket raw;
    raw.bind(QHostAddress(u"127.0.0.3"_s));
    raw.connectToHost(QHostAddress(u"127.0.0.2"_s), port);
    // A connection that sends nothing still puts b in Ringing. The wait below shows that b drops
    // it.
    ASSERT_TRUE(test_support::WaitUntil([this] { return b->session.state() == State::Ringing; }));
    EXPECT_TRUE(
        test_support::WaitUntil([&] { return raw.state() == QAbstractSocket::UnconnectedState; }));
    EXPECT_EQ(b->session.state(), State::Idle);
    connectAtoB();
}

TEST_F(CallSessionTest, APeerVanishingMidCallEndsItAsLost) {
    // A peer that answers and then drops the connection without a word.
    QTcpServer fakePeer;
    // The fake server takes b's address and port. It answers the first data with a valid ANSWER
    // and closes at once.
    b.reset();
    ASSERT_TRUE(fakePeer.listen(QHostAddress(u"127.0.0.2"_s), port));
    QObject::connect(&fakePeer, &QTcpServer::newConnection, &fakePeer, [&fakePeer] {
        QTcpSocket* s = fakePeer.nextPendingConnection();
        QObject::connect(s, &QTcpSocket::readyRead, s, [s] {
            s->readAll();
            s->write("CONF/1 ANSWER video=VP8/90000/7000/7001 audio=OPUS/48000/7002/7003\n");
            s->flush();
            s->close();
        });
    });
    a->session.placeCall(u"127.0.0.2"_s);
    ASSERT_TRUE(test_support::WaitUntil([this] { return !a->failures.isEmpty(); }));
    EXPECT_EQ(a->failures.first(), Failure::Lost);
    EXPECT_EQ(a->session.state(), State::Idle);
    // Media was started from the answer before the connection was lost, and it was then released.
    EXPECT_EQ(a->media.started, 1);
    EXPECT_EQ(a->media.live, nullptr);
}

TEST_F(CallSessionTest, MediaFallingSilentEndsTheCallOnBothSides) {
    connectAtoB();
    // The media loss is handled synchronously: state and failure are checked with no wait.
    static_cast<FakeMedia*>(a->media.live)->goSilent();
    EXPECT_EQ(a->session.state(), State::Idle);
    ASSERT_EQ(a->failures.size(), 1);
    EXPECT_EQ(a->failures.first(), Failure::Lost);
    // The peer was told (BYE): a normal end there.
    ASSERT_TRUE(test_support::WaitUntil([this] { return b->session.state() == State::Idle; }));
    EXPECT_EQ(b->ended, QList<bool>{true});
}

TEST_F(CallSessionTest, AnAnswerWithForeignCodecsIsRefused) {
    QTcpServer fakePeer;
    b.reset();
    ASSERT_TRUE(fakePeer.listen(QHostAddress(u"127.0.0.2"_s), port));
    QByteArray heard;
    QObject::connect(&fakePeer, &QTcpServer::newConnection, &fakePeer, [&] {
        QTcpSocket* s = fakePeer.nextPendingConnection();
        QObject::connect(s, &QTcpSocket::readyRead, s, [s, &heard] {
            heard += s->readAll();
            // The ANSWER is written only after the first line, the offer. It is not sent again
            // when a's REFUSE arrives.
            if (heard.count('\n') == 1)
                s->write("CONF/1 ANSWER video=H264/90000/7000/7001 audio=OPUS/48000/7002/7003\n");
        });
    });
    a->session.placeCall(u"127.0.0.2"_s);
    ASSERT_TRUE(test_support::WaitUntil([this] { return !a->failures.isEmpty(); }));
    EXPECT_EQ(a->failures.first(), Failure::Incompatible);
    EXPECT_TRUE(test_support::WaitUntil([&] { return heard.endsWith("CONF/1 REFUSE codec\n"); }))
        << heard.constData();
    // The offer carries a's own media ports, 40000 to 40003, taken from the FakeMedia base.
    EXPECT_TRUE(heard.startsWith(
        "CONF/1 OFFER video=VP8/90000/40000/40001 audio=OPUS/48000/40002/40003\n"));
}

} // namespace
