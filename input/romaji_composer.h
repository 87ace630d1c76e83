// SPDX-License-Identifier: MIT
#pragma once
#include <QString>

namespace romaji {

// Romaji typed letter by letter into hiragana, the way the usual Japanese input methods read it:
// "ka" か, "kya" きゃ, "nn" and "n" before a consonant ん, a doubled consonant っ, "x"/"l" before
// a vowel the small kana, ".", ",", "-", "[", "]" the Japanese punctuation. Letters that start
// no syllable stay as they were typed.
class Composer {
public:
    // One typed character (letters in either case).
    void feed(QChar c);
    // Kana so far followed by the letters still waiting for their syllable.
    QString preedit() const { return m_kana + m_pending; }
    // Ends the composition: a waiting "n" becomes ん, other waiting letters stay letters.
    // Returns the text and empties the composer.
    QString take();
    // Removes the last waiting letter or, when none waits, the last kana. False when empty.
    bool backspace();
    bool isEmpty() const { return m_kana.isEmpty() && m_pending.isEmpty(); }
    void clear();

private:
    void flushPending();
    QString m_kana;
    QString m_pending;
};

// The whole composition of a string of romaji (for tables of cases and tools).
QString ToHiragana(const QString& romaji);

// Hiragana to katakana; everything else unchanged.
QString ToKatakana(const QString& text);

} // namespace romaji
