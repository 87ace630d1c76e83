// SPDX-License-Identifier: MIT
#pragma once
#include "kiosk/skins/skin_lists.h"

#include <QString>

// The letter, symbol and digit pages of the keyboard draw their keys from the URL pad's
// letter, symbol and digit pictures; this appends them to the kana key lists so that every
// page is a block of ten pictures per column.
namespace keyboard {

// Where one key's picture of the letter pages comes from.
struct PictureSource {
    enum List { Empty, Capital, Small, Digit, Symbol } list = Empty;
    int position = 0; // normal picture; the pressed one follows from the list
    friend bool operator==(const PictureSource&, const PictureSource&) = default;
};
PictureSource KeyPictureSource(int page, int column, int row);

// Appends the blocks of pages 4, 5 and 6 to lists.ilKey (positions 21..50, column 18:
// 11..40). Runs after the skin loaders: a second run replaces the blocks of the first. Keys
// without a picture in the skin and the empty keys get programFolder/pic/dummy01.bmp
// (normal) and dummy02.bmp (pressed), and a blank key when those are missing too, so the
// blocks always start at their positions.
void BuildKeyPictures(SkinLists& lists, const QString& programFolder);

} // namespace keyboard
