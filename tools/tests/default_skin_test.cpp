// SPDX-License-Identifier: MIT
#include "kiosk/skins/folder_index.h"
#include "kiosk/skins/print_screen_layout.h"
#include "kiosk/skins/skin_loaders.h"
#include "tools/skingen/artwork.h"
#include "tools/skingen/skin_layout.h"
#include "tools/skingen/skin_writer.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace {

// The default skin is painted once for all tests of this file.
class DefaultSkin : public ::testing::Test {
protected:
    // Paints every set once with the writer, then loads each path through the kiosk's own loaders,
    // so the tests check what the kiosk sees, not just what was written.
    static void SetUpTestSuite() {
        folder = std::make_unique<QTemporaryDir>();
        namespace layout = skingen::layout;
        skingen::SkinWriter writer(folder->path());
        writer.writeLogo(layout::logoFile());
        writer.writeLoadingFrames(layout::loadingFolder());
        writer.writeMainButtons(layout::mainFolder());
        writer.writeUrlButtons(layout::urlFolder());
        writer.writeKeyboardFrame(layout::keyboardFolder());
        writer.writeAlphaNum(layout::alphaNumFolder());
        writer.writeMarks(layout::markFolder());
        writer.writeKana(layout::kanaFolder());
        writer.writeFixedPictures();
        writtenOk = writer.ok();

        // The lists and the folder are statics that live across all tests of the suite; teardown
        // releases the lists before deleting the temporary folder.
        lists = std::make_unique<SkinLists>();
        KioskSettings settings;
        const QStringList paths = {layout::logoFile(),       layout::loadingFolder(),
                                   layout::mainFolder(),     layout::urlFolder(),
                                   layout::keyboardFolder(), layout::alphaNumFolder(),
                                   layout::markFolder(),     layout::kanaFolder()};
        // i is both the SkinPaths slot and the set LoadSkin reads, so the paths list must keep
        // this order.
        for (int i = 0; i < 8; ++i) {
            settings.SkinPaths[i] = folder->filePath(paths[i]);
            skins::LoadSkin(i, *lists, settings);
        }
        // Records whether loading left the logo path in place; the list test asserts it.
        logoPathKept = !settings.SkinPaths[skin_path::LogoFile].isEmpty();
    }
    static void TearDownTestSuite() {
        lists.reset();
        folder.reset();
    }

    // Yields a null image when the file is missing or cannot be read.
    static QImage picture(const QString& relative) { return QImage(folder->filePath(relative)); }

    static std::unique_ptr<QTemporaryDir> folder;
    static std::unique_ptr<SkinLists> lists;
    static bool writtenOk;
    static bool logoPathKept;
};
std::unique_ptr<QTemporaryDir> DefaultSkin::folder;
std::unique_ptr<SkinLists> DefaultSkin::lists;
bool DefaultSkin::writtenOk = false;
bool DefaultSkin::logoPathKept = false;

// Mean brightness, to compare normal, pressed and disabled looks.
double brightness(const QImage& image) {
    double sum = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            sum += qGray(image.pixel(x, y));
    return sum / (image.width() * image.height());
}

// Averages HSV saturation, 0 to 255; grey pixels add nothing.
double saturation(const QImage& image) {
    double sum = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            sum += QColor(image.pixel(x, y)).hsvSaturation();
    return sum / (image.width() * image.height());
}

} // namespace

