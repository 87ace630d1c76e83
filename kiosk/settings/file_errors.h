// SPDX-License-Identifier: MIT
#pragma once
#include <QString>

// The file-error dialog of the settings writer, as data: which text and buttons each error
// number shows and what an answer means. The message box itself lives in the GUI library.
//
// Error numbers are the file error numbers the operators' manuals and the dialog's texts are
// written for; Linux errno values are mapped onto them by FileErrorNumberFromErrno.
namespace settings {

enum class ErrorButtons { None, YesNo, YesNoCancel, Ok };

struct FileErrorPrompt {
    ErrorButtons buttons = ErrorButtons::None; // None: no dialog is shown
    QString text;
};

// "ディスク エラー"
QString FileErrorTitle();

FileErrorPrompt FileErrorPromptFor(int errorNumber);

enum class ErrorAnswer { Ok, Retry, Ignore, Cancel, Abort, Yes, No, Closed };

// What the writer does next with an answer.
constexpr int kRetryStatement = 0;    // run the failed statement again
constexpr int kContinueStatement = 1; // go on with the next statement
constexpr int kEndOnCancel = 2;       // end the save
constexpr int kEndNoDialog = 3;       // end the save (also the result when no dialog is shown)

int FileErrorResult(ErrorAnswer answer);

// errno -> error number:
//   ENOENT, ENOTDIR                  -> 76 path not found
//   EACCES, EPERM, EROFS             -> 75 path/file access error
//   ENOSPC, EDQUOT, EFBIG            -> 61 disk full
//   EIO                              -> 57 device I/O error
//   ENAMETOOLONG, EISDIR, EINVAL,
//   EILSEQ, ELOOP                    -> 64 bad file name
//   EBUSY, ETXTBSY                   -> 55 file already open
//   ENXIO, ENODEV                    -> 68 device unavailable
//   ENOMEDIUM                        -> 71 disk not ready (insert the disk)
//   anything else                    -> 57, so that the operator always sees why the save
//                                       failed instead of a silent refusal
int FileErrorNumberFromErrno(int err);

} // namespace settings
