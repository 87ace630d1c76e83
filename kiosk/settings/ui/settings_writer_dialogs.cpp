// SPDX-License-Identifier: MIT
#include "kiosk/settings/ui/settings_writer_dialogs.h"

#include "kiosk/settings/file_errors.h"
#include "kiosk/settings/settings_line.h"

#include <QCoreApplication>
#include <QMessageBox>

using namespace Qt::StringLiterals;

namespace settings {
namespace {

// Turns the clicked button into an ErrorAnswer; any button not listed here becomes Closed.
ErrorAnswer answerOf(QMessageBox::StandardButton button) {
    switch (button) {
    case QMessageBox::Ok:
        return ErrorAnswer::Ok;
    case QMessageBox::Retry:
        return ErrorAnswer::Retry;
    case QMessageBox::Ignore:
        return ErrorAnswer::Ignore;
    case QMessageBox::Cancel:
        return ErrorAnswer::Cancel;
    case QMessageBox::Abort:
        return ErrorAnswer::Abort;
    case QMessageBox::Yes:
        return ErrorAnswer::Yes;
    case QMessageBox::No:
        return ErrorAnswer::No;
    default:
        return ErrorAnswer::Closed;
    }
}

} // namespace

// The prompt for the number gives the text and button set. A prompt without buttons ends at once
// with kEndNoDialog and no box is shown; otherwise FileErrorResult maps the clicked button to a
// writer code.
int FileErrorDialog(int errorNumber, QWidget* parent) {
    const FileErrorPrompt prompt = FileErrorPromptFor(errorNumber);
    QMessageBox::StandardButtons buttons;
    switch (prompt.buttons) {
    case ErrorButtons::None:
        return kEndNoDialog;
    case ErrorButtons::YesNo:
        buttons = QMessageBox::Yes | QMessageBox::No;
        break;
    case ErrorButtons::YesNoCancel:
        buttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        break;
    case ErrorButtons::Ok:
        buttons = QMessageBox::Ok;
        break;
    }
    QMessageBox box(QMessageBox::Warning, FileErrorTitle(), prompt.text, buttons, parent);
    // In the dialog test, Ok on 71 gives kRetryStatement, Cancel on 61 gives kEndOnCancel, and Yes
    // on 76 gives kEndNoDialog.
    return FileErrorResult(answerOf(static_cast<QMessageBox::StandardButton>(box.exec())));
}

bool MessageBoxWriterUi::confirmOverwrite(const QString& fileName) {
    QMessageBox box(QMessageBox::Question, QCoreApplication::applicationName(),
                    fileName + u" を上書きしてよろしいですか？"_s,
                    QMessageBox::Yes | QMessageBox::No, m_parent);
    // No is the default button, so pressing Enter without choosing keeps the existing file.
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

int MessageBoxWriterUi::fileErrorDialog(int errorNumber) {
    return FileErrorDialog(errorNumber, m_parent);
}

void MessageBoxWriterUi::valueNotWritable(const QString& key) {
    QMessageBox box(
        QMessageBox::Warning, u"設定の保存"_s,
        u"「"_s + TrimSpaces(key) +
            u"」の値に、設定ファイルに保存できない文字（改行、またはシフトJISにない文字）が含まれています。"_s,
        QMessageBox::Ok, m_parent);
    box.exec();
}

} // namespace settings
