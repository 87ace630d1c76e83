// SPDX-License-Identifier: MIT
// libFuzzer entry: any bytes a peer may send must parse without crashing or hanging, never
// claim more bytes than given, and whatever parses must format back to the same message.
#include "conference/protocol/setup_message.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    QByteArray buffer(reinterpret_cast<const char*>(data), qsizetype(size));
    while (!buffer.isEmpty()) {
        const conference::ParseResult r = conference::ParseSetupMessage(buffer);
        if (r.status == conference::ParseStatus::Incomplete)
            break;
        if (r.consumed <= 0 || r.consumed > buffer.size())
            __builtin_trap();
        if (r.status == conference::ParseStatus::Ok &&
            r.message.kind != conference::SetupKind::OtherVersion) {
            const QByteArray again = conference::FormatSetupMessage(r.message);
            const conference::ParseResult back = conference::ParseSetupMessage(again);
            if (back.status != conference::ParseStatus::Ok || !(back.message == r.message))
                __builtin_trap();
        }
        buffer.remove(0, r.consumed);
    }
    return 0;
}
