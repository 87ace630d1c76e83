// SPDX-License-Identifier: MIT
#include "telop/protocol.h"

#include "platform/cp932.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using telop::Command;
using telop::TelopState;

namespace {

// Tests the request handling of the telop protocol: the exact-word command match, and the reply
// each command gets from a TelopState. The estimate is injected as a function, so queue totals can
// be checked as plain sums such as 25, 50 or 10 + 7. A complete nine-field CP932 block sets the
// arrival state that CheckData reports. Garbage requests are checked to leave that state, the stop
// flag and the reply untouched.
std::int32_t fixedEstimate(const telop::TelopParams&) {
    return 25;
}

// Shortcut that sends one request against the fixed 25-second estimate and keeps only the reply
// bytes.
QByteArray request(TelopState& s, const QByteArray& r) {
    return telop::HandleRequest(r, s, fixedEstimate).reply;
}

// All nine fields, separated by CR with no CR after the last, encoded as CP932 the way a client
// sends them.
QByteArray completeBlock() {
    return platform::toCp932(
        u"フォント名：IPAPMincho\rフォントサイズ：20\rフォント太字：0\rフォント斜体：0\r"
        u"表示回数：1\r表示速度：4\rメッセージ：テスト\r文字色：0\r背景色：&hFFFFFF"_s);
}

} // namespace

// Matching is exact and case-sensitive over the whole byte array. Any other bytes, such as a
// trailing CRLF, a leading space or a trailing NUL, count as parameter data.
TEST(MatchCommand, OnlyTheExactWordMatches) {
    struct Case {
        QByteArray text;
        Command expected;
    };
    const Case cases[] = {
        {"CheckData", Command::CheckData},
        {"ShowTelop", Command::ShowTelop},
        {"Now", Command::Now},
        {"SetQueue", Command::SetQueue},
        {"Clear", Command::Clear},
        {"checkdata", Command::ParameterData},
        {"CheckData\r\n", Command::ParameterData},
        {" Now", Command::ParameterData},
        {"NowClear", Command::ParameterData},
        {"Now\0"_ba, Command::ParameterData},
        {"", Command::ParameterData},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(telop::MatchCommand(c.text), c.expected);
    }
}

// A parameter block gets an empty reply. Arrival flags stay set once seen, so a later field with
// an unreadable value keeps AllArrival.
TEST(HandleRequest, CheckDataFollowsTheArrivalOfAllNineFields) {
    TelopState s;
    EXPECT_EQ(request(s, "CheckData"), "NoArrival");
    EXPECT_EQ(request(s, completeBlock()), "");
    EXPECT_EQ(request(s, "CheckData"), "AllArrival");
    EXPECT_EQ(request(s, platform::toCp932(u"フォントサイズ：x"_s)), "");
    EXPECT_EQ(request(s, "CheckData"), "AllArrival");
}

// The show and queue replies carry seconds from the estimate function. Now reflects TelopBusy, and
// SetQueue replies with the running queue total.
TEST(HandleRequest, RepliesOfEveryCommand) {
    TelopState s;
    request(s, completeBlock());
    const auto show = telop::HandleRequest("ShowTelop", s, fixedEstimate);
    EXPECT_EQ(show.reply, "ShowMe25");
    EXPECT_TRUE(show.showTelop);
    EXPECT_EQ(request(s, "Now"), "Idling");
    s.TelopBusy = true;
    EXPECT_EQ(request(s, "Now"), "Busy");
    EXPECT_EQ(request(s, "SetQueue"), "Queued25");
    EXPECT_EQ(request(s, "SetQueue"), "Queued50");
    // Clear sets the stop flag and empties the queue, so the next SetQueue starts its total from
    // 25 again.
    EXPECT_EQ(request(s, "Clear"), "Cleared");
    EXPECT_TRUE(s.TelopStop);
    EXPECT_TRUE(s.queue.IsEmpty());
    EXPECT_EQ(request(s, "SetQueue"), "Queued25");
}

TEST(HandleRequest, NegativeEstimatesAreWrittenWithASign) {
    TelopState s;
    const auto r = telop::HandleRequest("ShowTelop", s, [](const auto&) { return -58; });
    EXPECT_EQ(r.reply, "ShowMe-58");
}

// The 129th SetQueue is refused with QueueFull. The queue stays at 128 entries and the current
// parameters are left as they are.
TEST(HandleRequest, QueueHolds128AndThenRepliesQueueFull) {
    TelopState s;
    for (int i = 1; i <= 128; ++i)
        ASSERT_EQ(request(s, "SetQueue"), "Queued" + QByteArray::number(25 * i));
    s.params.Message = u"changed"_s;
    EXPECT_EQ(request(s, "SetQueue"), "QueueFull");
    EXPECT_EQ(s.queue.Count(), 128);
    EXPECT_EQ(s.params.Message, u"changed"_s);
}

// Each queued entry is a copy of the parameters at queue time and keeps its own estimate. Taking
// the 10-second head leaves a total of 7.
TEST(HandleRequest, QueueKeepsCopiesAndTheirOwnEstimates) {
    TelopState s;
    int next = 10;
    const auto est = [&](const telop::TelopParams&) { return next; };
    s.params.Message = u"first"_s;
    EXPECT_EQ(telop::HandleRequest("SetQueue", s, est).reply, "Queued10");
    s.params.Message = u"second"_s;
    next = 7;
    EXPECT_EQ(telop::HandleRequest("SetQueue", s, est).reply, "Queued17");
    EXPECT_EQ(s.queue.TakeHead()->Message, u"first"_s);
    EXPECT_EQ(s.queue.TotalSeconds(), 7);
    EXPECT_EQ(s.queue.TakeHead()->Message, u"second"_s);
    EXPECT_FALSE(s.queue.TakeHead().has_value());
}

TEST(HandleRequest, GarbageIsParameterDataAndGetsNoReply) {
    TelopState s;
    // The first two adjacent literals join into one request "NowClear", so the list holds five
    // garbage requests.
    const QByteArray cases[] = {"Now"
                                "Clear",
                                "CheckData\r\n", QByteArray(1000, '\xff'),
                                QByteArray("\x81\x46\x81", 3), QByteArray(4096, '\0')};
    for (const QByteArray& c : cases) {
        const auto r = telop::HandleRequest(c, s, fixedEstimate);
        EXPECT_TRUE(r.reply.isEmpty());
        EXPECT_FALSE(r.showTelop);
    }
    // Garbage must neither stop a caption nor mark any field as arrived.
    EXPECT_FALSE(s.TelopStop);
    EXPECT_EQ(request(s, "CheckData"), "NoArrival");
}
