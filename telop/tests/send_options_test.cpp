// SPDX-License-Identifier: MIT
#include "telop/send_options.h"

#include "platform/cp932.h"
#include "telop/telop_params.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Tests of telop-send's command-line parsing through an injected file reader. Option values become
// one CP932 parameter block, and command words become protocol commands in the order given. The
// server's own ParseTelopData reads the block back to confirm it. Block files are taken raw or
// converted from UTF-8, and each kind of bad input must give a Bad status with a reason.
bool fakeRead(const QString& path, QByteArray& contents) {
    if (path == u"block.txt"_s) {
        contents = platform::toCp932(u"表示回数：2\r表示速度：3"_s);
        return true;
    }
    if (path == u"utf8.txt"_s) {
        contents = u"メッセージ：こんにちは"_s.toUtf8();
        return true;
    }
    if (path == u"latin.txt"_s) {
        contents = u"メッセージ：café"_s.toUtf8();
        return true;
    }
    return false;
}

// Parses with 6600 as the port used when no --port is given, and with fakeRead standing in for the
// file system.
telop::SendArguments parse(const QStringList& args) {
    return telop::ParseSendArguments(args, 6600, fakeRead);
}

} // namespace

TEST(SendArguments, ParametersBecomeOneCp932BlockThenCommandsInOrder) {
    const auto r = parse({u"--message"_s, u"本日休館"_s, u"--size"_s, u"20"_s, u"--bold"_s,
                          u"true"_s, u"--back"_s, u"&hFF0000"_s, u"queue"_s, u"Now"_s});
    ASSERT_EQ(r.status, telop::SendArguments::Ok) << r.error.toStdString();
    EXPECT_EQ(r.request.port, 6600);
    EXPECT_EQ(r.request.commands, (QList<QByteArray>{"SetQueue", "Now"}));
    // The server's own parser reads back exactly what was given.
    telop::TelopParams p;
    telop::ArrivalFlags a{};
    telop::ParseTelopData(platform::fromCp932(r.request.block), p, a);
    EXPECT_EQ(p.Message, u"本日休館"_s);
    EXPECT_EQ(p.FontSize, 20);
    EXPECT_TRUE(p.FontBold);
    EXPECT_EQ(p.BackColor, 0xFF0000);
    // Four options were given, so exactly four arrival flags are set.
    EXPECT_EQ(std::count(a.begin(), a.end(), true), 4);
}

// A raw block is copied byte for byte. A UTF-8 block is converted to CP932 and joined directly,
// with no CR between the files. An option given after a block is added as its own field after a
// CR.
TEST(SendArguments, BlockFilesAreSentRawOrConverted) {
    auto r = parse({u"--block"_s, u"block.txt"_s, u"--block-utf8"_s, u"utf8.txt"_s});
    ASSERT_EQ(r.status, telop::SendArguments::Ok);
    EXPECT_EQ(r.request.block,
              platform::toCp932(u"表示回数：2\r表示速度：3メッセージ：こんにちは"_s));
    r = parse({u"--block"_s, u"block.txt"_s, u"--count"_s, u"5"_s, u"show"_s});
    EXPECT_EQ(r.request.block, platform::toCp932(u"表示回数：2\r表示速度：3\r表示回数：5"_s));
}

TEST(SendArguments, BadInputIsRefusedWithAReason) {
    // Refusals include a missing or non-numeric value, out-of-range numbers, a colour over 32
    // bits, a message holding CR, text with é either as --message or in a --block-utf8 file, a
    // missing file, an unknown option or command, and no arguments at all.
    const QList<QStringList> cases = {
        {},
        {u"--size"_s},
        {u"--size"_s, u"abc"_s},
        {u"--size"_s, u"40000"_s},
        {u"--bold"_s, u"yes"_s},
        {u"--fore"_s, u"&h1FFFFFFFF"_s},
        {u"--message"_s, u"a\rb"_s},
        {u"--message"_s, u"café"_s},
        {u"--port"_s, u"70000"_s},
        {u"--timeout"_s, u"-1"_s},
        {u"--block"_s, u"missing.txt"_s},
        {u"--block-utf8"_s, u"latin.txt"_s},
        {u"--colour"_s, u"1"_s},
        {u"frobnicate"_s},
    };
    for (const QStringList& args : cases) {
        SCOPED_TRACE(args.join(u' ').toStdString());
        const auto r = parse(args);
        EXPECT_EQ(r.status, telop::SendArguments::Bad);
        EXPECT_FALSE(r.error.isEmpty());
    }
    EXPECT_EQ(parse({u"--help"_s}).status, telop::SendArguments::Help);
}
