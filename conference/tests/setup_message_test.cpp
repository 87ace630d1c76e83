// SPDX-License-Identifier: MIT
#include "conference/protocol/setup_message.h"

#include <gtest/gtest.h>

using namespace conference;

namespace {

// Fields are codec name, clock rate, RTP port and RTCP port, in the order they appear in a line.
MediaItem vp8(quint16 rtp, quint16 rtcp) {
    return {QStringLiteral("VP8"), 90000, rtp, rtcp};
}
MediaItem opus(quint16 rtp, quint16 rtcp) {
    return {QStringLiteral("OPUS"), 48000, rtp, rtcp};
}

struct GoodCase {
    const char* line;
    SetupMessage expected;
};

class GoodLines : public ::testing::TestWithParam<GoodCase> {};

// consumed stops just past the first newline, so a second message in the same buffer is left for
// the next call.
TEST_P(GoodLines, ParseToTheirMessage) {
    const GoodCase& c = GetParam();
    const QByteArray bytes(c.line);
    const ParseResult r = ParseSetupMessage(bytes);
    ASSERT_EQ(r.status, ParseStatus::Ok) << c.line << ": " << r.error.toStdString();
    EXPECT_EQ(r.consumed, bytes.indexOf('\n') + 1);
    EXPECT_EQ(r.message, c.expected) << c.line;
}

// The second case shows items in any order, CR LF endings and an unknown fec item being accepted.
// The BYE case shows that only the first message is parsed.
INSTANTIATE_TEST_SUITE_P(
    Table, GoodLines,
    ::testing::Values(
        GoodCase{"CONF/1 OFFER video=VP8/90000/5004/5005 audio=OPUS/48000/5006/5007\n",
                 {SetupKind::Offer, 1, vp8(5004, 5005), opus(5006, 5007), {}}},
        // Either order, CR LF, items of a later revision ignored.
        GoodCase{"CONF/1 ANSWER audio=OPUS/48000/1/2 fec=on video=VP8/90000/65535/3\r\n",
                 {SetupKind::Answer, 1, vp8(65535, 3), opus(1, 2), {}}},
        GoodCase{"CONF/1 BUSY\n", SetupMessage::Of(SetupKind::Busy)},
        GoodCase{"CONF/1 DECLINE\n", SetupMessage::Of(SetupKind::Decline)},
        GoodCase{"CONF/1 BYE\nCONF/1 BUSY\n", SetupMessage::Of(SetupKind::Bye)},
        GoodCase{"CONF/1 REFUSE codec\n",
                 SetupMessage::Of(SetupKind::Refuse, QStringLiteral("codec"))},
        // Another version: only the version is read, whatever follows.
        GoodCase{"CONF/2 HELLO whatever=1\n", SetupMessage::Of(SetupKind::OtherVersion, {}, 2)},
        // Codecs this program lacks still parse; refusing them is the session's decision.
        GoodCase{"CONF/1 OFFER video=H264/90000/10/11 audio=PCMU/8000/12/13\n",
                 {SetupKind::Offer,
                  1,
                  {QStringLiteral("H264"), 90000, 10, 11},
                  {QStringLiteral("PCMU"), 8000, 12, 13},
                  {}}}));

// Even a bad line reports consumed up to its newline, so the reader can skip it and go on with the
// next line.
class BadLines : public ::testing::TestWithParam<const char*> {};

TEST_P(BadLines, AreRefusedAndSkipped) {
    const QByteArray bytes(GetParam());
    const ParseResult r = ParseSetupMessage(bytes);
    EXPECT_EQ(r.status, ParseStatus::Bad) << GetParam();
    EXPECT_FALSE(r.error.isEmpty());
    EXPECT_EQ(r.consumed, bytes.indexOf('\n') + 1);
}

// The cases cover an empty line, wrong case, a missing or padded version, doubled or trailing
// spaces, a version-1 HELLO, extra or missing REFUSE words, a missing or repeated stream, a zero
// or out-of-range port, equal RTP and RTCP ports, a zero rate, an extra field, an empty key or
// value, a tab and control bytes.
INSTANTIATE_TEST_SUITE_P(
    Table, BadLines,
    ::testing::Values("\n", "CONF/1\n", "conf/1 BYE\n", "CONF/ BYE\n", "CONF/01 BYE\n",
                      "CONF/1000 BYE\n", "CONF/1  BYE\n", "CONF/1 BYE \n", "CONF/1 bye\n",
                      "CONF/1 HELLO\n", "CONF/1 BYE now\n", "CONF/1 REFUSE\n",
                      "CONF/1 REFUSE two words\n", "CONF/1 REFUSE caf\xc3\xa9\n",
                      "CONF/1 OFFER video=VP8/90000/5004/5005\n",
                      "CONF/1 OFFER audio=OPUS/48000/5006/5007\n",
                      "CONF/1 OFFER video=VP8/90000/1/2 video=VP8/90000/1/2 audio=OPUS/48000/3/4\n",
                      "CONF/1 OFFER video=VP8/90000/0/2 audio=OPUS/48000/3/4\n",
                      "CONF/1 OFFER video=VP8/90000/1/65536 audio=OPUS/48000/3/4\n",
                      "CONF/1 OFFER video=VP8/90000/7/7 audio=OPUS/48000/3/4\n",
                      "CONF/1 OFFER video=vp8/90000/1/2 audio=OPUS/48000/3/4\n",
                      "CONF/1 OFFER video=VP8/0/1/2 audio=OPUS/48000/3/4\n",
                      "CONF/1 OFFER video=VP8/90000/1/2/9 audio=OPUS/48000/3/4\n",
                      "CONF/1 OFFER video=VP8/90000/-1/2 audio=OPUS/48000/3/4\n",
                      "CONF/1 OFFER video= audio=OPUS/48000/3/4\n",
                      "CONF/1 OFFER =x video=VP8/90000/1/2 audio=OPUS/48000/3/4\n",
                      "CONF/1 BYE\t\n", "CONF/1 B\x01E\n"));

// Without a newline the result stays Incomplete up to one byte short of kMaxSetupLine.
TEST(SetupMessage, WaitsForTheEndOfALine) {
    EXPECT_EQ(ParseSetupMessage(QByteArray()).status, ParseStatus::Incomplete);
    EXPECT_EQ(ParseSetupMessage(QByteArray("CONF/1 OFF")).status, ParseStatus::Incomplete);
    EXPECT_EQ(ParseSetupMessage(QByteArray(kMaxSetupLine - 1, 'x')).status,
              ParseStatus::Incomplete);
}

// At kMaxSetupLine bytes with no newline the parser gives up and consumes exactly that many bytes.
// A newline arriving after the limit does not rescue the line.
TEST(SetupMessage, AnOversizedLineIsBadWithoutWaitingForItsEnd) {
    const ParseResult r = ParseSetupMessage(QByteArray(kMaxSetupLine, 'x'));
    EXPECT_EQ(r.status, ParseStatus::Bad);
    EXPECT_EQ(r.consumed, kMaxSetupLine);
    QByteArray longLine = "CONF/1 OFFER video=VP8/90000/1/2 audio=OPUS/48000/3/4 x=";
    longLine += QByteArray(kMaxSetupLine, 'y') + '\n';
    EXPECT_EQ(ParseSetupMessage(longLine).status, ParseStatus::Bad);
}

// Each formatted message ends in a newline and parses back equal. The offer is also compared byte
// for byte.
TEST(SetupMessage, FormatsWhatParsesBack) {
    const SetupMessage messages[] = {
        {SetupKind::Offer, 1, vp8(40000, 40001), opus(40002, 40003), {}},
        {SetupKind::Answer, 1, vp8(1, 2), opus(3, 4), {}},
        SetupMessage::Of(SetupKind::Busy),
        SetupMessage::Of(SetupKind::Decline),
        SetupMessage::Of(SetupKind::Bye),
        SetupMessage::Of(SetupKind::Refuse, QStringLiteral("version")),
    };
    for (const SetupMessage& m : messages) {
        const QByteArray line = FormatSetupMessage(m);
        ASSERT_TRUE(line.endsWith('\n'));
        const ParseResult r = ParseSetupMessage(line);
        EXPECT_EQ(r.status, ParseStatus::Ok) << line.constData();
        EXPECT_EQ(r.message, m) << line.constData();
    }
    EXPECT_EQ(FormatSetupMessage(messages[0]),
              "CONF/1 OFFER video=VP8/90000/40000/40001 audio=OPUS/48000/40002/40003\n");
}

// Support depends on both the codec name and the clock rate: VP8 at 8000 is rejected, and a video
// item fails the audio check.
TEST(SetupMessage, KnowsItsCodecs) {
    EXPECT_TRUE(IsSupportedVideo(vp8(1, 2)));
    EXPECT_TRUE(IsSupportedAudio(opus(1, 2)));
    EXPECT_FALSE(IsSupportedVideo({QStringLiteral("H264"), 90000, 1, 2}));
    EXPECT_FALSE(IsSupportedVideo({QStringLiteral("VP8"), 8000, 1, 2}));
    EXPECT_FALSE(IsSupportedAudio(vp8(1, 2)));
}

} // namespace
