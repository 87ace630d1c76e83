// SPDX-License-Identifier: MIT
#include "tools/skingen/labels.h"

namespace skingen {

namespace {
QStringList split(const char16_t* text) {
    return QString::fromUtf16(text).split(u'|');
}
} // namespace

QStringList menuButtonLabels() {
    return split(u"戻る|進む|中止|更新|ホーム|URL入力|文字サイズ|印刷|終了|"
                 u"アプリ１|アプリ２|アプリ３|アプリ４|アプリ５|呼出し|通話終了");
}

QStringList urlSmallLabels() {
    return split(u"濃く|薄く|←|→|ABC|abc");
}

QStringList urlLargeLabels() {
    return split(u"後退|クリア|閉じる|http://|www.|.co.jp|.or.jp|.ne.jp|.com");
}

QString urlGoLabel() {
    return QStringLiteral("移動");
}

QStringList keyboardSmallLabels() {
    return split(u"濃く|薄く|ひら|カナ|英字|記号|英数|←|→");
}

QStringList keyboardLargeLabels() {
    return split(u"上下移動|変換|取消|確定|空白|後退|閉じる");
}

QStringList symbolLabels() {
    // The characters the URL window's symbol keys type, index by index; the keyboard reuses
    // some of these pictures on keys that type other symbols. Spaces separate them, since
    // the vertical bar is one of the symbols.
    return QString::fromUtf16(u"@ ^ ~ = + - * / _ : ; . , \\ ! # % & | ? \" ' ` ( ) < > [ ] { }")
               .split(u' ')
           << QString();
}

QStringList hiraganaColumn(int column) {
    static const char16_t* const columns[18] = {
        u"あ|い|う|え|お", u"か|き|く|け|こ", u"さ|し|す|せ|そ", u"た|ち|つ|て|と",
        u"な|に|ぬ|ね|の", u"は|ひ|ふ|へ|ほ", u"ま|み|む|め|も", u"や|ゆ|よ||",
        u"ら|り|る|れ|ろ", u"わ|を|ん||",     u"ぁ|ぃ|ぅ|ぇ|ぉ", u"が|ぎ|ぐ|げ|ご",
        u"ざ|じ|ず|ぜ|ぞ", u"だ|ぢ|づ|で|ど", u"ば|び|ぶ|べ|ぼ", u"ぱ|ぴ|ぷ|ぺ|ぽ",
        u"ゃ|ゅ|ょ|っ|",   u"。|、|ー|「|」"};
    if (column < 1 || column > 18)
        return {};
    return split(columns[column - 1]);
}

QStringList katakanaColumn(int column) {
    if (column < 1 || column > 17)
        return {};
    QStringList labels = hiraganaColumn(column);
    for (QString& label : labels)
        for (QChar& ch : label)
            if (ch.unicode() >= 0x3041 && ch.unicode() <= 0x3096)
                ch = QChar(ch.unicode() + 0x60);
    return labels;
}

} // namespace skingen
