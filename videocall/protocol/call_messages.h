// SPDX-License-Identifier: MIT
#pragma once
#include <QString>
#include <QStringList>

// What the call screen tells the visitor. A caption is 60 ideographic spaces and the text;
// the message line shows it wrapped at MessageColumns characters, so the spaces fill the
// hidden first lines and the inner spaces centre the sentences on the lines below.
namespace callproto {

enum MessageCode : int {
    PleaseWait = 0,     // the call screen opens
    Calling = 1,        // an outgoing call starts
    PeerTalking = 2,    // the operator is in another call
    ReasonText = 4,     // the operator's reason, or a connection error
    WaitingForCall = 5, // waiting to be called
    Ended = 6,          // the call ended
    NoAnswer = 7,       // refused or unanswered
};

// The caption of message `code`; code 4 is `reason` itself without the spaces. Unknown codes
// give an empty caption.
QString MessageCaption(int code, const QString& reason = {});

constexpr int MessageColumns = 30;
// The lines a caption shows: wrapped every MessageColumns characters, the leading lines that
// hold nothing but spaces dropped, each line's spaces at either end kept out of the picture.
QStringList MessageLines(const QString& caption);

} // namespace callproto
