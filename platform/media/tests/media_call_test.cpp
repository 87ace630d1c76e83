// SPDX-License-Identifier: MIT
// Two calls of one engine talk to each other over loopback, each bound to its own address.
#include "platform/media/frame_stamp.h"
#include "platform/media/media_call.h"
#include "tests/support/wait.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

using namespace platform::media;

namespace {

// Each test gets a fresh engine whose capture is already running; the variable is set before
// CreateMediaEngine so test sources are used whether or not a camera and microphone exist.
class MediaCallTest : public ::testing::Test {
protected:
    void SetUp() override {
        qputenv("LUMIKIO_CONFERENCE_TEST_SOURCES", "1");
        m_engine = CreateMediaEngine();
        ASSERT_TRUE(m_engine->capture().start()) << m_engine->capture().error().toStdString();
    }
    std::unique_ptr<MediaEngine> m_engine;
};

TEST_F(MediaCallTest, PicturesTravelBothWays) {
    auto a = m_engine->createCall();
    auto b = m_engine->createCall();
    // The two calls bind different loopback addresses so that each can tell its peer's packets
    // from anyone else's by source address.
    ASSERT_TRUE(a->prepare(QHostAddress(QStringLiteral("127.0.0.1")))) << a->error().toStdString();
    ASSERT_TRUE(b->prepare(QHostAddress(QStringLiteral("127.0.0.2")))) << b->error().toStdString();
    const MediaPorts pa = a->localPorts();
    EXPECT_NE(pa.videoRtp, 0);
    EXPECT_NE(pa.videoRtp, pa.videoRtcp);
    int framesA = 0, framesB = 0;
    QSize sizeB;
    // The call is the connection's context object, so Qt removes the connection when the call is
    // destroyed.
    QObject::connect(a.get(), &MediaCall::remoteFrame, a.get(), [&](const QImage&) { ++framesA; });
    QObject::connect(b.get(), &MediaCall::remoteFrame, b.get(), [&](const QImage& f) {
        ++framesB;
        sizeB = f.size();
    });
    // a starts sending before b does, and each counter only rises once the other side has started,
    // so the wait below covers both directions.
    ASSERT_TRUE(a->start(QHostAddress(QStringLiteral("127.0.0.2")), b->localPorts()))
        << a->error().toStdString();
    ASSERT_TRUE(b->start(QHostAddress(QStringLiteral("127.0.0.1")), pa))
        << b->error().toStdString();
    EXPECT_TRUE(test_support::WaitUntil([&] { return framesA >= 10 && framesB >= 10; }))
        << framesA << " " << framesB;
    EXPECT_EQ(sizeB, QSize(640, 480));
}

TEST_F(MediaCallTest, APeerThatStopsSendingIsReportedSilent) {
    auto a = m_engine->createCall();
    auto b = m_engine->createCall();
    ASSERT_TRUE(a->prepare(QHostAddress(QStringLiteral("127.0.0.1"))));
    ASSERT_TRUE(b->prepare(QHostAddress(QStringLiteral("127.0.0.2"))));
    bool silent = false;
    int frames = 0;
    QObject::connect(a.get(), &MediaCall::remoteSilent, a.get(), [&] { silent = true; });
    QObject::connect(a.get(), &MediaCall::remoteFrame, a.get(), [&](const QImage&) { ++frames; });
    ASSERT_TRUE(a->start(QHostAddress(QStringLiteral("127.0.0.2")), b->localPorts()));
    ASSERT_TRUE(b->start(QHostAddress(QStringLiteral("127.0.0.1")), a->localPorts()));
    // A first picture proves a has heard from b, so the silence reported after b->stop() means the
    // peer went away, not that it never arrived.
    ASSERT_TRUE(test_support::WaitUntil([&] { return frames > 0; }));
    EXPECT_FALSE(silent);
    b->stop();
    EXPECT_TRUE(test_support::WaitUntil([&] { return silent; }));
}

TEST_F(MediaCallTest, PacketsFromStrangersAreIgnored) {
    // b talks to a, but a expects its peer at 127.0.0.3: b's packets count for nothing.
    auto a = m_engine->createCall();
    auto b = m_engine->createCall();
    ASSERT_TRUE(a->prepare(QHostAddress(QStringLiteral("127.0.0.1"))));
    ASSERT_TRUE(b->prepare(QHostAddress(QStringLiteral("127.0.0.2"))));
    int frames = 0;
    bool silent = false;
    QObject::connect(a.get(), &MediaCall::remoteFrame, a.get(), [&](const QImage&) { ++frames; });
    QObject::connect(a.get(), &MediaCall::remoteSilent, a.get(), [&] { silent = true; });
    ASSERT_TRUE(a->start(QHostAddress(QStringLiteral("127.0.0.3")), b->localPorts()));
    ASSERT_TRUE(b->start(QHostAddress(QStringLiteral("127.0.0.1")), a->localPorts()));
    EXPECT_TRUE(test_support::WaitUntil([&] { return silent; }));
    EXPECT_EQ(frames, 0);
}

TEST_F(MediaCallTest, AnAddressThatIsNotOursCannotBeBound) {
    auto a = m_engine->createCall();
    EXPECT_FALSE(a->prepare(QHostAddress(QStringLiteral("192.0.2.1"))));
    EXPECT_FALSE(a->error().isEmpty());
    EXPECT_FALSE(a->start(QHostAddress(QStringLiteral("127.0.0.2")), {1, 2, 3, 4}));
}

TEST(FrameStamp, ReadsBackWhatWasWritten) {
    QImage luma(640, 480, QImage::Format_Grayscale8);
    luma.fill(90);
    // A value above 2^37 checks that the stamp carries more than 32 bits; it is written into the
    // grey luma plane and read back after conversion to RGB32.
    const std::uint64_t ms = (std::uint64_t(1) << 37) + 123456789;
    WriteStamp(luma.bits(), int(luma.bytesPerLine()), 640, 480, ms);
    EXPECT_EQ(ReadStamp(luma.convertToFormat(QImage::Format_RGB32)), ms);
    QImage plain(640, 480, QImage::Format_RGB32);
    plain.fill(Qt::gray);
    // An image that carries no stamp gives no value.
    EXPECT_FALSE(ReadStamp(plain).has_value());
    EXPECT_EQ(StampAge(5, 15), 10u);
    // StampAge counts across the wrap of the kStampBits-bit counter: from 2^kStampBits − 5 to 5 is
    // 10.
    EXPECT_EQ(StampAge((std::uint64_t(1) << kStampBits) - 5, 5), 10u);
}

} // namespace
