// SPDX-License-Identifier: MIT
#pragma once
#include "conference/call_session.h"

#include <QMessageBox>
#include <QString>

namespace conference {

// Every message box of the program carries this caption: automation finds boxes by it.
inline constexpr char16_t kNoticeCaption[] = u"NetMeeting";

// What the user is told when a call fails.
QString FailureText(CallSession::Failure failure, const QString& peer);

// A message box that does not block the other windows (they must keep taking key strokes
// and the close request while it is up); it deletes itself when closed.
QMessageBox* ShowNotice(QWidget* parent, const QString& text,
                        QMessageBox::Icon icon = QMessageBox::Warning);

} // namespace conference