// Counts are twice the label counts of the paired sets, since each label has a normal and a
// pressed picture. ilLogo holds the logo plus 12 loading frames, 13 in all.
TEST_F(DefaultSkin, EveryListIsCompleteAtTheDesignSizes) {
    ASSERT_TRUE(writtenOk);
    const struct {
        const char* name;
        const PictureList& list;
        int count;
        QSize size;
    } cases[] = {
        {"ilEnb", lists->ilEnb, 16, {150, 56}},
        {"ilOn", lists->ilOn, 16, {150, 56}},
        {"ilDEnb", lists->ilDEnb, 16, {150, 56}},
        {"ilCur", lists->ilCur, 8, {75, 44}},
        {"urlilBtnSS", lists->urlilBtnSS, 12, {53, 49}},
        {"urlilBtnL", lists->urlilBtnL, 18, {113, 49}},
        {"urlilBtnLL", lists->urlilBtnLL, 2, {109, 109}},
        {"kbdilBtnSS", lists->kbdilBtnSS, 18, {53, 49}},
        {"kbdilBtnL", lists->kbdilBtnL, 14, {113, 49}},
        {"ilBtnSA", lists->ilBtnSA, 52, {49, 49}},
        {"ilBtnSA2", lists->ilBtnSA2, 52, {49, 49}},
        {"ilBtnSN", lists->ilBtnSN, 20, {49, 49}},
        {"ilBtnSK", lists->ilBtnSK, 64, {49, 49}},
        {"ilLogo", lists->ilLogo, 13, {150, 80}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Lists are indexed from 1; only the first picture's size is checked.
        EXPECT_EQ(c.list.count(), c.count);
        EXPECT_EQ(c.list.at(1).size(), c.size);
    }
    // Each of the first 17 kana lists holds a hiragana and a katakana set of 10; the 18th, the
    // punctuation column, holds one set of 10.
    for (int k = 0; k < 18; ++k)
        EXPECT_EQ(lists->ilKey[k].count(), k < 17 ? 20 : 10) << "ilKey" << k + 1;
    // Picture 3 is the right arrow, drawn at the 76-pixel side size.
    EXPECT_EQ(lists->ilCur.at(3).size(), QSize(76, 44)) << "side arrows are wider";
    EXPECT_TRUE(logoPathKept);
    EXPECT_EQ(lists->logo.size(), QSize(150, 80));
}

TEST_F(DefaultSkin, PressedAndDisabledPicturesLookDifferent) {
    // Menu: pressed is darker than normal, disabled is greyer.
    for (int p = 1; p <= 16; ++p) {
        SCOPED_TRACE(p);
        // Pressed must be at least 20 grey levels darker; disabled must have less than half the
        // normal saturation.
        EXPECT_LT(brightness(lists->ilOn.at(p)), brightness(lists->ilEnb.at(p)) - 20);
        EXPECT_LT(saturation(lists->ilDEnb.at(p)), saturation(lists->ilEnb.at(p)) / 2);
    }
    // Paired sets: picture n and its pressed twin n + half differ, the pressed one darker.
    const struct {
        const char* name;
        const PictureList& list;
    } paired[] = {{"ilCur", lists->ilCur},           {"urlilBtnSS", lists->urlilBtnSS},
                  {"urlilBtnL", lists->urlilBtnL},   {"urlilBtnLL", lists->urlilBtnLL},
                  {"kbdilBtnSS", lists->kbdilBtnSS}, {"kbdilBtnL", lists->kbdilBtnL},
                  {"ilBtnSA", lists->ilBtnSA},       {"ilBtnSN", lists->ilBtnSN},
                  {"ilBtnSK", lists->ilBtnSK}};
    for (const auto& set : paired) {
        SCOPED_TRACE(set.name);
        // With ilCur, half is 4, so the up arrow at 1 is compared with its pressed twin at 5.
        const int half = set.list.count() / 2;
        for (int n = 1; n <= half; ++n)
            EXPECT_LT(brightness(set.list.at(n + half)), brightness(set.list.at(n))) << n;
    }
    // The first kana list's rows 1 to 5 are compared with their pressed pictures 6 to 10.
    for (int r = 1; r <= 5; ++r)
        EXPECT_LT(brightness(lists->ilKey[0].at(r + 5)), brightness(lists->ilKey[0].at(r)));
}

TEST_F(DefaultSkin, KeysShowTheirOwnCharacters) {
    // Different labels make different pictures; a row that types nothing shows the blank key.
    EXPECT_NE(lists->ilBtnSA.at(1), lists->ilBtnSA.at(2));
    EXPECT_NE(lists->ilBtnSA.at(1), lists->ilBtnSA2.at(1)) << "a and A";
    // Hiragana fill pictures 1 to 10 of a kana list and katakana 11 to 20, so 11 is ア.
    EXPECT_NE(lists->ilKey[0].at(1), lists->ilKey[0].at(11)) << "あ and ア";
    EXPECT_NE(lists->ilKey[0].at(1), lists->ilKey[1].at(1)) << "あ and か";
    const QImage blank = picture(QStringLiteral("pic/dummy01.bmp"));
    // Both sides are converted to one format, so the comparison is about pixels, not how each
    // image was loaded. ilKey[7] is the や column, and its picture 4 is the fourth row, which is
    // empty in the labels.
    EXPECT_EQ(lists->ilKey[7].at(4).convertToFormat(QImage::Format_RGB32),
              blank.convertToFormat(QImage::Format_RGB32))
        << "や column, row 3 types nothing";
    // Picture 32 holds symbol index 31, the one empty symbol label.
    EXPECT_EQ(lists->ilBtnSK.at(32).convertToFormat(QImage::Format_RGB32),
              blank.convertToFormat(QImage::Format_RGB32))
        << "symbol index 31 types nothing";
    EXPECT_NE(lists->ilKey[7].at(3), lists->ilKey[7].at(4));
}

TEST_F(DefaultSkin, LoadingFramesAreDistinctAndFollowTheLogo) {
    ASSERT_EQ(lists->ilLogo.count(), 1 + skingen::kLoadingFrames);
    // Picture 1 is the logo itself; the loop starts at 3 so it compares only frames with one
    // another.
    EXPECT_EQ(lists->ilLogo.at(1), lists->logo);
    for (int p = 3; p <= lists->ilLogo.count(); ++p)
        EXPECT_NE(lists->ilLogo.at(p), lists->ilLogo.at(p - 1)) << p;
}

TEST_F(DefaultSkin, FixedPicturesOfTheProgramFolder) {
    namespace ps = skins::print_screen;
    EXPECT_EQ(picture(QStringLiteral("pic/tv.bmp")).size(), QSize(871, 769));
    EXPECT_EQ(picture(QStringLiteral("pic/dummy01.bmp")).size(), QSize(49, 49));
    EXPECT_LT(brightness(picture(QStringLiteral("pic/dummy02.bmp"))),
              brightness(picture(QStringLiteral("pic/dummy01.bmp"))));
    QImage screens[6];
    for (int n = 0; n < 6; ++n) {
        screens[n] = picture(QStringLiteral("Prt/印刷確認%1.bmp").arg(n, 2, 10, QLatin1Char('0')));
        EXPECT_EQ(screens[n].size(), ps::kPictureSize) << n;
    }
    // The pressed screens differ from the idle one exactly inside the touched zone.
    const auto differsOnlyIn = [](const QImage& a, const QImage& b, const QRect& zone) {
        bool inside = false;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                if (a.pixel(x, y) != b.pixel(x, y)) {
                    if (!zone.contains(x, y))
                        return false;
                    inside = true;
                }
        return inside;
    };
    EXPECT_TRUE(differsOnlyIn(screens[0], screens[1], ps::kPrintZone));
    EXPECT_TRUE(differsOnlyIn(screens[0], screens[2], ps::kCancelZone));
    EXPECT_TRUE(differsOnlyIn(screens[3], screens[4], ps::kAcknowledgeZone));
    EXPECT_NE(screens[0], screens[3]);
    EXPECT_NE(screens[0], screens[5]);
}

// The pictures were written under the loaders' spellings, so this test relies on FolderIndex::find
// matching names regardless of letter case.
TEST_F(DefaultSkin, HoldsEveryFileTheStartUpCheckAsksFor) {
    // The check's own spellings, which differ in letter case from the loaders' ones.
    namespace layout = skingen::layout;
    const struct {
        QString folder;
        const char* prefix;
        int first, last;
    } rows[] = {
        {layout::mainFolder(), "CurBtn", 1, 8},
        {layout::mainFolder(), "BtnOn", 1, 16},
        {layout::mainFolder(), "BtnDenb", 1, 16},
        {layout::mainFolder(), "btnEnb", 1, 16},
        {layout::urlFolder(), "UrlBtnSS", 1, 12},
        {layout::urlFolder(), "UrlBtnLL", 1, 2},
        {layout::urlFolder(), "UrlBtnL", 1, 18},
        {layout::keyboardFolder(), "kbdBtnSS", 1, 18},
        {layout::keyboardFolder(), "kbdBtnL", 1, 14},
        {layout::alphaNumFolder(), "BtnSN", 1, 20},
        {layout::alphaNumFolder(), "BtnSA", 201, 252},
        {layout::alphaNumFolder(), "BtnSA", 1, 52},
        {layout::markFolder(), "BtnSK", 1, 64},
        {layout::loadingFolder(), "Loading", 1, 1},
    };
    for (const auto& row : rows) {
        const skins::FolderIndex index(folder->filePath(row.folder));
        // Numbers are padded to at least two digits, or to the width of the last number: last 16
        // gives BtnOn01, and last 252 gives BtnSA201.
        const int digits = qMax(2, int(QString::number(row.last).size()));
        for (int n = row.first; n <= row.last; ++n) {
            const QString name = QString::fromLatin1(row.prefix) +
                                 QString::number(n).rightJustified(digits, u'0') +
                                 QStringLiteral(".bmp");
            EXPECT_FALSE(index.find(name).isEmpty()) << name.toStdString();
        }
    }
    const skins::FolderIndex kana(folder->filePath(layout::kanaFolder()));
    // 9 digits and 26 letters make 35 groups of 10 pictures, matching 17 kana lists with two sets
    // each plus one list with a single set.
    for (QChar group : QStringLiteral("123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"))
        for (int n = 1; n <= 10; ++n) {
            const QString name = QStringLiteral("BtnKey") + group +
                                 QString::number(n).rightJustified(2, u'0') +
                                 QStringLiteral(".bmp");
            EXPECT_FALSE(kana.find(name).isEmpty()) << name.toStdString();
        }
}
