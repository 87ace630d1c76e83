// SPDX-License-Identifier: MIT
#include "kiosk/settings/file_errors.h"

#include <gtest/gtest.h>

#include <cerrno>

using namespace Qt::StringLiterals;
using settings::ErrorAnswer;
using settings::ErrorButtons;

namespace {

// FileErrorPromptFor returns both the buttons and the message for an error number. 52 and 64 share
// one text, and so do 75 and 76. Only 61 offers three buttons and only 71 offers just Ok. Numbers
// not in the table, such as 53 and 0, give ErrorButtons::None and a null text.
TEST(FileErrorDialogTable, TextAndButtonsPerErrorNumber) {
    struct Case {
        int number;
        ErrorButtons buttons;
        QString text;
    };
    const Case cases[] = {
        {52, ErrorButtons::YesNo, u"ファイル名が間違っています。"_s},
        {64, ErrorButtons::YesNo, u"ファイル名が間違っています。"_s},
        {54, ErrorButtons::YesNo, u"このモードではファイルを開けません。"_s},
        {55, ErrorButtons::YesNo, u"ファイルは既に開かれています。"_s},
        {57, ErrorButtons::YesNo, u"内部ディスク エラーが発生しました。"_s},
        {61, ErrorButtons::YesNoCancel, u"ディスクがいっぱいです。処理を続けますか?"_s},
        {62, ErrorButtons::YesNo,
         u"ファイルの EOF 記号が標準と異なります。または、EOF 記号を越えてデータを読み込もうとしました。"_s},
        {68, ErrorButtons::YesNo, u"デバイスが準備されていません。"_s},
        {71, ErrorButtons::Ok, u"ディスクをドライブに挿入してください。"_s},
        {75, ErrorButtons::YesNo, u"指定されたパスが存在しません。"_s},
        {76, ErrorButtons::YesNo, u"指定されたパスが存在しません。"_s},
        {53, ErrorButtons::None, QString()},
        {0, ErrorButtons::None, QString()},
    };
    for (const Case& c : cases) {
        // Every case fails at the same source line, so the trace adds the error number to tell the
        // cases apart.
        SCOPED_TRACE(c.number);
        const auto p = settings::FileErrorPromptFor(c.number);
        EXPECT_EQ(p.buttons, c.buttons);
        EXPECT_EQ(p.text, c.text);
    }
    EXPECT_EQ(settings::FileErrorTitle(), u"ディスク エラー"_s);
}

// The eight answers collapse into four results: Ok and Retry give 0, Ignore gives 1, Cancel and
// Abort give 2, and Yes, No and a closed dialog all give 3. The result therefore cannot tell Yes
// from No.
TEST(FileErrorDialogTable, AnswersDecideTheWritersNextStep) {
    const std::pair<ErrorAnswer, int> cases[] = {
        {ErrorAnswer::Ok, 0},     {ErrorAnswer::Retry, 0},  {ErrorAnswer::Ignore, 1},
        {ErrorAnswer::Cancel, 2}, {ErrorAnswer::Abort, 2},  {ErrorAnswer::Yes, 3},
        {ErrorAnswer::No, 3},     {ErrorAnswer::Closed, 3},
    };
    for (const auto& [answer, result] : cases)
        EXPECT_EQ(settings::FileErrorResult(answer), result) << static_cast<int>(answer);
}

// Several errno values share one number, for example ENOSPC, EDQUOT and EFBIG all give 61, and EIO
// and EOVERFLOW both give 57. Each mapped number must be one the prompt table knows, which is
// checked by requiring buttons other than None.
TEST(FileErrorDialogTable, LinuxErrorsMapToNumbersThatShowADialog) {
    const std::pair<int, int> cases[] = {
        {ENOENT, 76},       {ENOTDIR, 76}, {EACCES, 75}, {EROFS, 75},     {EPERM, 75},
        {ENOSPC, 61},       {EDQUOT, 61},  {EFBIG, 61},  {EIO, 57},       {EISDIR, 64},
        {ENAMETOOLONG, 64}, {EBUSY, 55},   {ENODEV, 68}, {ENOMEDIUM, 71}, {EOVERFLOW, 57},
    };
    for (const auto& [err, number] : cases) {
        SCOPED_TRACE(err);
        EXPECT_EQ(settings::FileErrorNumberFromErrno(err), number);
        EXPECT_NE(settings::FileErrorPromptFor(number).buttons, ErrorButtons::None);
    }
}

} // namespace
