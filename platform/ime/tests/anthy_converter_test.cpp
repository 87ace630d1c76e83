// SPDX-License-Identifier: MIT
#include "platform/ime/kana_kanji_converter.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>

using namespace Qt::StringLiterals;

namespace {

// Anthy keeps a lock file in the home folder; a test must not touch the real one.
class AnthyConverterTest : public ::testing::Test {
protected:
    // HOME must point at the temporary folder before the first converter is made, because
    // anthy_init runs only once per process and keeps whatever home it saw then.
    static void SetUpTestSuite() {
        home = new QTemporaryDir;
        ASSERT_TRUE(home->isValid());
        setenv("HOME", QFile::encodeName(home->path()).constData(), 1);
    }
    static void TearDownTestSuite() {
        // Deleting the QTemporaryDir removes the folder along with Anthy's lock file.
        delete home;
        home = nullptr;
    }
    static inline QTemporaryDir* home = nullptr;
};

TEST_F(AnthyConverterTest, KanjiReadingGivesKanjiCandidates) {
    auto converter = platform::ime::CreateAnthyConverter();
    const QStringList candidates = converter->candidates(u"かんじ"_s);
    ASSERT_GE(candidates.size(), 2);
    EXPECT_TRUE(candidates.contains(u"漢字"_s)) << candidates.join(u' ').toStdString();
    QStringList unique = candidates;
    // removeDuplicates returns how many entries it dropped, so 0 proves the list had no repeats.
    EXPECT_EQ(unique.removeDuplicates(), 0);
}

TEST_F(AnthyConverterTest, LongerReadingOffersAWholeSentenceFirst) {
    auto converter = platform::ime::CreateAnthyConverter();
    const QStringList candidates = converter->candidates(u"わたしのなまえ"_s);
    ASSERT_FALSE(candidates.isEmpty());
    // The first candidate is the joined best reading of all Anthy's phrases, so it holds the kanji
    // of the later phrase too.
    EXPECT_TRUE(candidates.first().contains(u"名前"_s)) << candidates.first().toStdString();
}

TEST_F(AnthyConverterTest, EmptyAndNonKanaReadingsAreSafe) {
    auto converter = platform::ime::CreateAnthyConverter();
    EXPECT_TRUE(converter->candidates(QString()).isEmpty());
    // Whatever Anthy makes of these, it must answer without crashing.
    converter->candidates(u"abc123"_s);
    // 3000 characters exceed the 100-character limit, so the converter returns nothing without
    // calling Anthy.
    EXPECT_TRUE(converter->candidates(QString(3000, u'あ')).isEmpty());
    converter->candidates(u"\U0001F600"_s);
}

TEST_F(AnthyConverterTest, NothingIsLearnt) {
    auto converter = platform::ime::CreateAnthyConverter();
    // At least two candidates are needed, so a learnt reordering would show in the comparison
    // below.
    const QStringList first = converter->candidates(u"きしゃ"_s);
    ASSERT_GE(first.size(), 2);
    for (int i = 0; i < 5; ++i)
        converter->candidates(u"きしゃ"_s);
    // Repeated lookups leave the order unchanged, because each lookup resets the context without
    // committing a choice.
    EXPECT_EQ(converter->candidates(u"きしゃ"_s), first);
}

} // namespace
