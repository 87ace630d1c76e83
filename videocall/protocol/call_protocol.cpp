// SPDX-License-Identifier: MIT
#include "videocall/protocol/call_protocol.h"

#include "platform/cp932.h"

#include <QtGlobal>

using namespace Qt::StringLiterals;

namespace callproto {

// When the variable is unset or not a number, ok is false and 662 is used. A value outside
// 0..65535, such as 70000, also falls back to 662.
quint16 CallPort() {
    bool ok = false;
    const int port = qEnvironmentVariableIntValue("LUMIKIO_CALL_PORT", &ok);
    // 0 asks the system for a free port (tests running side by side).
    return ok && port >= 0 && port < 65536 ? quint16(port) : DefaultPort;
}

QString Now() {
    return u"Now"_s;
}
QString CallMe() {
    return u"CallMe"_s;
}
QString Talking() {
    return u"Talking"_s;
}
QString Busy() {
    return u"Busy"_s;
}
QString CallNow() {
    return u"CallNow"_s;
}
QString ResvOk() {
    return u"ResvOk"_s;
}

QByteArray Encode(const QString& message) {
    return platform::toCp932(message);
}

QString Decode(const QByteArray& bytes) {
    return platform::fromCp932(bytes);
}

// The size is checked before decoding, so an oversized arrival is never decoded. The words must
// match exactly, except Busy, which is matched on its first four characters: "Busy只今" gives the
// reason "只今". "CallMe " with a trailing space is Other.
SendMessage RecognizeOnSend(const QByteArray& arrival) {
    if (arrival.size() > MaxMessageBytes)
        return {};
    const QString text = Decode(arrival);
    if (text == CallMe())
        return {SendWord::CallMe, {}};
    if (text == Talking())
        return {SendWord::Talking, {}};
    if (text.left(4) == Busy())
        return {SendWord::Busy, text.mid(4)};
    if (text == ResvOk())
        return {SendWord::ResvOk, {}};
    return {};
}

ResvMessage RecognizeOnResv(const QByteArray& arrival) {
    if (arrival.size() > MaxMessageBytes)
        return {};
    const QString text = Decode(arrival);
    // Any arrival that starts with "Now" counts, and the rest becomes the caller id. "Now" alone
    // gives an empty id.
    if (text.left(3) == Now())
        return {ResvWord::Now, text.mid(3)};
    if (text == CallNow())
        return {ResvWord::CallNow, {}};
    return {};
}

// CallMe and Busy are not recognised here and arrive as Other.
OperatorMessage RecognizeAtOperator(const QByteArray& arrival) {
    if (arrival.size() > MaxMessageBytes)
        return {};
    const QString text = Decode(arrival);
    if (text.left(3) == Now())
        return {OperatorWord::Now, text.mid(3)};
    if (text == CallNow())
        return {OperatorWord::CallNow, {}};
    if (text == Talking())
        return {OperatorWord::Talking, {}};
    if (text == ResvOk())
        return {OperatorWord::ResvOk, {}};
    return {};
}

} // namespace callproto
