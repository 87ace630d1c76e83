// SPDX-License-Identifier: MIT
#include "tools/skingen/skin_writer.h"

#include "kiosk/skins/skin_sets.h"
#include "tools/skingen/artwork.h"
#include "tools/skingen/labels.h"
#include "tools/skingen/painting.h"

#include <QDir>
#include <QFileInfo>

namespace skingen {

namespace {

// Design sizes in pixels (twips / 15 at 1024 x 768) of the controls that show each set.
constexpr QSize kMenuButton{150, 56};  // 2250 x 840
constexpr QSize kCursorUpDown{75, 44}; // 1120 x 655
constexpr QSize kCursorSide{76, 44};   // 1140 x 655
constexpr QSize kSmallButton{53, 49};  // 795 x 735
constexpr QSize kLargeButton{113, 49}; // 1695 x 735
constexpr QSize kGoButton{109, 109};   // 1635 x 1635
constexpr QSize kKey{49, 49};          // 735 x 735

// Builds a path relative to the writer's root by putting the prefix-and-number file name from
// skins::numberedFileName under the folder; the naming scheme itself lives in the skins module, so
// written names match what the loaders look for.
QString file(const QString& folder, QStringView prefix, int number) {
    return folder + u'/' + skins::numberedFileName(prefix, number);
}

} // namespace

// Resolves the relative path against m_root and creates its parent folders first, because saveBmp
// only writes the file and would fail on a folder that does not exist yet. Each success adds one
// to m_written; a failure clears m_ok, which nothing sets back, and the writer goes on with the
// remaining pictures.
void SkinWriter::save(const QImage& image, const QString& relativePath) {
    const QString path = QDir(m_root).filePath(relativePath);
    // The result of mkpath is not checked; a folder that cannot be made shows up as a failed
    // saveBmp below.
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (saveBmp(image, path))
        ++m_written;
    else
        m_ok = false;
}

// Writes 48 menu pictures (16 buttons in three looks, each look under its own prefix) and 8
// cursor-pad pictures.
void SkinWriter::writeMainButtons(const QString& folder) {
    // Indexed in step with the labels; buttons 10 to 14 all carry the Program icon.
    static constexpr Icon icons[16] = {Icon::Back,    Icon::Forward, Icon::Stop,     Icon::Reload,
                                       Icon::Home,    Icon::Globe,   Icon::TextSize, Icon::Print,
                                       Icon::Power,   Icon::Program, Icon::Program,  Icon::Program,
                                       Icon::Program, Icon::Program, Icon::Call,     Icon::HangUp};
    // Indexed up to 15, so the label list must hold at least 16 entries; labels_test checks that
    // it holds exactly 16.
    const QStringList labels = menuButtonLabels();
    for (int i = 0; i < 16; ++i) {
        save(paintMenuButton(kMenuButton, labels[i], icons[i], Look::Normal),
             file(folder, u"btnEnb", i + 1));
        save(paintMenuButton(kMenuButton, labels[i], icons[i], Look::Pressed),
             file(folder, u"btnOn", i + 1));
        save(paintMenuButton(kMenuButton, labels[i], icons[i], Look::Disabled),
             file(folder, u"btnDEnb", i + 1));
    }
    // Pad order: up, down, right, left; then the same pressed.
    const struct {
        Icon arrow;
        QSize size;
    } pad[4] = {{Icon::Up, kCursorUpDown},
                {Icon::Down, kCursorUpDown},
                {Icon::Right, kCursorSide},
                {Icon::Left, kCursorSide}};
    // Pressed pictures take numbers 5 to 8: up is curBtn 1 normal and 5 pressed, left is 4 and 8.
    for (int i = 0; i < 4; ++i) {
        save(paintArrowButton(pad[i].size, pad[i].arrow, Look::Normal),
             file(folder, u"curBtn", i + 1));
        save(paintArrowButton(pad[i].size, pad[i].arrow, Look::Pressed),
             file(folder, u"curBtn", i + 5));
    }
}

namespace {
// A set whose first half are normal pictures and second half the pressed ones.
template <typename Save>
void pairedSet(Save&& save, const QString& folder, QStringView prefix, const QStringList& labels,
               QSize size) {
    // The label count is the half: normal pictures take numbers 1..half and pressed ones
    // half+1..2·half. For example, six labels give 12 files, with label 1 as numbers 1 and 7.
    const int half = int(labels.size());
    for (int i = 0; i < half; ++i) {
        save(paintKey(size, labels[i], Look::Normal), file(folder, prefix, i + 1));
        save(paintKey(size, labels[i], Look::Pressed), file(folder, prefix, i + 1 + half));
    }
}
} // namespace

void SkinWriter::writeUrlButtons(const QString& folder) {
    // The lambda lets the free template reach the private save member.
    auto put = [this](const QImage& image, const QString& path) { save(image, path); };
    pairedSet(put, folder, u"UrlBtnSS", urlSmallLabels(), kSmallButton);
    pairedSet(put, folder, u"UrlBtnL", urlLargeLabels(), kLargeButton);
    // One label makes a two-picture set: normal as 1, pressed as 2.
    pairedSet(put, folder, u"UrlBtnLL", {urlGoLabel()}, kGoButton);
}

void SkinWriter::writeKeyboardFrame(const QString& folder) {
    auto put = [this](const QImage& image, const QString& path) { save(image, path); };
    pairedSet(put, folder, u"kbdBtnSS", keyboardSmallLabels(), kSmallButton);
    pairedSet(put, folder, u"kbdBtnL", keyboardLargeLabels(), kLargeButton);
}

void SkinWriter::writeAlphaNum(const QString& folder) {
    auto put = [this](const QImage& image, const QString& path) { save(image, path); };
    // 26 letters in each case give 52 pictures per letter set; the 10 digits give 20.
    QStringList small, capitals, digits;
    for (char16_t c = u'a'; c <= u'z'; ++c) {
        small << QString(QChar(c));
        capitals << QString(QChar(c)).toUpper();
    }
    for (char16_t c = u'0'; c <= u'9'; ++c)
        digits << QString(QChar(c));
    pairedSet(put, folder, u"BtnSA", small, kKey);
    pairedSet(put, folder, u"BtnSA2", capitals, kKey);
    pairedSet(put, folder, u"BtnSN", digits, kKey);
}

void SkinWriter::writeMarks(const QString& folder) {
    auto put = [this](const QImage& image, const QString& path) { save(image, path); };
    // An empty label among the symbols paints the blank key rather than being skipped, so every
    // later number keeps its place.
    pairedSet(put, folder, u"BtnSK", symbolLabels(), kKey);
}

void SkinWriter::writeKana(const QString& folder) {
    // Each set picks a hiragana or katakana column by whether positionOffset is zero; the column
    // functions count from 1, so listIndex 0 becomes column 1.
    for (const skins::KanaSet& set : skins::kanaSets()) {
        const int column = set.listIndex + 1;
        const QStringList rows =
            set.positionOffset == 0 ? hiraganaColumn(column) : katakanaColumn(column);
        // rows.value(r) yields an empty string past the end of a short column, so missing rows
        // paint the blank key. Normal pictures are numbered 1 to 5 and pressed ones 6 to 10.
        for (int r = 0; r < 5; ++r) {
            save(paintKey(kKey, rows.value(r), Look::Normal), file(folder, set.prefix, r + 1));
            save(paintKey(kKey, rows.value(r), Look::Pressed), file(folder, set.prefix, r + 6));
        }
    }
}

void SkinWriter::writeLogo(const QString& filePath) {
    save(paintLogo(), filePath);
}

// Frames are numbered from 1, so frame index 0 is written as number 1.
void SkinWriter::writeLoadingFrames(const QString& folder) {
    for (int i = 0; i < kLoadingFrames; ++i)
        save(paintLoadingFrame(i), file(folder, u"loading", i + 1));
}

// Paths are relative to the root, like every other save; dummy01 and dummy02 are the blank key in
// its normal and pressed looks.
void SkinWriter::writeFixedPictures() {
    save(paintCallBackground(), QStringLiteral("pic/tv.bmp"));
    save(paintKey(kKey, QString(), Look::Normal), QStringLiteral("pic/dummy01.bmp"));
    save(paintKey(kKey, QString(), Look::Pressed), QStringLiteral("pic/dummy02.bmp"));
    // The attract-screen program takes JPEG pictures.
    for (const bool touched : {false, true}) {
        // The JPEG pictures bypass save(), so the path is built and success counted here; no
        // folder is made, so this relies on the saves above having created pic/ first.
        const QString path = QDir(m_root).filePath(touched ? QStringLiteral("pic/atrx_touched.jpg")
                                                           : QStringLiteral("pic/atrx_wait.jpg"));
        if (paintAttractScreen(touched).save(path, "JPG", 85))
            ++m_written;
        else
            m_ok = false;
    }
    // The number is zero-padded to two digits: n = 3 writes Prt/印刷確認03.bmp.
    for (int n = 0; n < 6; ++n)
        save(paintPrintScreen(n),
             QStringLiteral("Prt/印刷確認%1.bmp").arg(n, 2, 10, QLatin1Char('0')));
}

} // namespace skingen
