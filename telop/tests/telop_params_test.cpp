// SPDX-License-Identifier: MIT
#include "telop/telop_params.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using telop::ArrivalFlags;
using telop::TelopParams;

namespace {

// Builds one block of all nine labels, each followed by the full-width colon "：", joined by `sep`.
// The values exercise each converter: "True"/"False" for booleans, "&hFF" as a hex colour (255),
// 16777215 as a decimal colour, and a Japanese message.
QString fullBlock(const QString& sep) {
    return QStringList{
        u"フォント名：IPAPMincho"_s,     u"フォントサイズ：20"_s, u"フォント太字：True"_s,
        u"フォント斜体：False"_s,        u"表示回数：3"_s,        u"表示速度：4"_s,
        u"メッセージ：本日は晴天なり"_s, u"文字色：&hFF"_s,       u"背景色：16777215"_s}
        .join(sep);
}

// Counts the fields marked as arrived, so the tests can check how many lines were applied without
// naming each flag.
int arrivedCount(const ArrivalFlags& a) {
    return int(std::count(a.begin(), a.end(), true));
}

} // namespace

TEST(ParseTelopData, FullBlockSeparatedByCrSetsAllNineFields) {
    TelopParams p;
    ArrivalFlags a{};
    telop::ParseTelopData(fullBlock(u"\r"_s), p, a);
    EXPECT_TRUE(telop::AllArrived(a));
    EXPECT_EQ(p.FontName, u"IPAPMincho"_s);
    EXPECT_EQ(p.FontSize, 20);
    EXPECT_TRUE(p.FontBold);
    EXPECT_FALSE(p.FontItalic);
    EXPECT_EQ(p.DisplayCount, 3);
    EXPECT_EQ(p.DisplaySpeed, 4);
    EXPECT_EQ(p.Message, u"本日は晴天なり"_s);
    EXPECT_EQ(p.ForeColor, 255);
    EXPECT_EQ(p.BackColor, 16777215);
    // The client-side formatter produces exactly what the parser takes back.
    TelopParams q;
    ArrivalFlags b{};
    // Parses into a fresh `q` and `b`, so equality and full arrival can only come from the
    // formatted text and not from state left by the first parse.
    telop::ParseTelopData(telop::FormatTelopData(p), q, b);
    EXPECT_EQ(q, p);
    EXPECT_TRUE(telop::AllArrived(b));
}

// Splitting "\r\n" on CR leaves "\n" at the start of every line after the first. A label has to
// open its line exactly, so only the font name arrives. FontSize keeps its default of 0 and
// Message stays empty.
TEST(ParseTelopData, CrLfSeparatorsLeaveAnLfInFrontOfEveryLaterLabel) {
    TelopParams p;
    ArrivalFlags a{};
    telop::ParseTelopData(fullBlock(u"\r\n"_s), p, a);
    EXPECT_EQ(arrivedCount(a), 1);
    EXPECT_TRUE(a[telop::FontNameField]);
    EXPECT_EQ(p.FontSize, 0);
    EXPECT_TRUE(p.Message.isEmpty());
}

