// SPDX-License-Identifier: MIT
#include "settings_editor/editor_loader.h"

#include "platform/cp932.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace settings_editor;
using namespace Qt::StringLiterals;

namespace {

// Builds file bytes the way the loader reads them: each line is converted to CP932 and ended with
// CRLF.
QByteArray lines(std::initializer_list<QString> list) {
    QByteArray bytes;
    for (const QString& line : list)
        bytes += platform::toCp932(line) + "\r\n";
    return bytes;
}

// Covers every key with mixed letter case and trailing spaces, then compares the whole struct, so
// any missing or extra assignment shows up.
TEST(EditorLoader, FillsEveryFieldOfAWrittenFile) {
    const QByteArray file = lines({
        u"Button 1: True"_s,
        u"Button 2: false"_s,
        u"Button 9: TRUE"_s,
        u"Button 14: true "_s,
        u"ButtonAction 10: /opt/a "_s,
        u"ButtonAction 14: /opt/e"_s,
        u"ButtonSize : 65"_s,
        u"FontSize : 3"_s,
        u"StartupURL : http://host:8080/start.htm"_s,
        u"HomeURL : http://home/"_s,
        u"HelpURL : help.htm"_s,
        u"LogData : True"_s,
        u"LogPath : /var/log/kiosk"_s,
        u"MenuPosition : left"_s,
        u"DeadEndPic : /p/dead.bmp"_s,
        u"DeadEndSnd : /p/dead.wav"_s,
        u"MouseCursor : True"_s,
        u"DisContents : .exe; .zip"_s,
        u"BtnClickSnd : /p/c.wav"_s,
        u"HPClickSnd : /p/h.wav"_s,
        u"rBtnClick : True"_s,
        u"PrintFrame : TRUE"_s,
        u"BackColor : 00FF00"_s,
        u"BorderColor : ff"_s,
        u"LogoView : True"_s,
        u"LogoFile : /s/ロゴ.bmp"_s,
        u"LogoAC : /s/ac"_s,
        u"MainBtn : /s/main"_s,
        u"UrlBtn : /s/url"_s,
        u"KbdBtn : /s/kbd"_s,
        u"AlphaNumBtn : /s/alpha"_s,
        u"MarkBtn : /s/mark"_s,
        u"KanaBtn : /s/kana"_s,
        u"LimitSec : 300"_s,
        u"TimeOut : 2"_s,
        u"TimeOutExec : /opt/x"_s,
        u"ATRX_Wait : /a/w.jpg"_s,
        u"ATRX_Wait2 : /a/w2.jpg"_s,
        u"ATRX_Wav : /a/w.wav"_s,
        u"PDF_PrintTimeOut : 40"_s,
        u"Html_PrintTimeOut : 25"_s,
    });
    EditorFields f;
    ASSERT_TRUE(LoadEditorFieldsFromBytes(file, f));

    EditorFields expected;
    // Button numbers are 1-based: Button 1, 9 and 14 set Check1[0], [8] and [13]. "false" leaves
    // Check1[1] at its default.
    expected.Check1[0] = true;
    expected.Check1[8] = true;
    expected.Check1[13] = true;
    // ButtonAction numbers start at 10: ButtonAction 10 fills ShellTxt[0] and 14 fills
    // ShellTxt[4]. The trailing space of "/opt/a " is trimmed.
    expected.ShellTxt[0] = u"/opt/a"_s;
    expected.ShellTxt[4] = u"/opt/e"_s;
    expected.Slider1 = 65;
    expected.sldFontSize = 3;
    expected.txtStartup = u"http://host:8080/start.htm"_s;
    expected.txtHome = u"http://home/"_s;
    expected.txtHelp = u"help.htm"_s;
    expected.LogEnb = 1;
    expected.txtLogFilePath = u"/var/log/kiosk"_s;
    // "left" gives 1. The Choices table below covers right, none and top.
    expected.btnPosition = 1;
    expected.txtDeadEndPic = u"/p/dead.bmp"_s;
    expected.txtDeadEndSnd = u"/p/dead.wav"_s;
    expected.chkMouseCursor = true;
    expected.txtlclkContents = u".exe; .zip"_s;
    expected.txtBtnClickSnd = u"/p/c.wav"_s;
    expected.txtHPClickSnd = u"/p/h.wav"_s;
    expected.chkRClick = true;
    expected.prtSel = 1;
    expected.txtBackColor = u"00FF00"_s;
    expected.txtBorderColor = u"ff"_s;
    // LogoView is inverted: True in the file gives 0.
    expected.LogoView = 0;
    expected.txtLogoFile = u"/s/ロゴ.bmp"_s;
    expected.txtLogoAC = u"/s/ac"_s;
    expected.txtMainBtn = u"/s/main"_s;
    expected.txtUrlBtn = u"/s/url"_s;
    expected.txtKbdBtn = u"/s/kbd"_s;
    expected.txtAlphaBtn = u"/s/alpha"_s;
    expected.txtMarkBtn = u"/s/mark"_s;
    expected.txtKanaBtn = u"/s/kana"_s;
    // LimitSec is kept as text, while the other numbers land in int fields.
    expected.txtLimitSec = u"300"_s;
    expected.cboTimeout = 2;
    expected.txtTimeOut = u"/opt/x"_s;
    expected.txtATRX_Wait = u"/a/w.jpg"_s;
    expected.txtATRX_Wait2 = u"/a/w2.jpg"_s;
    expected.txtATRX_Wav = u"/a/w.wav"_s;
    expected.PDF_PrintTimeOut = 40;
    expected.Html_PrintTimeOut = 25;
    EXPECT_EQ(f, expected);
}

// Checks one line's effect on one int field, reached through a pointer to member. Because before
// seeds the field, a case whose after equals before proves the line left the field alone.
struct ChoiceCase {
    const char* name;
    const char16_t* line;
    int EditorFields::*field;
    int before;
    int after;
};

class Choices : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(Choices, SelectOrKeepTheChoice) {
    const ChoiceCase& c = GetParam();
    EditorFields f;
    f.*c.field = c.before;
    ASSERT_TRUE(LoadEditorFieldsFromBytes(lines({QString::fromUtf16(c.line)}), f));
    EXPECT_EQ(f.*c.field, c.after);
}

// MenuPosition maps right to 0 and none to 2 and ignores top. PrintFrame gives 0 only for false,
// even when empty. LogData gives 1 only for true. ButtonSize 64.6 rounds to 65, while 20 and 101
// are refused.
const ChoiceCase kChoices[] = {
    {"MenuRight", u"MenuPosition :  Right ", &EditorFields::btnPosition, 1, 0},
    {"MenuNone", u"MenuPosition : none", &EditorFields::btnPosition, 0, 2},
    {"MenuTopKeeps", u"MenuPosition : top", &EditorFields::btnPosition, 1, 1},
    {"MenuTopKeepsNone", u"MenuPosition : top", &EditorFields::btnPosition, -1, -1},
    {"PrintFalseAsSeen", u"PrintFrame :  false ", &EditorFields::prtSel, 1, 0},
    {"PrintNoFrameByFrame", u"PrintFrame : no", &EditorFields::prtSel, 0, 1},
    {"PrintEmptyFrameByFrame", u"PrintFrame : ", &EditorFields::prtSel, 0, 1},
    {"LogTrue", u"LogData : true", &EditorFields::LogEnb, -1, 1},
    {"LogOther", u"LogData : yes", &EditorFields::LogEnb, 1, 0},
    {"LogoShown", u"LogoView : TRUE", &EditorFields::LogoView, -1, 0},
    {"LogoHidden", u"LogoView : False", &EditorFields::LogoView, 0, 1},
    {"SizeInRange", u"ButtonSize : 30", &EditorFields::Slider1, 80, 30},
    {"SizeTooSmallKeeps", u"ButtonSize : 20", &EditorFields::Slider1, 80, 80},
    {"SizeTooLargeKeeps", u"ButtonSize : 101", &EditorFields::Slider1, 80, 80},
    {"SizeRounded", u"ButtonSize : 64.6", &EditorFields::Slider1, 80, 65},
    {"FontOutsideKeeps", u"FontSize : 7", &EditorFields::sldFontSize, 2, 2},
    {"TimeOutNone", u"TimeOut : -1", &EditorFields::cboTimeout, 2, -1},
    {"TimeOutOutsideKeeps", u"TimeOut : 4", &EditorFields::cboTimeout, 1, 1},
};

// Each case is named after its name member, so a failure report points to the line that failed.
INSTANTIATE_TEST_SUITE_P(Lines, Choices, ::testing::ValuesIn(kChoices),
                         [](const auto& info) { return std::string(info.param.name); });

// These lines leave the fields unchanged, yet the load still returns true: Button outside 1–14,
// ButtonAction outside 10–14, a leading space, a lower-case key, no space before the colon, no
// colon, and an unknown key.
TEST(EditorLoader, IgnoresLinesOutsideTheGrammarAndIndexesOutsideTheTable) {
    EditorFields f;
    ASSERT_TRUE(LoadEditorFieldsFromBytes(
        lines({u"Button 0: True"_s, u"Button 15: True"_s, u"ButtonAction 9: /x"_s,
               u"ButtonAction 15: /x"_s, u" Button 1: True"_s, u"button 2: True"_s,
               u"HomeURL: no-space-before-colon"_s, u"NoSpaceAtAll"_s, u"Unknown : 1"_s}),
        f));
    EXPECT_EQ(f, EditorFields());
}

// A value that cannot be parsed makes the load return false at that line. Earlier lines stay
// applied; later lines are never read.
TEST(EditorLoader, ABadValueEndsTheLoadKeepingEarlierLines) {
    struct Case {
        const char* name;
        QString badLine;
    } cases[] = {
        {"index without colon", u"Button 3 True"_s},
        {"index not a number", u"Button x: True"_s},
        {"size not a number", u"ButtonSize : abc"_s},
        {"empty number", u"FontSize : "_s},
        {"print time-out", u"PDF_PrintTimeOut : 1e3"_s},
    };
    // A fresh struct per case means an earlier case cannot supply HomeURL or HelpURL.
    for (const Case& c : cases) {
        EditorFields f;
        EXPECT_FALSE(LoadEditorFieldsFromBytes(
            lines({u"HomeURL : first"_s, c.badLine, u"HelpURL : after"_s}), f))
            << c.name;
        EXPECT_EQ(f.txtHome, u"first"_s) << c.name;
        EXPECT_EQ(f.txtHelp, QString()) << c.name;
    }
}

// Loading into a filled struct merges: only keys present in the new bytes overwrite, and "Button
// 2: no" clears the flag set by the first load.
TEST(EditorLoader, ASecondFileOnlyReplacesTheKeysItHolds) {
    EditorFields f;
    ASSERT_TRUE(LoadEditorFieldsFromBytes(
        lines({u"HomeURL : a"_s, u"LogPath : /log"_s, u"Button 2: True"_s}), f));
    ASSERT_TRUE(LoadEditorFieldsFromBytes(lines({u"HomeURL : b"_s, u"Button 2: no"_s}), f));
    EXPECT_EQ(f.txtHome, u"b"_s);
    EXPECT_EQ(f.txtLogFilePath, u"/log"_s);
    EXPECT_FALSE(f.Check1[1]);
}

TEST(EditorLoader, LastLineWinsAndLineEndsMayBeBare) {
    EditorFields f;
    // A bare \n and a bare \r both end a line, and the last line needs no ending. The second
    // HomeURL overrides the first.
    ASSERT_TRUE(LoadEditorFieldsFromBytes("HomeURL : a\nHomeURL : b\rHelpURL : c", f));
    EXPECT_EQ(f.txtHome, u"b"_s);
    EXPECT_EQ(f.txtHelp, u"c"_s);
}

// The file is written as Kiosk.CFG but opened as kiosk.cfg. Its non-ASCII value must come back
// unchanged after CP932 decoding.
TEST(EditorLoader, ReadsAFileByNameIgnoringLetterCase) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile file(dir.filePath(u"Kiosk.CFG"_s));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(lines({u"HomeURL : ホーム"_s}));
    file.close();

    EditorFields f;
    EXPECT_TRUE(LoadEditorFields(dir.filePath(u"kiosk.cfg"_s), f));
    EXPECT_EQ(f.txtHome, u"ホーム"_s);
}

TEST(EditorLoader, AMissingFileChangesNothing) {
    QTemporaryDir dir;
    EditorFields f;
    f.txtHome = u"kept"_s;
    const EditorFields before = f;
    // A missing file, an empty name and a folder each return false. The final comparison shows
    // that none of them touched f.
    EXPECT_FALSE(LoadEditorFields(dir.filePath(u"none.cfg"_s), f));
    EXPECT_FALSE(LoadEditorFields(QString(), f));
    EXPECT_FALSE(LoadEditorFields(dir.path(), f));
    EXPECT_EQ(f, before);
}

} // namespace
