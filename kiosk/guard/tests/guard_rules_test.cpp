// SPDX-License-Identifier: MIT
// The navigation guard's rules without a browser: blocked patterns, page commands,
// pseudo-addresses, back links and the order in which the rules decide.
#include "kiosk/guard/blocked_content.h"
#include "kiosk/guard/navigation_rules.h"
#include "kiosk/guard/page_command.h"

#include <gtest/gtest.h>

using namespace guard;
using namespace Qt::StringLiterals;

namespace {
// Turns the UTF-8 literals of the case tables into QString.
QString q(const char* s) {
    return QString::fromUtf8(s);
}
} // namespace

// The patterns include their dot, so "exe.html" and "setup.ex" pass. Upper-case, mixed-case and
// percent-encoded forms such as "%45%58%45" and "%2E" are all blocked through case folding and
// decoding.
TEST(BlockedContent, MatchesAnyCaseAndPercentDecodedForms) {
    struct Case {
        const char* url;
        bool blocked;
    } cases[] = {
        {"http://host/setup.exe", true},   {"http://host/SETUP.EXE", true},
        {"http://host/a.ExE?x=1", true},   {"http://host/setup.%65xe", true},
        {"http://host/setup%2Eexe", true}, {"http://host/setup.%45%58%45", true},
        {"http://host/setup.ex", false},   {"http://host/setup.e%78e", true},
        {"http://host/exe.html", false},   {"http://host/page.msi", true},
        {"http://host/page.htm", false},   {"", false},
    };
    const QStringList patterns{u".exe"_s, u".msi"_s};
    for (const Case& c : cases)
        EXPECT_EQ(IsBlocked(q(c.url), patterns), c.blocked) << c.url;
}

// Empty, space and tab entries are all skipped, and a list holding only an empty string blocks
// nothing.
TEST(BlockedContent, BlankEntriesNeverMatchAndOthersAreUsedUntrimmed) {
    EXPECT_FALSE(IsBlocked(u"http://a/b"_s, {QString(), u"  "_s, u"\t"_s}));
    // The list the kiosk starts with before the settings are read.
    EXPECT_FALSE(IsBlocked(u"http://a/b"_s, {QString()}));
    // " bad" keeps its leading space, so "/bad" is not matched but "x bad" is, and so is "x%20bad"
    // once decoded.
    EXPECT_FALSE(IsBlocked(u"http://a/bad"_s, {u" bad"_s}));
    EXPECT_TRUE(IsBlocked(u"http://a/x bad"_s, {u" bad"_s}));
    EXPECT_TRUE(IsBlocked(u"http://a/x%20bad"_s, {u" bad"_s}));
    EXPECT_TRUE(IsBlocked(u"http://ゲーム.example/"_s, {u"ゲーム"_s}));
    // The percent-encoded UTF-8 bytes decode to the same katakana as the pattern.
    EXPECT_TRUE(IsBlocked(u"http://a/%E3%82%B2%E3%83%BC%E3%83%A0"_s, {u"ゲーム"_s}));
}

// "%zz" and "%FF%FE" do not decode cleanly, but the raw text still holds ".exe". A lone "%" with
// no ".exe" matches nothing.
TEST(BlockedContent, BrokenEscapesDoNotHideTheRawText) {
    EXPECT_TRUE(IsBlocked(u"http://a/%zz.exe"_s, {u".exe"_s}));
    EXPECT_TRUE(IsBlocked(u"http://a/%FF%FE.exe"_s, {u".exe"_s}));
    EXPECT_FALSE(IsBlocked(u"http://a/%"_s, {u".exe"_s}));
}

