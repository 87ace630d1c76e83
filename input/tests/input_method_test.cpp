// SPDX-License-Identifier: MIT
#include "input/input_method.h"

#include "input/key_table.h"
#include "platform/ime/kana_kanji_converter.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Each reading asked for is appended to readings, so tests can count how often a conversion ran.
// Only かんじ has candidates, three of them in this order, which lets a test see the wrap after the
// third.
class FakeConverter : public platform::ime::KanaKanjiConverter {
public:
    QStringList candidates(const QString& reading) override {
        readings.append(reading);
        if (reading == u"かんじ"_s)
            return {u"感じ"_s, u"漢字"_s, u"幹事"_s};
        return {};
    }
    QStringList readings;
};

// The field as the page would show it: committed text plus the pending text.
struct Field {
    QString text;
    QString preedit;
    QString plainKeys; // keys the input method let through, by their text
    // Mirrors what the page gets from one Outcome: the commit is appended, and preedit is replaced
    // only when the outcome says it changed or something was committed. Keys the method did not
    // consume are recorded under the text passed in.
    void apply(const ime::Outcome& o, const QString& keyText) {
        text += o.commit;
        if (o.preeditChanged || !o.commit.isEmpty())
            preedit = o.preedit;
        if (!o.consumed)
            plainKeys += keyText;
    }
};

class InputMethodTest : public ::testing::Test {
protected:
    // Each test starts with the input method open, so letters compose kana unless the test closes
    // it.
    void SetUp() override { method.setOpen(true); }
    // Keys whose text is empty, such as cursor keys, Convert and F7, are recorded as "?" when they
    // pass through. That lets a test see that they reached the page.
    void press(int vkCode, bool shift = false) {
        const auto k = key_table::Translate(vkCode, shift);
        ASSERT_TRUE(k.has_value());
        field.apply(method.key(vkCode, shift, k->text), k->text.isEmpty() ? u"?"_s : k->text);
    }
    // Lowercase a to z become the uppercase codes that letter keys send, so "ka" presses 'K' then
    // 'A'. Other characters are passed as they are.
    void type(const char* letters) {
        for (const char* p = letters; *p; ++p)
            press(*p >= 'a' && *p <= 'z' ? *p - 'a' + 'A' : *p);
    }

    FakeConverter converter;
    // Declared after converter, so converter is constructed first and outlives the method that
    // points to it.
    ime::InputMethod method{&converter};
    Field field;
};

TEST_F(InputMethodTest, RomajiShowsPendingKanaAndEnterCommits) {
    type("ka");
    EXPECT_EQ(field.preedit, u"か"_s);
    EXPECT_TRUE(field.text.isEmpty());
    press(vk::Return);
    EXPECT_EQ(field.text, u"か"_s);
    EXPECT_TRUE(field.preedit.isEmpty());
    EXPECT_TRUE(field.plainKeys.isEmpty()) << "Enter that commits must not reach the page";
}

TEST_F(InputMethodTest, EnterWithNothingPendingGoesToThePage) {
    press(vk::Return);
    EXPECT_EQ(field.plainKeys, u"\r"_s);
}

TEST_F(InputMethodTest, F7TurnsPendingIntoKatakanaThenEnterCommits) {
    type("ka");
    press(vk::F7);
    EXPECT_EQ(field.preedit, u"カ"_s);
    press(vk::Return);
    EXPECT_EQ(field.text, u"カ"_s);
}

TEST_F(InputMethodTest, KatakanaPageKeySequenceCommitsInOneTouch) {
    // One key of the katakana page: its romaji, F7, Enter.
    for (const char* key : {"ki", "nn", "gu"}) {
        type(key);
        press(vk::F7);
        press(vk::Return);
    }
    EXPECT_EQ(field.text, u"キング"_s);
    EXPECT_TRUE(field.preedit.isEmpty());
}

// Trace: the first Convert gives 感じ (index 0), then 漢字 and 幹事, and the fourth wraps to 感じ. The
// fifth gives 漢字 again, and Return commits it.
TEST_F(InputMethodTest, ConvertStepsThroughCandidatesAndWraps) {
    type("kanji");
    press(vk::Convert);
    EXPECT_EQ(field.preedit, u"感じ"_s);
    EXPECT_EQ(converter.readings, QStringList{u"かんじ"_s}) << "trailing n must be ん";
    press(vk::Convert);
    EXPECT_EQ(field.preedit, u"漢字"_s);
    press(vk::Convert);
    press(vk::Convert);
    EXPECT_EQ(field.preedit, u"感じ"_s);
    press(vk::Convert);
    press(vk::Return);
    EXPECT_EQ(field.text, u"漢字"_s);
    EXPECT_EQ(converter.readings.size(), 1) << "stepping must not convert again";
}

// Once Return has committed, nothing is pending, so the last Space is not consumed and reaches the
// page as " ".
TEST_F(InputMethodTest, SpaceConvertsPendingTextAndIsASpaceOtherwise) {
    type("kanji");
    press(vk::Space);
    EXPECT_EQ(field.preedit, u"感じ"_s);
    press(vk::Space);
    EXPECT_EQ(field.preedit, u"漢字"_s);
    press(vk::Return);
    press(vk::Space);
    EXPECT_EQ(field.text, u"漢字"_s);
    EXPECT_EQ(field.plainKeys, u" "_s);
}

