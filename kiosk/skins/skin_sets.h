// SPDX-License-Identifier: MIT
#pragma once
#include "kiosk/skins/skin_lists.h"

#include <QString>
#include <QStringView>

#include <vector>

// The numbered picture sets of a skin: which files feed which list at which positions. The
// loaders and the default-skin generator both work from these tables, so the names that are
// painted are the names that are read.
namespace skins {

struct NumberedSet {
    QString prefix;               // e.g. "btnEnb"
    int count = 0;                // numbers 01..count
    PictureList SkinLists::*list; // where they go (kana sets: see kanaSets)
    int positionOffset = 0;       // picture NN lands at NN + positionOffset
};

// The file name of picture NN of a set: prefix + two-digit number + extension.
QString numberedFileName(QStringView prefix, int number, QStringView extension = u".bmp");

// The sets of each skin folder, in the order the loader walks them.
std::vector<NumberedSet> mainButtonSets();    // btnEnb, btnOn, btnDEnb 01..16; curBtn 01..08
std::vector<NumberedSet> urlButtonSets();     // UrlBtnSS, UrlBtnL, UrlBtnLL
std::vector<NumberedSet> keyboardFrameSets(); // kbdBtnSS, kbdBtnL
std::vector<NumberedSet> alphaNumSets();      // BtnSA, BtnSA2, BtnSN
std::vector<NumberedSet> markSets();          // BtnSK

// Kana keys: group character per list index. Groups 1..9, A..I fill positions 1..10 of
// ilKey1..ilKey18 (hiragana); J..Z fill positions 11..20 of ilKey1..ilKey17 (katakana).
struct KanaSet {
    QString prefix;     // "BtnKey" + group character
    int listIndex = 0;  // 0-based index into SkinLists::ilKey
    int positionOffset; // 0 or 10
};
std::vector<KanaSet> kanaSets();
constexpr int kKanaGroupSize = 10;

constexpr int kLoadingFrameMax = 40;

} // namespace skins