// In this table nothing expected means no page command at all, while Unknown means an "EVENT:"
// address with no known word.
TEST(PageCommands, WordsAndArguments) {
    struct Case {
        const char* url;
        std::optional<ParsedCommand> expected;
    } cases[] = {
        {"EVENT:CLOSE", ParsedCommand{PageCommand::Close, {}}},
        {"event:close", ParsedCommand{PageCommand::Close, {}}},
        {"Event:Shutdown", ParsedCommand{PageCommand::Shutdown, {}}},
        {"EVENT:LOGOFF", ParsedCommand{PageCommand::Logoff, {}}},
        {"EVENT:REBOOT", ParsedCommand{PageCommand::Reboot, {}}},
        {"event:menuoff", ParsedCommand{PageCommand::MenuOff, {}}},
        {"event:menuleft", ParsedCommand{PageCommand::MenuLeft, {}}},
        {"event:MENURIGHT", ParsedCommand{PageCommand::MenuRight, {}}},
        {"EVENT: GOHOME ", ParsedCommand{PageCommand::GoHome, {}}},
        {"event:%20GOHOME%20", ParsedCommand{PageCommand::GoHome, {}}},
        {"EVENT:GOHELP", ParsedCommand{PageCommand::GoHelp, {}}},
        {"EVENT:FOO", ParsedCommand{PageCommand::Unknown, {}}},
        {"EVENT:", ParsedCommand{PageCommand::Unknown, {}}},
        {"EVENT:MENU LEFT", ParsedCommand{PageCommand::Unknown, {}}},
        {"EVENT:CALL?192.168.0.5_1", ParsedCommand{PageCommand::Call, u"192.168.0.5_1"_s}},
        {"event:call 10.0.0.2_7", ParsedCommand{PageCommand::Call, u"10.0.0.2_7"_s}},
        // Any one character separates; the argument is not trimmed.
        {"EVENT:CALLx10.0.0.2_7 ", ParsedCommand{PageCommand::Call, u"10.0.0.2_7 "_s}},
        {"EVENT:CALL", ParsedCommand{PageCommand::Call, {}}},
        {"EVENT: CALL?1.2.3.4_5", ParsedCommand{PageCommand::Unknown, {}}},
        {"EVENT:PLAY?/opt/kiosk/sound/chime.wav",
         ParsedCommand{PageCommand::Play, u"/opt/kiosk/sound/chime.wav"_s}},
        {"event:play=/snd/%E3%81%82.wav", ParsedCommand{PageCommand::Play, u"/snd/あ.wav"_s}},
        {"http://event:80/", std::nullopt},
        {"EVENT", std::nullopt},
        {"EVENTS:CLOSE", std::nullopt},
        {"", std::nullopt},
    };
    // std::optional compares equal only when both are empty or both hold equal commands, using the
    // defaulted ParsedCommand equality.
    for (const Case& c : cases)
        EXPECT_EQ(ParsePageCommand(q(c.url)), c.expected) << c.url;
}