TEST_F(InputMethodTest, ConvertWithNothingPendingDoesNothing) {
    press(vk::Convert);
    EXPECT_TRUE(field.plainKeys.isEmpty());
    EXPECT_TRUE(field.text.isEmpty());
    EXPECT_TRUE(converter.readings.isEmpty());
}

// Each z before another z becomes っ, and "za" ends as ざ. The fake converter has no candidates for
// that reading, so the kana stay.
TEST_F(InputMethodTest, ConvertWithoutCandidatesKeepsTheKana) {
    type("zzz");
    type("a");
    press(vk::Convert);
    EXPECT_EQ(field.preedit, u"っっざ"_s);
}

// Letters typed while a candidate is shown commit the candidate first and then start a new
// reading.
TEST_F(InputMethodTest, TypingAfterConversionCommitsItFirst) {
    type("kanji");
    press(vk::Convert);
    press(vk::Convert);
    type("wo");
    EXPECT_EQ(field.text, u"漢字"_s);
    EXPECT_EQ(field.preedit, u"を"_s);
}

// The first Escape is consumed and drops the converted text without committing. The second finds
// nothing pending and passes through.
TEST_F(InputMethodTest, EscapeCancelsPendingText) {
    type("kanji");
    press(vk::Convert);
    press(vk::Escape);
    EXPECT_TRUE(field.preedit.isEmpty());
    EXPECT_TRUE(field.text.isEmpty());
    EXPECT_TRUE(field.plainKeys.isEmpty());
    press(vk::Escape);
    EXPECT_EQ(field.plainKeys, u"\x1b"_s) << "Escape with nothing pending belongs to the page";
}

// "kak" is か plus a waiting k. Back removes the k, then か, and only the third Back reaches the
// page.
TEST_F(InputMethodTest, BackspaceEditsPendingTextThenThePage) {
    type("kak");
    press(vk::Back);
    EXPECT_EQ(field.preedit, u"か"_s);
    press(vk::Back);
    EXPECT_TRUE(field.preedit.isEmpty());
    EXPECT_TRUE(field.plainKeys.isEmpty());
    press(vk::Back);
    EXPECT_EQ(field.plainKeys, u"\b"_s);
}

// Back on a converted candidate returns to the reading minus its last kana: かんじ becomes かん.
// Composition then continues from there.
TEST_F(InputMethodTest, BackspaceAfterConversionReturnsToTheShortenedReading) {
    type("kanji");
    press(vk::Convert);
    press(vk::Back);
    EXPECT_EQ(field.preedit, u"かん"_s);
    type("ja");
    EXPECT_EQ(field.preedit, u"かんじゃ"_s);
}

// setOpen returns an Outcome like a key does. It is applied with empty key text because no key is
// involved.
TEST_F(InputMethodTest, ClosingCommitsPendingText) {
    type("ne");
    field.apply(method.setOpen(false), {});
    EXPECT_EQ(field.text, u"ね"_s);
    EXPECT_TRUE(field.preedit.isEmpty());
    EXPECT_FALSE(method.isOpen());
}

// The waiting n of "hon" is committed as ん, not dropped.
TEST_F(InputMethodTest, ClosingCommitsAWaitingN) {
    type("hon");
    field.apply(method.setOpen(false), {});
    EXPECT_EQ(field.text, u"ほん"_s);
}

// When closed, letters pass through unconsumed, and Convert also passes through, recorded as "?".
TEST_F(InputMethodTest, ClosedLettersAreLetters) {
    field.apply(method.setOpen(false), {});
    type("ka");
    press(vk::Convert);
    EXPECT_EQ(field.plainKeys, u"ka?"_s);
    EXPECT_TRUE(field.preedit.isEmpty());
}

// Left commits す first and is then let through to the page.
TEST_F(InputMethodTest, CursorKeyCommitsPendingThenMoves) {
    type("su");
    press(vk::Left);
    EXPECT_EQ(field.text, u"す"_s);
    EXPECT_EQ(field.plainKeys, u"?"_s);
}

// Even with nothing pending, these keys go into the pending text as Japanese punctuation rather
// than ASCII.
TEST_F(InputMethodTest, JapanesePunctuationFromTheKanaColumn) {
    press(vk::OemPeriod);
    press(vk::OemComma);
    press(vk::Subtract);
    press(vk::Oem4);
    press(vk::Oem6);
    EXPECT_EQ(field.preedit, u"。、ー「」"_s);
}

// Closing commits あ, so reopening starts empty, and the later い with Return appends to give あい.
TEST_F(InputMethodTest, ReopeningKeepsNothingPending) {
    type("a");
    field.apply(method.setOpen(false), {});
    field.apply(method.setOpen(true), {});
    EXPECT_FALSE(method.hasPending());
    type("i");
    press(vk::Return);
    EXPECT_EQ(field.text, u"あい"_s);
}

} // namespace
