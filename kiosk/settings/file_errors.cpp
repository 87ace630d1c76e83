// SPDX-License-Identifier: MIT
#include "kiosk/settings/file_errors.h"

#include <cerrno>

using namespace Qt::StringLiterals;

namespace settings {

QString FileErrorTitle() {
    return u"ディスク エラー"_s;
}

// A number not listed here gives the default prompt, whose ErrorButtons::None means no dialog. 61
// alone adds Cancel to Yes and No, and 71 alone offers only Ok.
FileErrorPrompt FileErrorPromptFor(int errorNumber) {
    switch (errorNumber) {
    case 52:
    case 64:
        return {ErrorButtons::YesNo, u"ファイル名が間違っています。"_s};
    case 54:
        return {ErrorButtons::YesNo, u"このモードではファイルを開けません。"_s};
    case 55:
        return {ErrorButtons::YesNo, u"ファイルは既に開かれています。"_s};
    case 57:
        return {ErrorButtons::YesNo, u"内部ディスク エラーが発生しました。"_s};
    case 61:
        return {ErrorButtons::YesNoCancel, u"ディスクがいっぱいです。処理を続けますか?"_s};
    case 62:
        return {ErrorButtons::YesNo, u"ファイルの EOF 記号が標準と異なります。"_s +
                                         u"または、EOF 記号を越えてデータを"_s +
                                         u"読み込もうとしました。"_s};
    case 68:
        return {ErrorButtons::YesNo, u"デバイスが準備されていません。"_s};
    case 71:
        return {ErrorButtons::Ok, u"ディスクをドライブに挿入してください。"_s};
    case 75:
    case 76:
        return {ErrorButtons::YesNo, u"指定されたパスが存在しません。"_s};
    default:
        return {};
    }
}

// Yes, No and Closed fall to the default and end the save without another dialog; Ok means retry,
// so the Ok-only prompt for error 71 runs the statement again.
int FileErrorResult(ErrorAnswer answer) {
    switch (answer) {
    case ErrorAnswer::Ok:
    case ErrorAnswer::Retry:
        return kRetryStatement;
    case ErrorAnswer::Ignore:
        return kContinueStatement;
    case ErrorAnswer::Cancel:
    case ErrorAnswer::Abort:
        return kEndOnCancel;
    default:
        return kEndNoDialog;
    }
}

// Any errno not listed, and EIO explicitly, becomes 57; for example EROFS gives 75 and ENOMEDIUM
// gives 71.
int FileErrorNumberFromErrno(int err) {
    switch (err) {
    case ENOENT:
    case ENOTDIR:
        return 76;
    case EACCES:
    case EPERM:
    case EROFS:
        return 75;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return 61;
    case ENAMETOOLONG:
    case EISDIR:
    case EINVAL:
    case EILSEQ:
    case ELOOP:
        return 64;
    case EBUSY:
    case ETXTBSY:
        return 55;
    case ENXIO:
    case ENODEV:
        return 68;
    case ENOMEDIUM:
        return 71;
    case EIO:
    default:
        return 57;
    }
}

} // namespace settings