// Every case is the whole address compared in any case; any extra slash, space or other scheme
// gives None.
TEST(PseudoAddresses, ComparedWholeInAnyCase) {
    struct Case {
        const char* url;
        SpecialAddress expected;
    } cases[] = {
        {"HTTP://SHUTDOWN", SpecialAddress::Shutdown},
        {"http://shutdown", SpecialAddress::Shutdown},
        {"Shutdown", SpecialAddress::Shutdown},
        {"HTTP://REBOOT", SpecialAddress::Reboot},
        {"reboot", SpecialAddress::Reboot},
        {"http://mnt", SpecialAddress::Maintenance},
        {"MNT", SpecialAddress::Maintenance},
        {"http://shutdown/", SpecialAddress::None},
        {" MNT", SpecialAddress::None},
        {"https://reboot", SpecialAddress::None},
        {"http://example.com/", SpecialAddress::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClassifySpecialAddress(q(c.url)), c.expected) << c.url;
}

// Only anchor tags with one of the exact script texts count; a space after the semicolon, a
// missing "return false;" or a button all fail.
TEST(BackLinks, OnlyLinksWhoseScriptStepsBack) {
    struct Case {
        const char* tag;
        const char* html;
        bool backLink;
    } cases[] = {
        {"A", R"x(<a href="#" onclick="history.back();return false;">)x", true},
        {"a", R"x(<A HREF="#" ONCLICK="HISTORY.BACK();RETURN FALSE;">)x", true},
        {"A", R"x(<a onclick="historyBack();return false;">)x", true},
        {"A", R"x(<a onclick="history.go(-1);return false;">)x", true},
        {"A", R"x(<a onclick="history.back(); return false;">)x", false},
        {"A", R"x(<a onclick="history.back()">)x", false},
        {"BUTTON", R"x(<button onclick="history.back();return false;">)x", false},
        {"A", R"x(<a href="page2.htm">)x", false},
        {"", "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsBackLink(q(c.tag), q(c.html)), c.backLink) << c.html;
}

// The blank path contains a space. It matches as a path in any case and as a file address whether
// the space is written %20 or raw; the raw form matches once QUrl encodes it. Another file, an
// http address and either side empty all fail.
TEST(BlankPage, PathOrFileAddressInAnyCase) {
    const QString blank = u"/opt/My Kiosk/html/blank.htm"_s;
    EXPECT_TRUE(IsBlankPage(blank, blank));
    EXPECT_TRUE(IsBlankPage(u"/OPT/my kiosk/HTML/BLANK.HTM"_s, blank));
    EXPECT_TRUE(IsBlankPage(u"file:///opt/My%20Kiosk/html/blank.htm"_s, blank));
    EXPECT_TRUE(IsBlankPage(u"file:///opt/My Kiosk/html/blank.htm"_s, blank));
    EXPECT_FALSE(IsBlankPage(u"file:///opt/My%20Kiosk/html/sample.htm"_s, blank));
    EXPECT_FALSE(IsBlankPage(u"http://host/html/blank.htm"_s, blank));
    EXPECT_FALSE(IsBlankPage(QString(), blank));
    EXPECT_FALSE(IsBlankPage(blank, QString()));
}

// Each case gives the expected verdict and whether the back-link flag is set. Together they pin
// the order: pending back link, blocked pattern (skipped during start-up), file download (applied
// even during start-up), blank page (skipped during start-up), then commands.
TEST(NavigationRules, DecideInTheirFixedOrder) {
    const QString blank = u"/k/html/blank.htm"_s;
    struct Case {
        const char* name;
        const char* url;
        bool backLinkPending;
        bool backLinkClick;
        bool startup;
        Verdict verdict;
        bool setsBackLink;
    } cases[] = {
        {"ordinary page", "http://a/p.htm", false, false, false, Verdict::Proceed, false},
        {"pending back link refuses anything", "event:close", true, false, false,
         Verdict::RefuseAfterBackLink, false},
        {"pending back link before blocked", "http://a/x.exe", true, true, false,
         Verdict::RefuseAfterBackLink, false},
        {"back-link click is noted, page goes on", "http://a/p.htm", false, true, false,
         Verdict::Proceed, true},
        {"back-link click noted on a dead end too", "http://a/x.exe", false, true, false,
         Verdict::DeadEnd, true},
        {"blocked", "http://a/x.EXE", false, false, false, Verdict::DeadEnd, false},
        {"blocked not applied during start-up", "http://a/x.exe", false, false, true,
         Verdict::Proceed, false},
        {"file download address", "http://a/System.FileDownload?x", false, false, false,
         Verdict::DeadEnd, false},
        {"file download address even during start-up", "res://system.filedownload", false, false,
         true, Verdict::DeadEnd, false},
        {"blocked before command", "event:play?x.exe", false, false, false, Verdict::DeadEnd,
         false},
        {"blank page", "file:///k/html/blank.htm", false, false, false, Verdict::SkipBlankPage,
         false},
        {"blank page during start-up loads", "file:///k/html/blank.htm", false, false, true,
         Verdict::Proceed, false},
        {"command", "event:menuleft", false, false, false, Verdict::RunCommand, false},
        {"unknown command is still a command", "EVENT:FOO", false, false, false,
         Verdict::RunCommand, false},
        {"command during start-up", "EVENT:GOHOME", false, false, true, Verdict::RunCommand, false},
    };
    for (const Case& c : cases) {
        NavigationContext context;
        context.backLinkPending = c.backLinkPending;
        context.backLinkClick = c.backLinkClick;
        context.startupPending = c.startup;
        // The list holds an empty entry, which must not block everything. ".exe" also catches
        // "event:play?x.exe" before that address is read as a command.
        context.disContents = {u".exe"_s, QString()};
        context.blankPagePath = blank;
        const Decision d = DecideMainNavigation(q(c.url), context);
        EXPECT_EQ(d.verdict, c.verdict) << c.name;
        EXPECT_EQ(d.setBackLinkPending, c.setsBackLink) << c.name;
    }
}

// The requester is a file address, so CALL passes the operator-page check and keeps its argument.
TEST(NavigationRules, CommandCarriesItsArgument) {
    NavigationContext context;
    context.requester = u"file:///k/html/menu.htm"_s;
    const Decision d = DecideMainNavigation(u"event:CALL?10.1.2.3_4"_s, context);
    ASSERT_EQ(d.verdict, Verdict::RunCommand);
    EXPECT_EQ(d.command, (ParsedCommand{PageCommand::Call, u"10.1.2.3_4"_s}));
}

// The trusted pages use an explicit port 8080 and an implicit https port 443. Requests by the
// kiosk are allowed whatever the requester; the others depend on the file scheme or an exact
// origin match, so about: and data: addresses are refused.
TEST(SessionCommands, OnlyFromTheKioskAndTheOperatorsPages) {
    const QStringList trusted{u"http://portal.example:8080/start.htm"_s,
                              u"https://home.example/"_s};
    struct Case {
        const char* requester;
        bool byKiosk;
        bool allowed;
    } cases[] = {
        {"file:///opt/kiosk/html/sample.htm", false, true},
        {"FILE:///opt/kiosk/menu.htm", false, true},
        {"http://portal.example:8080/other/page.htm", false, true},
        {"http://PORTAL.example:8080/", false, true},
        {"https://home.example/deep/page?x=1", false, true},
        {"https://home.example:443/", false, true},
        {"http://portal.example/", false, false},       // another port
        {"https://portal.example:8080/", false, false}, // another scheme
        {"http://home.example/", false, false},
        {"http://evil.example/", false, false},
        {"http://portal.example.evil.example:8080/", false, false},
        {"", false, false},
        {"about:blank", false, false},
        {"data:text/html,x", false, false},
        {"", true, true},
        {"http://evil.example/", true, true},
    };
    const char* sessionWords[] = {"event:close", "EVENT:SHUTDOWN", "event:reboot", "event:logoff",
                                  "event:call?10.0.0.2_1"};
    for (const Case& c : cases) {
        NavigationContext context;
        context.requestedByKiosk = c.byKiosk;
        context.requester = q(c.requester);
        context.trustedPages = trusted;
        for (const char* word : sessionWords) {
            const Decision d = DecideMainNavigation(q(word), context);
            EXPECT_EQ(d.verdict, Verdict::RunCommand) << c.requester << " " << word;
            // A refused session command becomes Unknown, which is not a session command, so this
            // check equals the expected permission in both cases.
            EXPECT_EQ(IsSessionCommand(d.command.command), c.allowed) << c.requester << " " << word;
            if (!c.allowed) {
                EXPECT_EQ(d.command.command, PageCommand::Unknown) << c.requester << " " << word;
            }
        }
        // Every other page command works from anywhere.
        for (const char* word : {"event:menuleft", "event:gohome", "event:play?a.wav"}) {
            const Decision d = DecideMainNavigation(q(word), context);
            EXPECT_NE(d.command.command, PageCommand::Unknown) << c.requester << " " << word;
        }
    }
}
