// SPDX-License-Identifier: MIT
#pragma once
#include <QByteArray>
#include <QString>

// The call-control words between a kiosk and an operator station on TCP 662. Every message is
// a bare word in code page 932, one per write, without terminator; each arrival is taken as
// one message. Both programs use these functions, so the words live in one place.
namespace callproto {

constexpr quint16 DefaultPort = 662;

// Port of both sides: LUMIKIO_CALL_PORT when it holds a port number, else 662. 0 lets the
// system choose a free port for the listening socket (tests running side by side).
quint16 CallPort();

// Arrivals longer than this are nobody's message: ignored whole, never stored or shown.
constexpr qsizetype MaxMessageBytes = 1024;

// The words.
QString Now();     // "Now" + the sender's address or identity
QString CallMe();  // operator takes the call
QString Talking(); // operator (or kiosk) is in another call
QString Busy();    // "Busy" + the operator's reason
QString CallNow(); // kiosk: go ahead; operator: the kiosk may take buttons
QString ResvOk();  // ready for the conference call

QByteArray Encode(const QString& message);
QString Decode(const QByteArray& bytes);

// What arrives on the kiosk's outgoing socket, in the order it is recognised.
enum class SendWord { Other, CallMe, Talking, Busy, ResvOk };
struct SendMessage {
    SendWord word = SendWord::Other;
    QString reason; // Busy: the text after the word
};
SendMessage RecognizeOnSend(const QByteArray& arrival);

// What arrives on the kiosk's listening socket.
enum class ResvWord { Other, Now, CallNow };
struct ResvMessage {
    ResvWord word = ResvWord::Other;
    QString callerId; // Now: the text after the word
};
ResvMessage RecognizeOnResv(const QByteArray& arrival);

// What an operator station receives from a kiosk that calls it ("Now"+address, "CallNow"),
// and, on its own call to a kiosk, the kiosk's replies ("Talking", "ResvOk").
enum class OperatorWord { Other, Now, CallNow, Talking, ResvOk };
struct OperatorMessage {
    OperatorWord word = OperatorWord::Other;
    QString address; // Now: the kiosk's address
};
OperatorMessage RecognizeAtOperator(const QByteArray& arrival);

} // namespace callproto
