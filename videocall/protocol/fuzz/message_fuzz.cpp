// SPDX-License-Identifier: MIT
// libFuzzer entry: whatever a peer sends on either call socket, and whatever a page puts in
// a call link, must neither crash nor hang the recognition, the negotiation or the log line.
#include "videocall/protocol/call_link.h"
#include "videocall/protocol/call_log.h"
#include "videocall/protocol/call_messages.h"
#include "videocall/protocol/call_protocol.h"
#include "videocall/protocol/conference_keys.h"
#include "videocall/protocol/negotiation.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const callproto::SendMessage s = callproto::RecognizeOnSend(bytes);
    if (s.word != callproto::SendWord::Busy && !s.reason.isEmpty())
        __builtin_trap();
    callproto::RecognizeOnResv(bytes);
    callproto::RecognizeAtOperator(bytes);

    // The same bytes split into arrivals drive a negotiation to its end.
    callproto::Negotiation n(QStringLiteral("127.0.0.1"), 0);
    n.Connected(1);
    for (qsizetype at = 0; at < bytes.size() && !n.finished(); at += 7)
        n.Arrived(bytes.mid(at, 7), 2);
    n.Tick(callproto::Negotiation::ReadyLimitMs);
    if (!n.finished())
        __builtin_trap();
    callproto::MessageLines(callproto::MessageCaption(callproto::ReasonText, n.reason()));
    const QString line = calllog::CallLogLine({}, n.reason());
    if (line.contains(u'\r') || line.contains(u'\n') || line.count(u',') != 5)
        __builtin_trap();

    const QString text = callproto::Decode(bytes);
    if (const auto link = callproto::ParseCallLink(text))
        callkeys::AddressKeys(link->peerHost);
    return 0;
}
