// SPDX-License-Identifier: MIT
#include "input/romaji_composer.h"

#include <QHash>

namespace romaji {
namespace {

// Syllables: consonant part and the kana for the vowels a, i, u, e, o (empty: no such
// syllable). No entry is the beginning of another, so a match is final at once.
struct Row {
    // Prefix added before each vowel; the empty one gives the bare vowels.
    const char* consonant;
    const char16_t* kana[5];
};

// Each row yields five consonant+vowel syllables, for example ky + o = kyo → きょ; table() turns
// them into its hash.
constexpr Row rows[] = {
    {"", {u"あ", u"い", u"う", u"え", u"お"}},
    {"k", {u"か", u"き", u"く", u"け", u"こ"}},
    {"ky", {u"きゃ", u"きぃ", u"きゅ", u"きぇ", u"きょ"}},
    {"g", {u"が", u"ぎ", u"ぐ", u"げ", u"ご"}},
    {"gy", {u"ぎゃ", u"ぎぃ", u"ぎゅ", u"ぎぇ", u"ぎょ"}},
    {"s", {u"さ", u"し", u"す", u"せ", u"そ"}},
    {"sh", {u"しゃ", u"し", u"しゅ", u"しぇ", u"しょ"}},
    {"sy", {u"しゃ", u"しぃ", u"しゅ", u"しぇ", u"しょ"}},
    {"z", {u"ざ", u"じ", u"ず", u"ぜ", u"ぞ"}},
    {"zy", {u"じゃ", u"じぃ", u"じゅ", u"じぇ", u"じょ"}},
    {"j", {u"じゃ", u"じ", u"じゅ", u"じぇ", u"じょ"}},
    {"jy", {u"じゃ", u"じぃ", u"じゅ", u"じぇ", u"じょ"}},
    {"t", {u"た", u"ち", u"つ", u"て", u"と"}},
    {"ty", {u"ちゃ", u"ちぃ", u"ちゅ", u"ちぇ", u"ちょ"}},
    {"ch", {u"ちゃ", u"ち", u"ちゅ", u"ちぇ", u"ちょ"}},
    {"cy", {u"ちゃ", u"ちぃ", u"ちゅ", u"ちぇ", u"ちょ"}},
    {"ts", {u"つぁ", u"つぃ", u"つ", u"つぇ", u"つぉ"}},
    {"th", {u"てゃ", u"てぃ", u"てゅ", u"てぇ", u"てょ"}},
    {"d", {u"だ", u"ぢ", u"づ", u"で", u"ど"}},
    {"dy", {u"ぢゃ", u"ぢぃ", u"ぢゅ", u"ぢぇ", u"ぢょ"}},
    {"dh", {u"でゃ", u"でぃ", u"でゅ", u"でぇ", u"でょ"}},
    {"n", {u"な", u"に", u"ぬ", u"ね", u"の"}},
    {"ny", {u"にゃ", u"にぃ", u"にゅ", u"にぇ", u"にょ"}},
    {"h", {u"は", u"ひ", u"ふ", u"へ", u"ほ"}},
    {"hy", {u"ひゃ", u"ひぃ", u"ひゅ", u"ひぇ", u"ひょ"}},
    {"f", {u"ふぁ", u"ふぃ", u"ふ", u"ふぇ", u"ふぉ"}},
    {"b", {u"ば", u"び", u"ぶ", u"べ", u"ぼ"}},
    {"by", {u"びゃ", u"びぃ", u"びゅ", u"びぇ", u"びょ"}},
    {"p", {u"ぱ", u"ぴ", u"ぷ", u"ぺ", u"ぽ"}},
    {"py", {u"ぴゃ", u"ぴぃ", u"ぴゅ", u"ぴぇ", u"ぴょ"}},
    {"v", {u"ゔぁ", u"ゔぃ", u"ゔ", u"ゔぇ", u"ゔぉ"}},
    {"m", {u"ま", u"み", u"む", u"め", u"も"}},
    {"my", {u"みゃ", u"みぃ", u"みゅ", u"みぇ", u"みょ"}},
    {"y", {u"や", u"い", u"ゆ", u"いぇ", u"よ"}},
    {"r", {u"ら", u"り", u"る", u"れ", u"ろ"}},
    {"ry", {u"りゃ", u"りぃ", u"りゅ", u"りぇ", u"りょ"}},
    {"w", {u"わ", u"うぃ", u"う", u"うぇ", u"を"}},
    {"c", {u"か", u"し", u"く", u"せ", u"こ"}},
    {"q", {u"くぁ", u"くぃ", u"く", u"くぇ", u"くぉ"}},
    {"x", {u"ぁ", u"ぃ", u"ぅ", u"ぇ", u"ぉ"}},
    {"l", {u"ぁ", u"ぃ", u"ぅ", u"ぇ", u"ぉ"}},
    {"xy", {u"ゃ", u"ぃ", u"ゅ", u"ぇ", u"ょ"}},
    {"ly", {u"ゃ", u"ぃ", u"ゅ", u"ぇ", u"ょ"}},
};

// Syllables that do not fit the consonant-vowel pattern, plus the punctuation.
struct Extra {
    const char* romaji;
    const char16_t* kana;
};

constexpr Extra extras[] = {
    {"nn", u"ん"},   {"n'", u"ん"},  {"xtu", u"っ"}, {"ltu", u"っ"}, {"xtsu", u"っ"},
    {"ltsu", u"っ"}, {"xwa", u"ゎ"}, {"lwa", u"ゎ"}, {"xka", u"ゕ"}, {"xke", u"ゖ"},
    {"wyi", u"ゐ"},  {"wye", u"ゑ"}, {"-", u"ー"},   {".", u"。"},   {",", u"、"},
    {"[", u"「"},    {"]", u"」"},
};

// Lookup built once: syllables maps full romaji to kana, and prefixes holds each shorter
// beginning, so feed can tell a letter that may still become a syllable from one that cannot.
struct Table {
    QHash<QString, QString> syllables;
    QHash<QString, bool> prefixes; // every proper beginning of a syllable
};

// Built on first use in a function-local static, which C++ initializes once. For kya, add also
// records the prefixes k and ky.
const Table& table() {
    static const Table t = [] {
        Table t;
        auto add = [&t](const QString& romaji, const QString& kana) {
            t.syllables.insert(romaji, kana);
            // Only proper prefixes are recorded: the loop stops before n reaches the full length.
            for (qsizetype n = 1; n < romaji.size(); ++n)
                t.prefixes.insert(romaji.left(n), true);
        };
        static constexpr char vowels[] = "aiueo";
        for (const Row& row : rows) {
            for (int v = 0; v < 5; ++v)
                add(QString::fromLatin1(row.consonant) + QLatin1Char(vowels[v]),
                    QString::fromUtf16(row.kana[v]));
        }
        for (const Extra& e : extras)
            add(QString::fromLatin1(e.romaji), QString::fromUtf16(e.kana));
        return t;
    }();
    return t;
}

bool isVowel(QChar c) {
    return QStringLiteral("aiueo").contains(c);
}

// Only ASCII small letters other than vowels qualify; feed lowers the letter before this check, so
// capitals count too.
bool isConsonant(QChar c) {
    return c >= u'a' && c <= u'z' && !isVowel(c);
}

} // namespace

// Tries the waiting letters plus the new one first as a whole syllable, then as the beginning of
// one. Traced for kya: k and ky wait, and a completes きゃ.
void Composer::feed(QChar typed) {
    const QChar c = typed.toLower();
    const Table& t = table();
    // Matching uses the lowered letter, so KA and ka both give か; the original is kept for text
    // that starts nothing.
    const QString candidate = m_pending + c;
    if (const auto it = t.syllables.constFind(candidate); it != t.syllables.cend()) {
        m_kana += *it;
        m_pending.clear();
        return;
    }
    if (t.prefixes.contains(candidate)) {
        m_pending = candidate;
        return;
    }
    // Nothing is waiting and the letter begins nothing, for example 3 or ?, so it goes in with its
    // original case.
    if (m_pending.isEmpty()) {
        // Starts nothing: digits, other symbols and stray characters go in as typed.
        m_kana += typed;
        return;
    }
    // The waiting letters and c make no syllable.
    if (m_pending == u"n" && c != u'y') {
        m_kana += u'ん';
        m_pending.clear();
        feed(typed);
        return;
    }
    // A doubled consonant, or t before c as in tch, becomes っ and the second letter waits: kk
    // leaves っ with k waiting.
    if (m_pending.size() == 1 && isConsonant(c) &&
        (m_pending.at(0) == c || (m_pending == u"t" && c == u'c'))) {
        m_kana += u'っ';
        m_pending = c;
        return;
    }
    // Any other dead end gives up the waiting letters as small-case text and retries the letter
    // alone. The retry starts with nothing pending, so the recursion ends within one more call.
    m_kana += m_pending;
    m_pending.clear();
    feed(typed);
}

void Composer::flushPending() {
    // A waiting n is read as ん at the end of input, as in hon; other waiting letters stay letters.
    m_kana += m_pending == u"n" ? QStringLiteral("ん") : m_pending;
    m_pending.clear();
}

// Flushes first, so the returned text includes what was still waiting.
QString Composer::take() {
    flushPending();
    QString text = m_kana;
    m_kana.clear();
    return text;
}

// Removes one UTF-16 unit, or two when the last one is the low half of a surrogate pair; a
// two-unit kana such as きゃ loses only ゃ.
bool Composer::backspace() {
    if (!m_pending.isEmpty()) {
        m_pending.chop(1);
        return true;
    }
    if (m_kana.isEmpty())
        return false;
    m_kana.chop(m_kana.back().isLowSurrogate() && m_kana.size() > 1 ? 2 : 1);
    return true;
}

void Composer::clear() {
    m_kana.clear();
    m_pending.clear();
}

// Feeds each UTF-16 unit in turn; for example, kon'nichiha gives こ, ん from n', then に, ち and は,
// which is こんにちは.
QString ToHiragana(const QString& text) {
    Composer composer;
    for (const QChar c : text)
        composer.feed(c);
    return composer.take();
}

// Maps by code point: か at 0x304B plus 0x60 is カ at 0x30AB. Punctuation and the prolonged sound
// mark ー stay as they are.
QString ToKatakana(const QString& text) {
    QString out = text;
    for (QChar& c : out) {
        const char16_t u = c.unicode();
        // ぁ..ゖ and the iteration marks ゝゞ have their katakana 0x60 higher.
        if ((u >= 0x3041 && u <= 0x3096) || u == 0x309D || u == 0x309E)
            c = QChar(char16_t(u + 0x60));
    }
    return out;
}

} // namespace romaji
