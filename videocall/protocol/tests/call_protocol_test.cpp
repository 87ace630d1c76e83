// SPDX-License-Identifier: MIT
#include "videocall/protocol/call_link.h"
#include "videocall/protocol/call_messages.h"
#include "videocall/protocol/call_protocol.h"
#include "videocall/protocol/conference_keys.h"

#include "platform/cp932.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace callproto;

namespace {

// Each arrival must be exactly one case-sensitive word. After "Busy", the rest is decoded from
// CP932 as the reason. Trailing spaces, a second word, a word prefix, empty input and undecodable
// bytes all give Other.
TEST(CallProtocol, RecognitionOnSend) {
    struct Case {
        QByteArray arrival;
        SendWord word;
        QString reason;
    };
    const Case cases[] = {
        {"CallMe", SendWord::CallMe, {}},
        {"Talking", SendWord::Talking, {}},
        {"ResvOk", SendWord::ResvOk, {}},
        {"Busy", SendWord::Busy, {}},
        {platform::toCp932(u"Busy只今会議中です"_s), SendWord::Busy, u"只今会議中です"_s},
        {"BusyBusy", SendWord::Busy, u"Busy"_s},
        {"callme", SendWord::Other, {}},
        {"CallMe ", SendWord::Other, {}},
        {"CallMeResvOk", SendWord::Other, {}}, // two words in one arrival are nobody's message
        {"Talk", SendWord::Other, {}},
        {"Bus", SendWord::Other, {}},
        {"", SendWord::Other, {}},
        {"\x81\xff\x80garbage", SendWord::Other, {}},
        {"Busy" + QByteArray(MaxMessageBytes, 'x'), SendWord::Other, {}}, // oversized
    };
    for (const Case& c : cases) {
        const SendMessage m = RecognizeOnSend(c.arrival);
        // Only the first 40 bytes are printed, so the oversized case does not flood the failure
        // output.
        EXPECT_EQ(m.word, c.word) << c.arrival.left(40).toStdString();
        EXPECT_EQ(m.reason, c.reason) << c.arrival.left(40).toStdString();
    }
}

TEST(CallProtocol, RecognitionOnResvAndAtOperator) {
    // After "Now" the rest is the caller id, which may be empty. "NowCallNow" still counts as Now
    // because the prefix decides, while "CallNow" must match exactly.
    EXPECT_EQ(RecognizeOnResv("Now192.168.0.9").word, ResvWord::Now);
    EXPECT_EQ(RecognizeOnResv("Now192.168.0.9").callerId, u"192.168.0.9"_s);
    EXPECT_EQ(RecognizeOnResv("Now").callerId, QString());
    EXPECT_EQ(RecognizeOnResv("NowCallNow").word, ResvWord::Now);
    EXPECT_EQ(RecognizeOnResv("CallNow").word, ResvWord::CallNow);
    EXPECT_EQ(RecognizeOnResv("CallNow!").word, ResvWord::Other);
    EXPECT_EQ(RecognizeOnResv("now1").word, ResvWord::Other);
    EXPECT_EQ(RecognizeOnResv(QByteArray(2 * MaxMessageBytes, 'N')).word, ResvWord::Other);

    EXPECT_EQ(RecognizeAtOperator("Now127.0.0.1").word, OperatorWord::Now);
    EXPECT_EQ(RecognizeAtOperator("Now127.0.0.1").address, u"127.0.0.1"_s);
    EXPECT_EQ(RecognizeAtOperator("CallNow").word, OperatorWord::CallNow);
    EXPECT_EQ(RecognizeAtOperator("Talking").word, OperatorWord::Talking);
    EXPECT_EQ(RecognizeAtOperator("ResvOk").word, OperatorWord::ResvOk);
    // "CallMe" is not among the words the operator side recognizes, so it gives Other there.
    EXPECT_EQ(RecognizeAtOperator("CallMe").word, OperatorWord::Other);
}

TEST(CallProtocol, WordsAreCp932OnTheWire) {
    // Each of the three kanji becomes two CP932 bytes after the ASCII word; decoding ASCII leaves
    // it unchanged.
    EXPECT_EQ(Encode(Busy() + u"休憩中"_s), QByteArray("Busy\x8b\x78\x8c\x65\x92\x86"));
    EXPECT_EQ(Decode("Now10.0.0.1"), u"Now10.0.0.1"_s);
}

// The port comes from the environment variable. Unset, non-numeric or above 65535 (70000) gives
// the default 662, while 0 is accepted. The variable is unset at the end so later tests see the
// default.
TEST(CallProtocol, PortFromTheEnvironment) {
    qunsetenv("LUMIKIO_CALL_PORT");
    EXPECT_EQ(CallPort(), 662);
    qputenv("LUMIKIO_CALL_PORT", "40662");
    EXPECT_EQ(CallPort(), 40662);
    qputenv("LUMIKIO_CALL_PORT", "0");
    EXPECT_EQ(CallPort(), 0);
    qputenv("LUMIKIO_CALL_PORT", "junk");
    EXPECT_EQ(CallPort(), 662);
    qputenv("LUMIKIO_CALL_PORT", "70000");
    EXPECT_EQ(CallPort(), 662);
    qunsetenv("LUMIKIO_CALL_PORT");
}

TEST(CallLink, ParameterRule) {
    struct Case {
        QString parameter;
        std::optional<CallLink> link;
    };
    // The parameter splits at "_" into exactly two parts. The host must be four dot-separated
    // ASCII decimal numbers, each 255 or less. The name may be empty.
    const Case cases[] = {
        {u"10.0.0.5_Reception"_s, CallLink{u"10.0.0.5"_s, u"Reception"_s}},
        {u"192.168.10.5_受付"_s, CallLink{u"192.168.10.5"_s, u"受付"_s}},
        {u"10.0.0.5_"_s, CallLink{u"10.0.0.5"_s, QString()}},
        {u"10.0.5_Reception"_s, std::nullopt},     // three parts
        {u"10.0.0.5"_s, std::nullopt},             // no name
        {u"10.0.0.5_a_b"_s, std::nullopt},         // three parts at "_"
        {u"10.0.0.5.6_x"_s, std::nullopt},         // five parts
        {u"evil.example.co.jp_x"_s, std::nullopt}, // not numbers
        {u"10.0.0.256_x"_s, std::nullopt},
        {u"10..0.5_x"_s, std::nullopt},
        {u"１0.0.0.5_x"_s, std::nullopt}, // full-width digit
        {u""_s, std::nullopt},
    };
    // Optional equality checks presence first, so a rejected parameter must give nullopt and an
    // accepted one must match both fields.
    for (const Case& c : cases)
        EXPECT_EQ(ParseCallLink(c.parameter), c.link) << c.parameter.toStdString();
}

TEST(CallMessages, CaptionsKeepTheirSpaces) {
    // Captions are padded with full-width spaces (U+3000); the counts before each line are part of
    // the expected text.
    const QChar sp(0x3000);
    const auto spaces = [&](int n) { return QString(n, sp); };
    EXPECT_EQ(MessageCaption(PleaseWait), spaces(71) + u"しばらくお待ちください"_s);
    EXPECT_EQ(MessageCaption(Calling),
              spaces(73) + u"呼出しています。"_s + spaces(9) + u"しばらくお待ちください。"_s);
    EXPECT_EQ(MessageCaption(PeerTalking),
              spaces(74) + u"通話中です。"_s + spaces(11) + u"お掛け直しください。"_s);
    // ReasonText passes the given text through unpadded; an unknown code such as 3 gives an empty
    // caption.
    EXPECT_EQ(MessageCaption(ReasonText, u"只今休憩中"_s), u"只今休憩中"_s);
    EXPECT_EQ(MessageCaption(WaitingForCall),
              spaces(72) + u"接続を待っています。"_s + spaces(8) + u"しばらくお待ちください。"_s);
    EXPECT_EQ(MessageCaption(Ended), spaces(74) + u"終了しました。"_s);
    EXPECT_EQ(MessageCaption(NoAnswer), spaces(72) + u"相手が応答しません。"_s);
    EXPECT_EQ(MessageCaption(3), QString());
}

TEST(CallMessages, LinesShownWithoutTheHiddenSpaces) {
    // MessageLines drops the padding and splits at runs of full-width spaces, giving one entry per
    // visible line.
    EXPECT_EQ(MessageLines(MessageCaption(Calling)),
              (QStringList{u"呼出しています。"_s, u"しばらくお待ちください。"_s}));
    EXPECT_EQ(MessageLines(MessageCaption(PeerTalking)),
              (QStringList{u"通話中です。"_s, u"お掛け直しください。"_s}));
    EXPECT_EQ(MessageLines(MessageCaption(NoAnswer)), QStringList{u"相手が応答しません。"_s});
    EXPECT_EQ(MessageLines(u"会議中"_s), QStringList{u"会議中"_s});
    EXPECT_EQ(MessageLines(QString()), QStringList());
    // 45 characters with no space still give two lines, so long text is also broken by length; an
    // empty string gives no lines.
    EXPECT_EQ(MessageLines(QString(45, u'あ')).size(), 2);
}

TEST(ConferenceKeys, AddressTypedAsDigitsAndPadDecimal) {
    using namespace callkeys;
    // '1' is 49, '9' is 57 and '0' is 48, and each '.' becomes the pad decimal key.
    EXPECT_EQ(AddressKeys(u"192.168.10.5"_s),
              (QList<int>{49, 57, 50, Decimal, 49, 54, 56, Decimal, 49, 48, Decimal, 53}));
    // Letters and the trailing space are dropped, leaving three keys.
    EXPECT_EQ(AddressKeys(u"1a.2 "_s), (QList<int>{49, Decimal, 50}));
}

} // namespace
