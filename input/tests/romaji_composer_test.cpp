// SPDX-License-Identifier: MIT
#include "input/romaji_composer.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

struct Case {
    const char* romaji;
    const char16_t* kana;
};

// Among the cases: a lone or final n becomes ん, a doubled consonant becomes っ, and n'y separates ん
// from や. Pairs that are not romaji, digits and the empty string come back as typed.
const Case cases[] = {
    {"aiueo", u"あいうえお"},
    {"ka", u"か"},
    {"KA", u"か"},
    {"kanji", u"かんじ"},
    {"nihongo", u"にほんご"},
    {"konnnichiha", u"こんにちは"},
    {"nn", u"ん"},
    {"n", u"ん"},
    {"kan", u"かん"},
    {"kon'ya", u"こんや"},
    {"konya", u"こにゃ"},
    {"sinbun", u"しんぶん"},
    {"kitte", u"きって"},
    {"zassi", u"ざっし"},
    {"matcha", u"まっちゃ"},
    {"xa", u"ぁ"},
    {"la", u"ぁ"},
    {"xya", u"ゃ"},
    {"xyu", u"ゅ"},
    {"xyo", u"ょ"},
    {"xtu", u"っ"},
    {"xtsu", u"っ"},
    {"shi", u"し"},
    {"chi", u"ち"},
    {"tsu", u"つ"},
    {"fu", u"ふ"},
    {"ja", u"じゃ"},
    {"kyou", u"きょう"},
    {"wo", u"を"},
    {"wa", u"わ"},
    {"ra-menn", u"らーめん"},
    {"[a],i.", u"「あ」、い。"},
    {"kq", u"kq"},
    {"k1", u"k1"},
    {"123", u"123"},
    {"", u""},
};

// Runs ComposesHiragana once for each entry of cases.
class Romaji : public ::testing::TestWithParam<Case> {};

TEST_P(Romaji, ComposesHiragana) {
    EXPECT_EQ(romaji::ToHiragana(QString::fromLatin1(GetParam().romaji)),
              QString::fromUtf16(GetParam().kana));
}

INSTANTIATE_TEST_SUITE_P(Cases, Romaji, ::testing::ValuesIn(cases));

// The keyboard's hiragana page: every key of columns 1..17, with its row's vowel.
TEST(RomajiKeyboard, EveryKanaKeyGivesItsKana) {
    // Null columns are skipped; the rows they stand for are checked by the three calls after the
    // loop.
    const char* consonants[] = {"",  "k",     "s", "t", "n", "h", "m", nullptr,
                                "r", nullptr, "x", "g", "z", "d", "b", "p"};
    const char16_t* expected[] = {u"あいうえお", u"かきくけこ", u"さしすせそ", u"たちつてと",
                                  u"なにぬねの", u"はひふへほ", u"まみむめも", nullptr,
                                  u"らりるれろ", nullptr,       u"ぁぃぅぇぉ", u"がぎぐげご",
                                  u"ざじずぜぞ", u"だぢづでど", u"ばびぶべぼ", u"ぱぴぷぺぽ"};
    const char vowels[] = "aiueo";
    for (int col = 0; col < 16; ++col) {
        if (!consonants[col])
            continue;
        for (int row = 0; row < 5; ++row) {
            const QString typed = QString::fromLatin1(consonants[col]) + QLatin1Char(vowels[row]);
            // The expected kana is the row-th character of that column's five-kana string, e.g.
            // "ki" is き.
            EXPECT_EQ(romaji::ToHiragana(typed), QString(QString::fromUtf16(expected[col])[row]))
                << typed.toStdString();
        }
    }
    EXPECT_EQ(romaji::ToHiragana(QStringLiteral("yayuyo")), u"やゆよ"_s);
    EXPECT_EQ(romaji::ToHiragana(QStringLiteral("wawonn")), u"わをん"_s);
    EXPECT_EQ(romaji::ToHiragana(QStringLiteral("xyaxyuxyoxtu")), u"ゃゅょっ"_s);
}

// n waits in the preedit until the next letter: k turns it into ん. A second k turns the first into
// っ.
TEST(RomajiComposer, PreeditShowsWaitingLetters) {
    romaji::Composer c;
    c.feed(u'k');
    EXPECT_EQ(c.preedit(), u"k"_s);
    c.feed(u'a');
    c.feed(u'n');
    EXPECT_EQ(c.preedit(), u"かn"_s);
    c.feed(u'k');
    EXPECT_EQ(c.preedit(), u"かんk"_s);
    c.feed(u'k');
    EXPECT_EQ(c.preedit(), u"かんっk"_s);
}

// backspace returns true while it removed something and false once the composer is empty.
TEST(RomajiComposer, BackspaceRemovesWaitingLetterThenKana) {
    romaji::Composer c;
    for (QChar ch : u"kak"_s)
        c.feed(ch);
    ASSERT_TRUE(c.backspace());
    EXPECT_EQ(c.preedit(), u"か"_s);
    ASSERT_TRUE(c.backspace());
    EXPECT_TRUE(c.isEmpty());
    EXPECT_FALSE(c.backspace());
}

// take ends a waiting n as ん, empties the composer, and returns an empty string when nothing is
// left.
TEST(RomajiComposer, TakeEmptiesAndEndsWaitingN) {
    romaji::Composer c;
    for (QChar ch : u"hon"_s)
        c.feed(ch);
    EXPECT_EQ(c.take(), u"ほん"_s);
    EXPECT_TRUE(c.isEmpty());
    EXPECT_EQ(c.take(), QString());
}

// Only hiragana are mapped: ゔ becomes ヴ and ゝ becomes ヽ, while ー, 、, kanji, Latin letters and
// katakana stay as they are.
TEST(RomajiKatakana, ConvertsHiraganaOnly) {
    EXPECT_EQ(romaji::ToKatakana(u"かんじ"_s), u"カンジ"_s);
    EXPECT_EQ(romaji::ToKatakana(u"ぁっゃゔー、ゝ"_s), u"ァッャヴー、ヽ"_s);
    EXPECT_EQ(romaji::ToKatakana(u"漢字abcカ"_s), u"漢字abcカ"_s);
}

} // namespace