TEST(ParseTelopData, LinesAndLabels) {
    struct Case {
        const char* name;
        QString block;
        // Message is preset to "old", so a line that is not applied can be told apart from one
        // that stores an empty value.
        QString message; // expected Message afterwards (starts as "old")
        int arrived;
    };
    // Only the first full-width colon ends the label; an ASCII colon or any character before the
    // label means the line is skipped. Lines are split on CR only, so an LF inside a value is
    // kept.
    const Case cases[] = {
        {"inner colon stays in the value", u"メッセージ：10時：開店"_s, u"10時：開店"_s, 1},
        {"empty string value is stored", u"メッセージ："_s, QString(), 1},
        {"no colon", u"メッセージ"_s, u"old"_s, 0},
        {"ascii colon is not the label colon", u"メッセージ:abc"_s, u"old"_s, 0},
        {"leading space", u" メッセージ：abc"_s, u"old"_s, 0},
        {"leading lf", u"\nメッセージ：abc"_s, u"old"_s, 0},
        {"lf inside a value stays", u"メッセージ：a\nb"_s, u"a\nb"_s, 1},
        {"unknown label skipped, later line applied", u"色：1\rメッセージ：x"_s, u"x"_s, 1},
        {"later line of the same label wins", u"メッセージ：a\rメッセージ：b"_s, u"b"_s, 1},
        {"empty text", QString(), u"old"_s, 0},
        {"only CRs", u"\r\r\r"_s, u"old"_s, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TelopParams p;
        p.Message = u"old"_s;
        ArrivalFlags a{};
        telop::ParseTelopData(c.block, p, a);
        EXPECT_EQ(p.Message, c.message);
        EXPECT_EQ(arrivedCount(a), c.arrived);
    }
}

// A value that fails to convert stops the whole block. Earlier lines stay applied, later ones are
// dropped, and the failing field keeps its old value and its unset flag.
TEST(ParseTelopData, FailedConversionAbandonsTheRestOfTheBlock) {
    TelopParams p;
    p.Message = u"old"_s;
    ArrivalFlags a{};
    telop::ParseTelopData(u"フォントサイズ：abc\rメッセージ：new"_s, p, a);
    EXPECT_EQ(p.Message, u"old"_s);
    EXPECT_EQ(arrivedCount(a), 0);

    // Reuses `p` and `a` from the first call. Both are still untouched there, so "before" and the
    // Message flag come from this block alone.
    telop::ParseTelopData(u"メッセージ：before\rフォントサイズ：abc\rメッセージ：after"_s, p, a);
    EXPECT_EQ(p.Message, u"before"_s);
    EXPECT_TRUE(a[telop::MessageField]);
    EXPECT_FALSE(a[telop::FontSizeField]);
    EXPECT_EQ(p.FontSize, 0);
}

// Feeds one line per call. AllArrived turns true only with the ninth line, because the flags
// persist between calls. A later bad value clears no flag and leaves FontSize at 20.
TEST(ParseTelopData, FlagsAccumulateAcrossBlocksAndNeverClear) {
    TelopParams p;
    ArrivalFlags a{};
    const QStringList lines = fullBlock(u"\r"_s).split(u'\r');
    for (int i = 0; i < lines.size(); ++i) {
        EXPECT_FALSE(telop::AllArrived(a));
        telop::ParseTelopData(lines[i], p, a);
    }
    EXPECT_TRUE(telop::AllArrived(a));
    telop::ParseTelopData(u"フォントサイズ：bad"_s, p, a);
    EXPECT_TRUE(telop::AllArrived(a));
    EXPECT_EQ(p.FontSize, 20);
}

TEST(ParseInteger, Forms) {
    struct Case {
        const char* value;
        std::optional<std::int64_t> expected;
    };
    // Values are parsed for a 16-bit field. Fractions round half to even (2.5→2, 3.5→4, -2.5→-2),
    // and the range check runs after rounding: 32767.5 becomes 32768 and is rejected, while
    // 32766.5 becomes 32766. "&h" hex, in either case, is read as two's complement of the field
    // width (&hFFFF→-1, &h8000→-32768). A fifth digit is rejected. Surrounding spaces are trimmed;
    // exponents, grouping, inner spaces and full-width digits are refused.
    const Case cases16[] = {
        {"20", 20},
        {"  20  ", 20},
        {"+7", 7},
        {"-7", -7},
        {"2.5", 2},
        {"3.5", 4},
        {"-2.5", -2},
        {"-3.5", -4},
        {"2.51", 3},
        {"2.4999", 2},
        {"0.5", 0},
        {"1.5", 2},
        {".5", 0},
        {"7.", 7},
        {"007", 7},
        {"&h10", 16},
        {"&HfF", 255},
        {"&hFFFF", -1},
        {"&h8000", -32768},
        {"&h7FFF", 32767},
        {"&h10000", {}},
        {"32767", 32767},
        {"-32768", -32768},
        {"32768", {}},
        {"32767.5", {}},
        {"32766.5", 32766},
        {"-32768.5", -32768},
        {"", {}},
        {"   ", {}},
        {"abc", {}},
        {"1e3", {}},
        {"1,000", {}},
        {"12abc", {}},
        {"- 5", {}},
        {"&h", {}},
        {"&hG", {}},
        {"99999999999999999999999", {}},
        {"１２", {}},
        {"+", {}},
        {".", {}},
    };
    for (const Case& c : cases16) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(telop::ParseInteger(QString::fromUtf8(c.value), INT16_MIN, INT16_MAX, 16),
                  c.expected);
    }
    // 32-bit fields (colours): a full pattern of eight digits is accepted.
    EXPECT_EQ(telop::ParseInteger(u"&hFFFFFFFF"_s, INT32_MIN, INT32_MAX, 32), -1);
    EXPECT_EQ(telop::ParseInteger(u"&hFF0000"_s, INT32_MIN, INT32_MAX, 32), 0xFF0000);
    EXPECT_EQ(telop::ParseInteger(u"&h100000000"_s, INT32_MIN, INT32_MAX, 32), std::nullopt);
    EXPECT_EQ(telop::ParseInteger(u"2147483648"_s, INT32_MIN, INT32_MAX, 32), std::nullopt);
}

TEST(ParseBoolean, Forms) {
    struct Case {
        const char* value;
        std::optional<bool> expected;
    };
    // Names match case-insensitively after trimming. Anything else is taken as a number where
    // nonzero means true: "0.4" is true even though integer rounding would give 0, and "-1", "1"
    // and "&h0" follow the same rule.
    const Case cases[] = {
        {"True", true}, {"true", true}, {"TRUE", true}, {"False", false}, {"fAlSe", false},
        {"-1", true},   {"0", false},   {"1", true},    {"0.4", true},    {"0.0", false},
        {"&h0", false}, {"yes", {}},    {"", {}},       {"Truth", {}},    {" true ", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(telop::ParseBoolean(QString::fromUtf8(c.value)), c.expected);
    }
    // In a block, "yes" stops it.
    TelopParams p;
    ArrivalFlags a{};
    // A boolean that cannot be read stops the block: FontBold keeps its default and the message
    // line after it is never applied.
    telop::ParseTelopData(u"フォント太字：yes\rメッセージ：x"_s, p, a);
    EXPECT_FALSE(p.FontBold);
    EXPECT_TRUE(p.Message.isEmpty());
}

TEST(ParseTelopData, HugeBlocksAreHandled) {
    TelopParams p;
    ArrivalFlags a{};
    QString many;
    for (int i = 0; i < 10000; ++i)
        many += u"表示回数："_s + QString::number(i % 100) + u'\r';
    telop::ParseTelopData(many, p, a);
    EXPECT_EQ(p.DisplayCount, 99);
    // A message of 1<<20 = 1,048,576 characters is stored whole.
    const QString big = u"メッセージ："_s + QString(1 << 20, u'あ');
    telop::ParseTelopData(big, p, a);
    EXPECT_EQ(p.Message.size(), 1 << 20);
}
