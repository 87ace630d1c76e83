// SPDX-License-Identifier: MIT
#include "key_pictures.h"

#include "input/keyboard/key_tables.h"
#include "platform/file_lookup.h"

#include <QDir>

namespace keyboard {
namespace {
using Src = PictureSource;

// Pictures of columns 14..18 on pages 5 and 6 (the URL pad's symbol and digit keys).
constexpr PictureSource symbolPictures[RowCount][5] = {
    {{Src::Symbol, 21}, {Src::Symbol, 8}, {Src::Symbol, 7}, {Src::Symbol, 6}, {Src::Symbol, 5}},
    {{Src::Symbol, 19}, {Src::Symbol, 10}, {Src::Digit, 2}, {Src::Digit, 3}, {Src::Digit, 4}},
    {{Src::Symbol, 18}, {Src::Symbol, 17}, {Src::Digit, 5}, {Src::Digit, 6}, {Src::Digit, 7}},
    {{Src::Symbol, 1}, {Src::Symbol, 3}, {Src::Digit, 8}, {Src::Digit, 9}, {Src::Digit, 10}},
    {{Src::Symbol, 4}, {Src::Symbol, 9}, {Src::Symbol, 2}, {Src::Digit, 1}, {Src::Symbol, 12}},
};

// Maps a picture source to the skin list it draws from; Empty, and any other value, gives nullptr,
// so BuildKeyPictures falls back to the dummy pictures.
const PictureList* listOf(const SkinLists& lists, PictureSource::List list) {
    switch (list) {
    case Src::Capital:
        return &lists.ilBtnSA2;
    case Src::Small:
        return &lists.ilBtnSA;
    case Src::Digit:
        return &lists.ilBtnSN;
    case Src::Symbol:
        return &lists.ilBtnSK;
    default:
        return nullptr;
    }
}

// Distance from a key's normal picture to its pressed one in its list. For example, a capital 'C'
// at position 3 has its pressed picture at 3 + 26 = 29, and a digit at position 4 has it at 14.
int pressedOffset(PictureSource::List list) {
    switch (list) {
    case Src::Capital:
    case Src::Small:
        return 26;
    case Src::Digit:
        return 10;
    case Src::Symbol:
        return 32;
    default:
        return 0;
    }
}

// Falls back to a solid 49x49 key when the file cannot be loaded. Names containing '2' (dummy02)
// are filled dark grey, so a blank pressed key still looks different from a blank normal one.
QImage loadFixed(const QString& programFolder, const QString& name) {
    const QImage image(platform::resolvePathCase(QDir(programFolder).filePath(name)));
    if (!image.isNull())
        return image;
    QImage blank(49, 49, QImage::Format_RGB32);
    blank.fill(name.contains(u'2') ? Qt::darkGray : Qt::lightGray);
    return blank;
}

// Kana pictures a block of pages 4..6 must follow: 20, and 10 in column 18.
int kanaCount(int column) {
    // Column 18 is ColumnCount, so it keeps 10 kana pictures and every other column keeps 20.
    return column == ColumnCount ? 10 : 20;
}
} // namespace

// Keys out of range give an Empty source. On pages 5 and 6, columns 14..18 come straight from
// symbolPictures. Otherwise a picture is chosen only for a letter-page or mixed-page key that
// sends one stroke.
PictureSource KeyPictureSource(int page, int column, int row) {
    if (column < 1 || column > ColumnCount || row < 0 || row >= RowCount)
        return {};
    if ((page == SymbolsDigits || page == Mixed) && column >= 14)
        return symbolPictures[row][column - 14];
    // Page 5's columns 11..13 send one stroke each but fall through to Empty here, so they get the
    // dummy pictures.
    const pad::Strokes strokes = KeyStrokes(page, column, row);
    if ((page != Letters && page != Mixed) || strokes.size() != 1)
        return {};
    const pad::Stroke s = strokes.front();
    // The key code becomes the letter's position. For example, a shifted 'C' gives {Capital, 3}
    // and an unshifted 'A' gives {Small, 1}.
    return {s.shift ? Src::Capital : Src::Small, s.key - 'A' + 1};
}

// First cuts every column back to its kana pictures, which drops any blocks a previous run
// appended. It then appends one block per page, in page order.
void BuildKeyPictures(SkinLists& lists, const QString& programFolder) {
    const QImage emptyNormal = loadFixed(programFolder, QStringLiteral("pic/dummy01.bmp"));
    const QImage emptyPressed = loadFixed(programFolder, QStringLiteral("pic/dummy02.bmp"));

    for (int c = 1; c <= ColumnCount; ++c) {
        PictureList& column = lists.ilKey[c - 1];
        PictureList rebuilt;
        // A missing kana picture would shift every block behind it; the data-file check
        // stops start-up before that, but a hole must still not move the letter pages.
        for (int p = 1; p <= kanaCount(c); ++p) {
            const QImage kana = column.at(p);
            // A missing kana picture is replaced by position within its half block of ten. For
            // example, p = 5 (5 % 10 = 5) gets the normal dummy and p = 10 (10 % 10 = 0) gets the
            // pressed dummy.
            rebuilt.append(kana.isNull() ? (p % 10 >= 1 && p % 10 <= 5 ? emptyNormal : emptyPressed)
                                         : kana);
        }
        column = rebuilt;
    }

    // Each page appends ten pictures per column: rows 0..4 normal, then rows 0..4 pressed. This
    // matches PictureBase's base + row and base + 5 + row. Column 18 ends at 10 + 30 = 40 pictures
    // and the other columns at 20 + 30 = 50.
    for (int page = Letters; page <= Mixed; ++page) {
        for (int i = 0; i < 2 * RowCount; ++i) {
            const bool pressed = i >= RowCount;
            const int row = i % RowCount;
            for (int c = 1; c <= ColumnCount; ++c) {
                const PictureSource src = KeyPictureSource(page, c, row);
                QImage picture;
                if (const PictureList* list = listOf(lists, src.list))
                    picture = list->at(src.position + (pressed ? pressedOffset(src.list) : 0));
                // Empty sources, and lists too short for the position, leave the picture null;
                // they get the dummy so the block keeps its length.
                if (picture.isNull())
                    picture = pressed ? emptyPressed : emptyNormal;
                lists.ilKey[c - 1].append(picture);
            }
        }
    }
}

} // namespace keyboard
