// SPDX-License-Identifier: MIT
#include "apps/kestrup/kestrup_verbs.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

// Each row runs one argument through Parse; both print-preview verbs must map to one caption, and
// 0, "x" and -5 must all fall back to the default bound.
TEST(KestrupVerbs, EachVerbItsDialogAndBound) {
    const struct {
        QString argument;
        bool valid;
        QString caption;
        int seconds;
    } cases[] = {
        {u"ページ設定"_s, true, u"ページ設定"_s, kestrup::DefaultSeconds},
        {u"印刷プレビュー,60"_s, true, u"印刷プレビュー"_s, 60},
        {u"フレーム印刷,45"_s, true, u"印刷プレビュー"_s, 45},
        {u"印刷,30"_s, true, u"印刷"_s, 30},
        {u"印刷,0"_s, true, u"印刷"_s, kestrup::DefaultSeconds},
        {u"印刷,x"_s, true, u"印刷"_s, kestrup::DefaultSeconds},
        {u"印刷,-5"_s, true, u"印刷"_s, kestrup::DefaultSeconds},
        {u"削除,5"_s, false, QString(), 5},
        {QString(), false, QString(), kestrup::DefaultSeconds},
    };
    for (const auto& c : cases) {
        const kestrup::Task t = kestrup::Parse(c.argument);
        // The argument is streamed after each expectation so that a failing row names itself in
        // the test output.
        EXPECT_EQ(t.valid, c.valid) << c.argument.toStdString();
        EXPECT_EQ(t.caption, c.caption) << c.argument.toStdString();
        EXPECT_EQ(t.seconds, c.seconds) << c.argument.toStdString();
    }
}
