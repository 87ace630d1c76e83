// SPDX-License-Identifier: MIT
#include "platform/web/page_bridge.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace platform;
namespace bridge = platform::bridge;

namespace {

// Any 32-character lowercase hex string works as the shared tag; each test prepends it to a
// message and also passes it as the expected token.
const QString token = u"0123456789abcdef0123456789abcdef"_s;

TEST(PageBridge, ReadsAClickReport) {
    // A report is the token, a colon, a kind, a colon and a JSON object; for the click kind the
    // keys tag, type, editable, html and url fill the PageClick fields checked below.
    const auto event = bridge::parseReport(
        token,
        token +
            uR"(:click:{"tag":"INPUT","type":"text","editable":false,"html":"<input type=\"text\">",)"
            uR"("url":"http://a.example/f.htm"})"_s);
    ASSERT_TRUE(event);
    const auto* click = std::get_if<bridge::Click>(&*event);
    ASSERT_NE(click, nullptr);
    EXPECT_EQ(click->click.tagName, u"INPUT"_s);
    EXPECT_EQ(click->click.type, u"text"_s);
    EXPECT_FALSE(click->click.contentEditable);
    EXPECT_EQ(click->click.outerHtml, u"<input type=\"text\">"_s);
    EXPECT_EQ(click->click.documentUrl, u"http://a.example/f.htm"_s);
}

TEST(PageBridge, ReadsTheOtherReports) {
    // Wheel and move reports carry no fields of their own, so an empty object is enough for each.
    EXPECT_TRUE(
        std::holds_alternative<bridge::Wheel>(*bridge::parseReport(token, token + u":wheel:{}"_s)));
    EXPECT_TRUE(std::holds_alternative<bridge::MouseMove>(
        *bridge::parseReport(token, token + u":move:{}"_s)));
    const auto frame =
        bridge::parseReport(token, token + uR"(:frame:{"url":"file:///tmp/f.htm"})"_s);
    ASSERT_TRUE(frame);
    // A frame report keeps its url exactly as sent, here a file address.
    EXPECT_EQ(std::get<bridge::FrameLoaded>(*frame).url, u"file:///tmp/f.htm"_s);
}

// Page scripts write to the same console; nothing but an exact, well-formed report may pass.
TEST(PageBridge, IgnoresAnythingElse) {
    // One case for each way a message can fall short: no separator, no kind, no body, a body that
    // is not JSON or not an object, an unknown kind, a frame with an empty url, and a tag that is
    // one character too long, one too short, or different.
    const QString cases[] = {
        u""_s,
        u"hello"_s,
        token,
        token + u":"_s,
        token + u":click"_s,
        token + u":click:"_s,
        token + u":click:not json"_s,
        token + u":click:[1,2]"_s,
        token + u":unknown:{}"_s,
        token + uR"(:frame:{"url":""})"_s,
        token + u"x:wheel:{}"_s,                        // longer tag
        token.left(31) + u":wheel:{}"_s,                // shorter tag
        u"ffffffffffffffffffffffffffffffff:wheel:{}"_s, // another tag
        u":wheel:{}"_s,
    };
    for (const QString& message : cases)
        EXPECT_FALSE(bridge::parseReport(token, message)) << message.toStdString();
    // With an empty expected token, a message that starts right at the colon is still rejected.
    EXPECT_FALSE(bridge::parseReport(QString(), u":wheel:{}"_s));
}

TEST(PageBridge, CutsOverlongOuterHtml) {
    // The html value is 100 characters over the limit; the report must be kept, with the html cut
    // to exactly pageClickHtmlLimit.
    const QString html(pageClickHtmlLimit + 100, u'x');
    const auto event = bridge::parseReport(
        token,
        token + uR"(:click:{"tag":"DIV","type":"","editable":true,"html":")"_s + html + u"\"}"_s);
    ASSERT_TRUE(event);
    const auto& click = std::get<bridge::Click>(*event).click;
    EXPECT_EQ(click.outerHtml.size(), pageClickHtmlLimit);
    EXPECT_TRUE(click.contentEditable);
}

TEST(PageBridge, TokensAreRandomAndFullLength) {
    const QString a = bridge::makeToken();
    const QString b = bridge::makeToken();
    // Two calls giving different tokens is the randomness check; the pattern then demands exactly
    // 32 lowercase hex digits.
    EXPECT_NE(a, b);
    EXPECT_TRUE(QRegularExpression(u"^[0-9a-f]{32}$"_s).match(a).hasMatch()) << a.toStdString();
}

TEST(PageBridge, ReporterScriptCarriesTheToken) {
    const QString script = bridge::reporterScript(token);
    // The token must appear as a single-quoted JavaScript string, and neither placeholder may be
    // left in the script.
    EXPECT_TRUE(script.contains(u"'"_s + token + u"'"_s));
    EXPECT_FALSE(script.contains(u"@TOKEN@"_s));
    EXPECT_FALSE(script.contains(u"@LIMIT@"_s));
    // The close hook must mention the address that windowCloseUrl returns.
    EXPECT_TRUE(bridge::closeHookScript().contains(bridge::windowCloseUrl()));
}

TEST(PageBridge, ZoomTable) {
    const std::pair<int, std::optional<double>> cases[] = {
        {-1, std::nullopt}, {0, 0.8}, {1, 0.9}, {2, 1.0}, {3, 1.2}, {4, 1.4}, {5, std::nullopt}};
    for (const auto& [step, factor] : cases)
        EXPECT_EQ(bridge::zoomFactorForStep(step), factor) << step;
}

} // namespace
