// SPDX-License-Identifier: MIT
#include "settings_editor/field_check.h"

#include "editor_fixture.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <functional>

using namespace settings_editor;
using namespace Qt::StringLiterals;

namespace settings_editor {
// Lets gtest print a FieldError as "page / item" in failure messages.
void PrintTo(const FieldError& e, std::ostream* os) {
    *os << e.page.toStdString() << " / " << e.item.toStdString();
}
} // namespace settings_editor

namespace {

// One tree is shared by every test in this suite. These tests only change their own copy of the
// fields, never files, so the tree stays complete; tests that delete or add files build their own
// EditorFixture.
class FieldCheck : public ::testing::Test {
protected:
    static void SetUpTestSuite() { fixture = new EditorFixture; }
    static void TearDownTestSuite() {
        delete fixture;
        fixture = nullptr;
    }
    static EditorFixture* fixture;
};
EditorFixture* FieldCheck::fixture = nullptr;

TEST_F(FieldCheck, ACompleteFolderPasses) {
    ASSERT_TRUE(fixture->isValid());
    // std::nullopt means no check failed for the complete fields.
    EXPECT_EQ(FindFieldError(fixture->fields()), std::nullopt);
}

// page and item are the expected error. breakIt may change fields and may also create files
// through the fixture.
struct Row {
    const char16_t* page;
    const char16_t* item;
    std::function<void(EditorFields&, const EditorFixture&)> breakIt;
};

// Each row is broken alone; since every earlier row passes, it must be the one reported.
TEST_F(FieldCheck, EachRowFailsWithItsPageAndItem) {
    // A path under the fixture that is never created.
    const QString missing = fixture->path(u"missing/none"_s);
    // Rows are listed in check order. Pointing LogoAC at main fails because main has no loading
    // frames. Each swapped button folder holds another set's pictures. A blank LogoAC or ATRX wait
    // picture fails, unlike the blank-allowed fields further down.
    const Row rows[] = {
        {u"設定１", u"オプションボタン１", [&](auto& f, auto&) { f.ShellTxt[0] = missing; }},
        {u"設定１", u"オプションボタン５",
         [&](auto& f, auto&) { f.ShellTxt[4] = u" "_s + missing; }},
        {u"設定２", u"ファイルパス", [&](auto& f, auto&) { f.txtLogFilePath = missing; }},
        {u"設定２", u"ファイルパス",
         [&](auto& f, auto&) {
             // With logging off, the log folder is still checked.
             f.LogEnb = 0;
             f.txtLogFilePath = missing;
         }},
        {u"設定２", u"無効コンテンツ警告表示", [&](auto& f, auto&) { f.txtDeadEndPic = missing; }},
        {u"設定２", u"無効コンテンツ警告音", [&](auto& f, auto&) { f.txtDeadEndSnd = missing; }},
        {u"設定２", u"ボタンクリック効果音", [&](auto& f, auto&) { f.txtBtnClickSnd = missing; }},
        {u"設定２", u"コンテンツクリック効果音",
         [&](auto& f, auto&) { f.txtHPClickSnd = missing; }},
        {u"設定３", u"時間設定：プログラム指定",
         [&](auto& f, auto&) {
             f.cboTimeout = 1; // checked whatever the action
             f.txtTimeOut = missing;
         }},
        {u"設定４", u"ロゴ画像", [&](auto& f, auto&) { f.txtLogoFile = missing; }},
        {u"設定４", u"ロード中画像", [&](auto& f, auto& x) { f.txtLogoAC = x.path(u"main"_s); }},
        {u"設定４", u"ロード中画像", [&](auto& f, auto&) { f.txtLogoAC.clear(); }},
        {u"設定４", u"メインボタン", [&](auto& f, auto& x) { f.txtMainBtn = x.path(u"url"_s); }},
        {u"設定４", u"ＵＲＬボタン", [&](auto& f, auto& x) { f.txtUrlBtn = x.path(u"main"_s); }},
        {u"設定４", u"キーボードボタン", [&](auto& f, auto&) { f.txtKbdBtn = missing; }},
        {u"設定４", u"英数字ボタン", [&](auto& f, auto& x) { f.txtAlphaBtn = x.path(u"mark"_s); }},
        {u"設定４", u"かなボタン", [&](auto& f, auto& x) { f.txtKanaBtn = x.path(u"alpha"_s); }},
        {u"設定４", u"記号ボタン", [&](auto& f, auto& x) { f.txtMarkBtn = x.path(u"kana"_s); }},
        {u"テロップ設定", u"再生Waveファイル指定",
         [&](auto& f, auto&) { f.txtTelopWavePath = missing; }},
        // There, but the sound path file (CP932) cannot hold its name: saving would keep the
        // old sound without a word.
        {u"テロップ設定", u"再生Waveファイル指定",
         [&](auto& f, auto& x) {
             // The file is created, so existence passes. Only the name that cannot be encoded is
             // left to fail.
             f.txtTelopWavePath = x.path(u"media/chimé.wav"_s);
             EditorFixture::touch(f.txtTelopWavePath);
         }},
        {u"ＴＶ会議設定", u"通話ログ書込みフォルダ",
         [&](auto& f, auto&) { f.txtsrvFilePath = missing; }},
        {u"ＡＴＲＸ設定", u"タッチ待画像", [&](auto& f, auto&) { f.txtATRX_Wait.clear(); }},
        {u"ＡＴＲＸ設定", u"タッチ後画像", [&](auto& f, auto&) { f.txtATRX_Wait2 = missing; }},
        {u"ＡＴＲＸ設定", u"再生Wave", [&](auto& f, auto&) { f.txtATRX_Wav = missing; }},
        {u"設定３", u"背景色", [&](auto& f, auto&) { f.txtBackColor = u"red"_s; }},
        {u"設定３", u"境界色", [&](auto& f, auto&) { f.txtBorderColor.clear(); }},
    };
    for (const Row& row : rows) {
        // Each row starts from complete fields, so exactly one item is broken.
        EditorFields f = fixture->fields();
        row.breakIt(f, *fixture);
        const auto error = FindFieldError(f);
        // ASSERT stops the loop at the first row that unexpectedly passes and names its item.
        ASSERT_TRUE(error.has_value()) << QString::fromUtf16(row.item).toStdString();
        EXPECT_EQ(*error, (FieldError{QString::fromUtf16(row.page), QString::fromUtf16(row.item)}));
    }
}

// Each of these may be blank. Filling ShellTxt with two spaces shows that whitespace alone counts
// as blank.
TEST_F(FieldCheck, BlankOptionalFieldsPass) {
    EditorFields f = fixture->fields();
    f.ShellTxt.fill(u"  "_s);
    f.txtDeadEndPic.clear();
    f.txtDeadEndSnd.clear();
    f.txtBtnClickSnd.clear();
    f.txtHPClickSnd.clear();
    f.txtTimeOut.clear();
    f.txtLogoFile.clear();
    f.txtTelopWavePath.clear();
    f.txtsrvFilePath.clear();
    f.txtATRX_Wav.clear();
    EXPECT_EQ(FindFieldError(f), std::nullopt);
}

// As the kiosk's start-up check: a blank log folder is the program folder.
TEST_F(FieldCheck, ABlankLogFolderIsCheckedInTheProgramFolder) {
    EditorFields f = fixture->fields();
    f.txtLogFilePath = u" "_s;
    // The second argument is the program folder. missing/program does not exist and fails, while
    // root exists and passes.
    const auto error = FindFieldError(f, fixture->path(u"missing/program"_s));
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->item, u"ファイルパス"_s);
    EXPECT_EQ(FindFieldError(f, fixture->root()), std::nullopt);
}

