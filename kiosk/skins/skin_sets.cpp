// SPDX-License-Identifier: MIT
#include "kiosk/skins/skin_sets.h"

namespace skins {

// The number is padded with leading zeros to at least two digits, so prefix "btnEnb" with 3 gives
// "btnEnb03.bmp", while 201 stays three digits and gives "btnEnb201.bmp".
QString numberedFileName(QStringView prefix, int number, QStringView extension) {
    return prefix.toString() + QString::number(number).rightJustified(2, u'0') +
           extension.toString();
}

// Each positionOffset of 0 puts picture NN at list position NN, so btnEnb01 is at position 1 of
// ilEnb.
std::vector<NumberedSet> mainButtonSets() {
    return {
        {QStringLiteral("btnEnb"), 16, &SkinLists::ilEnb, 0},
        {QStringLiteral("btnOn"), 16, &SkinLists::ilOn, 0},
        {QStringLiteral("btnDEnb"), 16, &SkinLists::ilDEnb, 0},
        {QStringLiteral("curBtn"), 8, &SkinLists::ilCur, 0},
    };
}

std::vector<NumberedSet> urlButtonSets() {
    return {
        {QStringLiteral("UrlBtnSS"), 12, &SkinLists::urlilBtnSS, 0},
        {QStringLiteral("UrlBtnL"), 18, &SkinLists::urlilBtnL, 0},
        {QStringLiteral("UrlBtnLL"), 2, &SkinLists::urlilBtnLL, 0},
    };
}

std::vector<NumberedSet> keyboardFrameSets() {
    return {
        {QStringLiteral("kbdBtnSS"), 18, &SkinLists::kbdilBtnSS, 0},
        {QStringLiteral("kbdBtnL"), 14, &SkinLists::kbdilBtnL, 0},
    };
}

std::vector<NumberedSet> alphaNumSets() {
    // "BtnSA2" with number 1 gives the same file name as "BtnSA" with number 201, "BtnSA201.bmp",
    // so the BtnSA2 pictures 01..52 are the files BtnSA201..BtnSA252.
    return {
        {QStringLiteral("BtnSA"), 52, &SkinLists::ilBtnSA, 0},
        {QStringLiteral("BtnSA2"), 52, &SkinLists::ilBtnSA2, 0},
        {QStringLiteral("BtnSN"), 20, &SkinLists::ilBtnSN, 0},
    };
}

std::vector<NumberedSet> markSets() {
    return {{QStringLiteral("BtnSK"), 64, &SkinLists::ilBtnSK, 0}};
}

std::vector<KanaSet> kanaSets() {
    // Both strings are walked up to their terminating zero, giving 18 hiragana groups and 17
    // katakana groups; a group's list index is its position in its own string.
    static constexpr char16_t hiragana[] = u"123456789ABCDEFGHI";
    static constexpr char16_t katakana[] = u"JKLMNOPQRSTUVWXYZ";
    std::vector<KanaSet> sets;
    for (int i = 0; hiragana[i]; ++i)
        sets.push_back({QStringLiteral("BtnKey") + QChar(hiragana[i]), i, 0});
    // Katakana groups reuse list indexes 0..16 with offset kKanaGroupSize, so group J shares
    // ilKey[0] with group 1 after its ten pictures, and index 17 (group I) gets no katakana block.
    for (int i = 0; katakana[i]; ++i)
        sets.push_back({QStringLiteral("BtnKey") + QChar(katakana[i]), i, kKanaGroupSize});
    return sets;
}

} // namespace skins
