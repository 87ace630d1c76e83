// SPDX-License-Identifier: MIT
#include "input/url/url_pad.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace url_pad;

namespace {
TEST(UrlPad, SymbolKeysTypeTheirCharacters) {
    const QString expected = QStringLiteral("@^~=+-*/_:;.,\\!#%&|?\"'`()<>[]{}");
    // Guards the loop below, which takes one character per index from this string.
    ASSERT_EQ(expected.size(), 31);
    for (int i = 0; i < 31; ++i)
        EXPECT_EQ(pad::TypedText(SymbolStrokes(i)), expected.mid(i, 1)) << "symbol " << i;
    EXPECT_TRUE(SymbolStrokes(31).empty());
    EXPECT_TRUE(SymbolStrokes(32).empty());
    EXPECT_TRUE(SymbolStrokes(-1).empty());
}

TEST(UrlPad, LettersDigitsAndFragments) {
    EXPECT_EQ(pad::TypedText(LetterStrokes(0, false)), QStringLiteral("a"));
    EXPECT_EQ(pad::TypedText(LetterStrokes(0, true)), QStringLiteral("A"));
    EXPECT_EQ(pad::TypedText(LetterStrokes(25, true)), QStringLiteral("Z"));
    EXPECT_TRUE(LetterStrokes(26, true).empty());
    EXPECT_EQ(pad::TypedText(DigitStrokes(0)), QStringLiteral("0"));
    EXPECT_EQ(pad::TypedText(DigitStrokes(9)), QStringLiteral("9"));
    EXPECT_TRUE(DigitStrokes(10).empty());
    // Indexed by large button. Slots 0 to 2 stay empty because the loop starts at 1 and the clear
    // and close buttons (1 and 2) type nothing, while the back button is checked on its own below.
    const char* fragments[] = {"", "", "", "http://", "www.", ".co.jp", ".or.jp", ".ne.jp", ".com"};
    for (int i = 1; i < LargeCount; ++i)
        EXPECT_EQ(pad::TypedText(LargeStrokes(i)), QString::fromLatin1(fragments[i])) << i;
    // The back button sends a single backspace stroke rather than text, so it is compared as
    // strokes.
    EXPECT_EQ(LargeStrokes(BackButton), (pad::Strokes{{pad::Back}}));
    EXPECT_EQ(SmallStrokes(CursorLeft), (pad::Strokes{{pad::Left}}));
    EXPECT_EQ(SmallStrokes(CursorRight), (pad::Strokes{{pad::Right}}));
    EXPECT_TRUE(SmallStrokes(Capitals).empty());
}

TEST(UrlPad, KeysSitInTheirGrids) {
    // Letter 7 sits in column 7 % 6 = 1 (315 + 840 = 1155) of row 7 / 6 = 1 (top 3900); letter 25
    // is in the same column of row 4 (top 6240).
    EXPECT_EQ(LetterRect(7), (design::TwipRect{1155, 3900, 735, 735}));
    EXPECT_EQ(LetterRect(25), (design::TwipRect{1155, 6240, 735, 735}));
    // Symbol 31 is in column 31 % 7 = 3 (5415 + 3 * 840 = 7935) of the last row. Digit 9, being
    // odd, is in the right column at 12195.
    EXPECT_EQ(SymbolRect(31), (design::TwipRect{7935, 6240, 735, 735}));
    EXPECT_EQ(DigitRect(9), (design::TwipRect{12195, 6240, 735, 735}));
    EXPECT_EQ(LargeButtonRect(2), (design::TwipRect{9315, 1335, 1695, 735}));
    // Large button 3 starts the second row. Indexes below 3 share the small buttons' top of 1335,
    // and the rest move down to 2235.
    EXPECT_EQ(LargeButtonRect(3), (design::TwipRect{315, 2235, 1695, 735}));
    EXPECT_EQ(SmallButtonRect(5), (design::TwipRect{8415, 1335, 795, 735}));
    // No two keys overlap.
    std::vector<design::TwipRect> all;
    for (int i = 0; i < LetterCount; ++i)
        all.push_back(LetterRect(i));
    for (int i = 0; i < SymbolCount; ++i)
        all.push_back(SymbolRect(i));
    for (int i = 0; i < DigitCount; ++i)
        all.push_back(DigitRect(i));
    for (int i = 0; i < SmallCount; ++i)
        all.push_back(SmallButtonRect(i));
    for (int i = 0; i < LargeCount; ++i)
        all.push_back(LargeButtonRect(i));
    // The go button is added too, giving 6 + 9 + 26 + 32 + 10 + 1 = 84 rectangles, which are
    // compared pair by pair in pixels.
    all.push_back(imgBtnLL);
    for (size_t a = 0; a < all.size(); ++a)
        for (size_t b = a + 1; b < all.size(); ++b)
            EXPECT_FALSE(design::ToPixels(all[a]).intersects(design::ToPixels(all[b])))
                << a << " and " << b;
}

TEST(UrlPad, ScaledOnlyOffTheDesignScreen) {
    // 15360 by 11520 twips is the design screen. A change in either dimension, even by 15 twips,
    // turns scaling on.
    EXPECT_FALSE(NeedsScaling(15360, 11520));
    EXPECT_TRUE(NeedsScaling(19200, 11520));
    EXPECT_TRUE(NeedsScaling(15360, 11505));
}

TEST(UrlPad, GoRules) {
    const QString page = QStringLiteral("file:///srv/kiosk/My%20Page.htm");
    const QSet<QString> files{QStringLiteral("/srv/kiosk/here.htm")};
    // Only here.htm exists, so any other local path counts as missing.
    const auto exists = [&](const QString& path) { return files.contains(path); };
    struct Case {
        const char* text;
        Go go;
    };
    const Case cases[] = {
        {"", Go::Close},
        {"http://", Go::Navigate},
        {"http://example.com/", Go::Navigate},
        {"file:///srv/kiosk/My Page.htm", Go::ErrorPage}, // a file check comes first
        {"FILE:///srv/kiosk/missing.htm", Go::ErrorPage},
        {"File:///srv/kiosk/here.htm", Go::Close}, // checked, never opened
        {"file://srv/kiosk/here.htm", Go::Close},
        {"event:close", Go::Close},
        {"EVENT:LOGOFF", Go::Close},
        {" event:menuoff", Go::Close},
        {"javascript:alert(1)", Go::Close},
        {"/", Go::Navigate},
        {"www.example.com", Go::Navigate},
        {"MNT", Go::Navigate},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecideGo(QString::fromLatin1(c.text), page, exists), c.go) << c.text;

    const QString web = QStringLiteral("http://example.com/a%20b/%20");
    // The location's two %20s become spaces, so the typed text equals it exactly and the page is
    // reloaded.
    EXPECT_EQ(DecideGo(QStringLiteral("http://example.com/a b/ "), web, exists), Go::Reload);
    // Compared with the spaces put back, exactly and with letter case.
    EXPECT_EQ(DecideGo(web, web, exists), Go::Navigate);
    EXPECT_EQ(DecideGo(QStringLiteral("HTTP://example.com/a b/ "), web, exists), Go::Navigate);
    EXPECT_EQ(DecideGo(QStringLiteral("http://x/"), QString(), exists), Go::Navigate);
    // No file check available: treated as missing.
    EXPECT_EQ(DecideGo(QStringLiteral("file:///srv/kiosk/here.htm"), page, {}), Go::ErrorPage);
}

// Typed text never reaches the kiosk as a page command or a path on its disk.
TEST(UrlPad, TypedTextIsAWebAddressOrNothing) {
    struct Case {
        const char* text;
        const char* address;
    };
    const Case cases[] = {
        {"http://example.com/", "http://example.com/"},
        {"HTTPS://example.com/", "HTTPS://example.com/"},
        {"http://", "http://"},
        {"www.example.com", "http://www.example.com"},
        {"localhost:8080/a", "http://localhost:8080/a"},
        {"/", "http:///"},
        {"/home/", "http:///home/"},
        {"home", "http://home"},
        {" example.com ", "http://example.com"},
        {"HTTP://SHUTDOWN", "HTTP://SHUTDOWN"},
        {"http://reboot", "http://reboot"},
        {"MNT", "MNT"},
        {"mnt", "mnt"},
        {"shutdown", "shutdown"},
        {"event:close", ""},
        {"EVENT:SHUTDOWN", ""},
        {"event:logoff", ""},
        {"event:menuoff", ""},
        {"Event:Call?127.0.0.1_1", ""},
        {"file:///etc/passwd", ""},
        {"file:/etc", ""},
        {"javascript:alert(1)", ""},
        {"data:text/html,x", ""},
        {"about:blank", ""},
        {"ftp://host/", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TypedAddress(QString::fromLatin1(c.text)), QString::fromLatin1(c.address))
            << c.text;
}

TEST(UrlPad, LocalPathKeepsItsLeadingSlash) {
    EXPECT_EQ(LocalPath(QStringLiteral("file:///srv/a b.htm")), QStringLiteral("/srv/a b.htm"));
    EXPECT_EQ(LocalPath(QStringLiteral("FILE:///")), QStringLiteral("/"));
}
} // namespace