// Three items are broken: the ATRX wait picture, a blank logo (allowed) and the content-click
// sound. The sound's row comes first, so it is the one reported.
TEST_F(FieldCheck, TheFirstFailingRowIsReported) {
    EditorFields f = fixture->fields();
    f.txtATRX_Wait.clear();
    f.txtLogoFile.clear();
    f.txtHPClickSnd = fixture->path(u"nothing.wav"_s);
    EXPECT_EQ(FindFieldError(f)->item, u"コンテンツクリック効果音"_s);
}

// Uses its own fixture because it deletes files that the shared tree must keep.
TEST(FieldCheckSets, OneMissingPictureFailsItsRowAndNamesAreMatchedIgnoringCase) {
    EditorFixture fixture;
    EditorFields f = fixture.fields();
    const QString enb07 = fixture.path(u"main/btnEnb07.bmp"_s);
    ASSERT_TRUE(QFile::remove(enb07));
    EXPECT_EQ(FindFieldError(f)->item, u"メインボタン"_s);

    // Recreating the picture under an upper-case name passes, so pictures are matched ignoring
    // letter case.
    EditorFixture::touch(fixture.path(u"main/BTNENB07.BMP"_s));
    EXPECT_EQ(FindFieldError(f), std::nullopt);

    // The last picture of the last kana set.
    ASSERT_TRUE(QFile::remove(fixture.path(u"kana/BtnKeyZ10.bmp"_s)));
    EXPECT_EQ(FindFieldError(f)->item, u"かなボタン"_s);
}

// Uses its own fixture because it writes into the log folder.
TEST(FieldCheckFolders, TheWritableTestKeepsTheOperatorsTestTxt) {
    EditorFixture fixture;
    EditorFields f = fixture.fields();
    QFile kept(fixture.path(u"log/test.txt"_s));
    ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
    kept.write("operator's notes");
    kept.close();

    // The writable check passes, keeps test.txt's bytes and leaves no other file behind in log.
    EXPECT_EQ(FindFieldError(f), std::nullopt);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("operator's notes"));
    EXPECT_EQ(QDir(fixture.path(u"log"_s)).entryList(QDir::Files), QStringList{u"test.txt"_s});
}

// The page is not part of the text, only the item.
TEST(FieldErrorText, ItemThenCrLfThenTheFixedText) {
    EXPECT_EQ(FieldErrorText({u"設定４"_s, u"ロゴ画像"_s}),
              u"ロゴ画像\r\nにエラーがありました。"_s);
}

} // namespace
