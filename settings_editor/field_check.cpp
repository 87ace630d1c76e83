// SPDX-License-Identifier: MIT
#include "settings_editor/field_check.h"

#include "kiosk/settings/data_file_check.h"
#include "platform/cp932.h"
#include "settings_editor/input_rules.h"

#include <QStringList>

#include <functional>
#include <vector>

namespace settings_editor {
namespace {

using namespace Qt::StringLiterals;

using settings::FileExists;
using settings::FolderWritable;

// One numbered picture series in a button folder: the prefix with the numbers first to last, each
// tested by settings::ImageSetComplete with the extension "bmp".
struct ImageSet {
    const char16_t* prefix;
    int first;
    int last;
};

// Every set is tested before the verdict, so that a slow folder is read in full either way
// and the verdict does not depend on which set happens to be first.
bool setsComplete(const QString& folder, const std::vector<ImageSet>& sets) {
    // Starts true, so an empty list of sets passes; any failing set turns it false, but the loop
    // still goes on to the rest.
    bool complete = true;
    for (const ImageSet& set : sets) {
        // The folder is trimmed for every test, so spaces typed around a folder path do not make a
        // set fail.
        if (!settings::ImageSetComplete(folder.trimmed(), QString::fromUtf16(set.prefix), set.first,
                                        set.last, QStringLiteral("bmp")))
            complete = false;
    }
    return complete;
}

// Optional files: blank or all-space text passes; otherwise the path goes to FileExists as typed,
// untrimmed.
bool blankOrExists(const QString& path) {
    return path.trimmed().isEmpty() || FileExists(path);
}

// Passes as soon as any one frame from Loading01.bmp to Loading30.bmp is found in the trimmed
// folder; it does not need a complete series.
bool anyLoadingFrame(const QString& folder) {
    for (int number = 1; number <= 30; ++number) {
        // The number is zero-padded to two digits, so 7 gives "Loading07.bmp" and 30 gives
        // "Loading30.bmp".
        const QString name = QStringLiteral("Loading%1.bmp").arg(number, 2, 10, QLatin1Char('0'));
        if (FileExists(settings::JoinPath(folder.trimmed(), name)))
            return true;
    }
    return false;
}

// Thirty-five groups (digits 1 to 9, then A to Z), each numbered 1 to 10, so a kana folder is
// complete only with all 350 pictures.
std::vector<ImageSet> kanaSets() {
    static const char16_t* const kGroups[] = {
        u"BtnKey1", u"BtnKey2", u"BtnKey3", u"BtnKey4", u"BtnKey5", u"BtnKey6", u"BtnKey7",
        u"BtnKey8", u"BtnKey9", u"BtnKeyA", u"BtnKeyB", u"BtnKeyC", u"BtnKeyD", u"BtnKeyE",
        u"BtnKeyF", u"BtnKeyG", u"BtnKeyH", u"BtnKeyI", u"BtnKeyJ", u"BtnKeyK", u"BtnKeyL",
        u"BtnKeyM", u"BtnKeyN", u"BtnKeyO", u"BtnKeyP", u"BtnKeyQ", u"BtnKeyR", u"BtnKeyS",
        u"BtnKeyT", u"BtnKeyU", u"BtnKeyV", u"BtnKeyW", u"BtnKeyX", u"BtnKeyY", u"BtnKeyZ"};
    std::vector<ImageSet> sets;
    for (const char16_t* group : kGroups)
        sets.push_back({group, 1, 10});
    return sets;
}

// One checked item: page and item become the FieldError that is reported, and passes returns true
// when the fields are acceptable for that item.
struct Row {
    const char16_t* page;
    QString item;
    std::function<bool(const EditorFields&)> passes;
};

// The order of the rows is the order of reporting: FindFieldError stops at the first row that
// fails. So the colour rows at the end are reported only when every other row passes, even though
// their page comes earlier. The list is rebuilt on each call.
std::vector<Row> rows() {
    std::vector<Row> r;
    // Labels appended to the option button items; with five entries, this loop needs
    // kOptionButtonCount to be at most 5.
    static const char16_t* const kDigits[] = {u"１", u"２", u"３", u"４", u"５"};
    for (int i = 0; i < kOptionButtonCount; ++i) {
        r.push_back({u"設定１", u"オプションボタン"_s + QString::fromUtf16(kDigits[i]),
                     [i](const EditorFields& f) {
                         // i is captured by value, so each row tests its own option button's
                         // program; a blank entry passes.
                         return f.ShellTxt[i].trimmed().isEmpty() || FileExists(f.ShellTxt[i]);
                     }});
    }
    // No blank exemption here: FindFieldError has already put the program folder in place of a
    // blank log folder when it was given one.
    r.push_back({u"設定２", u"ファイルパス"_s,
                 [](const EditorFields& f) { return FolderWritable(f.txtLogFilePath.trimmed()); }});
    r.push_back({u"設定２", u"無効コンテンツ警告表示"_s,
                 [](const EditorFields& f) { return blankOrExists(f.txtDeadEndPic); }});
    r.push_back({u"設定２", u"無効コンテンツ警告音"_s,
                 [](const EditorFields& f) { return blankOrExists(f.txtDeadEndSnd); }});
    r.push_back({u"設定２", u"ボタンクリック効果音"_s,
                 [](const EditorFields& f) { return blankOrExists(f.txtBtnClickSnd); }});
    r.push_back({u"設定２", u"コンテンツクリック効果音"_s,
                 [](const EditorFields& f) { return blankOrExists(f.txtHPClickSnd); }});
    r.push_back({u"設定３", u"時間設定：プログラム指定"_s,
                 [](const EditorFields& f) { return blankOrExists(f.txtTimeOut); }});
    r.push_back({u"設定４", u"ロゴ画像"_s,
                 [](const EditorFields& f) { return blankOrExists(f.txtLogoFile); }});
    r.push_back({u"設定４", u"ロード中画像"_s,
                 [](const EditorFields& f) { return anyLoadingFrame(f.txtLogoAC); }});
    r.push_back({u"設定４", u"メインボタン"_s, [](const EditorFields& f) {
                     // All four series are required: CurBtn 1..8 and three series of 1..16 each.
                     return setsComplete(f.txtMainBtn, {{u"CurBtn", 1, 8},
                                                        {u"BtnOn", 1, 16},
                                                        {u"BtnDenb", 1, 16},
                                                        {u"btnEnb", 1, 16}});
                 }});
    r.push_back({u"設定４", u"ＵＲＬボタン"_s, [](const EditorFields& f) {
                     return setsComplete(
                         f.txtUrlBtn,
                         {{u"UrlBtnSS", 1, 12}, {u"UrlBtnLL", 1, 2}, {u"UrlBtnL", 1, 18}});
                 }});
    r.push_back({u"設定４", u"キーボードボタン"_s, [](const EditorFields& f) {
                     return setsComplete(f.txtKbdBtn, {{u"kbdBtnSS", 1, 18}, {u"kbdBtnL", 1, 14}});
                 }});
    r.push_back({u"設定４", u"英数字ボタン"_s, [](const EditorFields& f) {
                     // BtnSA is listed twice, so both the 201..252 and the 1..52 numbers must be
                     // present.
                     return setsComplete(
                         f.txtAlphaBtn,
                         {{u"BtnSN", 1, 20}, {u"BtnSA", 201, 252}, {u"BtnSA", 1, 52}});
                 }});
    r.push_back({u"設定４", u"かなボタン"_s,
                 [](const EditorFields& f) { return setsComplete(f.txtKanaBtn, kanaSets()); }});
    r.push_back({u"設定４", u"記号ボタン"_s, [](const EditorFields& f) {
                     return setsComplete(f.txtMarkBtn, {{u"BtnSK", 1, 64}});
                 }});
    r.push_back({u"テロップ設定", u"再生Waveファイル指定"_s, [](const EditorFields& f) {
                     // The sound path file is one CP932 line: a name it cannot hold would
                     // not be saved, and Telop would go on with the old sound.
                     const QString& path = f.txtTelopWavePath;
                     // A round trip through CP932 must return the same text. A character CP932
                     // cannot encode comes back changed, and the item fails. CR and LF are refused
                     // because the path file holds a single line.
                     return blankOrExists(path) && !path.contains(u'\r') && !path.contains(u'\n') &&
                            platform::fromCp932(platform::toCp932(path)) == path;
                 }});
    // The call log folder is optional: blank passes; otherwise the trimmed folder must be
    // writable.
    r.push_back({u"ＴＶ会議設定", u"通話ログ書込みフォルダ"_s, [](const EditorFields& f) {
                     return f.txtsrvFilePath.trimmed().isEmpty() ||
                            FolderWritable(f.txtsrvFilePath.trimmed());
                 }});
    // Unlike the optional files, the two ATRX pictures go straight to FileExists with no exemption
    // for blank text.
    r.push_back({u"ＡＴＲＸ設定", u"タッチ待画像"_s,
                 [](const EditorFields& f) { return FileExists(f.txtATRX_Wait); }});
    r.push_back({u"ＡＴＲＸ設定", u"タッチ後画像"_s,
                 [](const EditorFields& f) { return FileExists(f.txtATRX_Wait2); }});
    r.push_back({u"ＡＴＲＸ設定", u"再生Wave"_s,
                 [](const EditorFields& f) { return blankOrExists(f.txtATRX_Wav); }});
    // A colour that is not hexadecimal (pasted past the key filter, or blank from the file)
    // would be written as it stands and then stop the kiosk's next start at that line.
    r.push_back({u"設定３", u"背景色"_s, [](const EditorFields& f) {
                     // colourValue takes 1 to 8 hexadecimal digits after trimming, so "FF00"
                     // passes and "" or "G1" fails.
                     return editor_rules::colourValue(f.txtBackColor).has_value();
                 }});
    r.push_back({u"設定３", u"境界色"_s, [](const EditorFields& f) {
                     return editor_rules::colourValue(f.txtBorderColor).has_value();
                 }});
    return r;
}

} // namespace

// The check runs on a copy, so putting the program folder in place of a blank log folder never
// reaches the caller's fields or the saved file.
std::optional<FieldError> FindFieldError(const EditorFields& fields, const QString& programFolder) {
    EditorFields checked = fields;
    // Only when a program folder is given; otherwise a blank log folder goes to FolderWritable as
    // an empty string.
    if (checked.txtLogFilePath.trimmed().isEmpty() && !programFolder.isEmpty())
        checked.txtLogFilePath = programFolder;
    // Later rows are not evaluated once one fails, so only the first failing item is reported.
    for (const Row& row : rows()) {
        if (!row.passes(checked))
            return FieldError{QString::fromUtf16(row.page), row.item};
    }
    return std::nullopt;
}

QString FieldErrorText(const FieldError& error) {
    // The item comes first, then CR LF, so the fixed text is shown on a second line of the message
    // box.
    return error.item + QStringLiteral("\r\nにエラーがありました。");
}

} // namespace settings_editor
