// SPDX-License-Identifier: MIT
#include "platform/cp932.h"

#include <gtest/gtest.h>

using platform::fromCp932;
using platform::isValidCp932;
using platform::toCp932;

TEST(Cp932, RoundTripsJapaneseAndAscii) {
    struct Case {
        const char* utf8;
        QByteArray cp932;
    };
    const Case cases[] = {
        {"abc 123", QByteArray("abc 123")},
        {"起動エラー", QByteArray("\x8b\x4e\x93\xae\x83\x47\x83\x89\x81\x5b")},
        {"：", QByteArray("\x81\x46")},                // full-width colon of the telop labels
        {"ｱｲｳ", QByteArray("\xb1\xb2\xb3")},           // half-width katakana, one byte each
        {"①", QByteArray("\x87\x40")},                 // NEC extension, CP932 only
        {"～", QByteArray("\x81\x60")},                // U+FF5E, the CP932 wave dash
        {"\r\n", QByteArray("\r\n")},
    };
    // Each case must convert both ways and count as valid CP932.
    for (const Case& c : cases) {
        const QString text = QString::fromUtf8(c.utf8);
        EXPECT_EQ(toCp932(text), c.cp932) << c.utf8;
        EXPECT_EQ(fromCp932(c.cp932), text) << c.utf8;
        EXPECT_TRUE(isValidCp932(c.cp932)) << c.utf8;
    }
}

TEST(Cp932, InvalidBytesBecomeReplacementWithoutLosingTheRest) {
    // 0x81 0x20 is a lead byte followed by an invalid trail; 0xA0 is unassigned.
    const QByteArray bytes("A\x81\x20" "B\xa0" "C", 6);
    const QString text = fromCp932(bytes);
    EXPECT_FALSE(isValidCp932(bytes));
    // The valid bytes around the faults survive: A first, C last, B somewhere between, and at
    // least one U+FFFD.
    EXPECT_TRUE(text.startsWith(u'A'));
    EXPECT_TRUE(text.endsWith(u'C'));
    EXPECT_TRUE(text.contains(u'B'));
    EXPECT_TRUE(text.contains(QChar(0xFFFD)));
}

TEST(Cp932, TruncatedLeadByteAtEndIsReplaced) {
    // A lead byte with no trail yields one U+FFFD after the x.
    EXPECT_EQ(fromCp932(QByteArray("x\x82", 2)), QStringView(u"x\uFFFD").toString());
}

TEST(Cp932, UnmappableCharactersBecomeQuestionMarks) {
    // é has no CP932 form, so toCp932 writes a question mark in its place and keeps the letters
    // around it.
    EXPECT_EQ(toCp932(QString::fromUtf8("a\u00e9b")), QByteArray("a?b"));
}

TEST(Cp932, LargeInputConvertsCompletely) {
    QString text;
    for (int i = 0; i < 100000; ++i)
        text += QString::fromUtf8("あA");
    const QByteArray bytes = toCp932(text);
    // 300000 = 100000 pairs of three bytes each: two for the kana, one for the ASCII letter.
    EXPECT_EQ(bytes.size(), 300000);
    EXPECT_EQ(fromCp932(bytes), text);
}
