// SPDX-License-Identifier: MIT
#include "printing/print_rules.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace print_rules;

namespace {

// Each case traces the rule named in the test: ".pdf" is matched in any letter case, but only as
// the very last four characters, so a query or fragment after it stops the match. Percent escapes
// earlier in the text do not matter, and the bare "pdf", with no dot, is not a document.
TEST(PrintRules, PdfDocumentsByTheirLastFourCharacters) {
    const struct {
        QString url;
        bool pdf;
    } cases[] = {
        {u"http://a/doc.PDF"_s, true},
        {u"http://a/doc.pdf"_s, true},
        {u"file:///x/Doc.Pdf"_s, true},
        {u"http://a/doc.pdf?page=2"_s, false},
        {u"http://a/doc.pdf#p2"_s, false},
        {u"http://a/my%20doc.pdf"_s, true},
        {u"http://a/doc.pd%20"_s, false},
        {u"http://a/x.htm"_s, false},
        {u"pdf"_s, false},
        {QString(), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsPdfDocument(c.url), c.pdf) << c.url.toStdString();
}

TEST(PrintRules, LimitAndTimeOutTextFollowTheDocumentKind) {
    // The first limit applies to a PDF address and the second to any other.
    EXPECT_EQ(LimitFor(u"http://a/b.pdf"_s, 60, 30), 60);
    EXPECT_EQ(LimitFor(u"http://a/b.htm"_s, 60, 30), 30);
    // The address is written exactly as given, with "%20" still escaped, after "URL= " and the
    // kind's own prefix.
    EXPECT_EQ(TimeOutLogText(u"http://a/my%20doc.pdf"_s),
              u"PDF印刷ﾀｲﾑｱｳﾄ    URL= http://a/my%20doc.pdf"_s);
    EXPECT_EQ(TimeOutLogText(u"http://a/"_s), u"Html印刷ﾀｲﾑｱｳﾄ    URL= http://a/"_s);
}

TEST(PrintRules, TheLimitPassesOnThe31stTickOf30) {
    int seconds = 0;
    int ticks = 0;
    // Counting from zero, the limit of 30 is reached only after 31 advances, one more than the
    // limit itself.
    while (!LimitReached(seconds, 30)) {
        seconds = NextLimitSecond(seconds);
        ++ticks;
    }
    EXPECT_EQ(ticks, 31);
    EXPECT_FALSE(LimitReached(32767, 0)) << "limit 0 never ends the window";
    // The counter wraps from 32767 back to 0, so it stays within a 16-bit signed range.
    EXPECT_EQ(NextLimitSecond(32767), 0);
}

TEST(PrintRules, HelperCommandLines) {
    // The verb alone, or the verb, a comma and the seconds; a limit of 0 is still written.
    EXPECT_EQ(KestrupArgument(QString::fromUtf16(VerbPageSetup)), u"ページ設定"_s);
    EXPECT_EQ(KestrupArgument(QString::fromUtf16(VerbPreview), 60), u"印刷プレビュー,60"_s);
    EXPECT_EQ(KestrupArgument(QString::fromUtf16(VerbFramePrint), 0), u"フレーム印刷,0"_s);
    EXPECT_EQ(KestrupArgument(QString::fromUtf16(VerbPrint), 45), u"印刷,45"_s);
    EXPECT_EQ(KestrupCommandLine(u"/opt/kiosk"_s, u"印刷プレビュー,60"_s),
              u"/opt/kiosk/Kestrup 印刷プレビュー,60"_s);
}

} // namespace
