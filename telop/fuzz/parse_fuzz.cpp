// SPDX-License-Identifier: MIT
// libFuzzer entry: any bytes a client may send, through the request handler and the
// parameter block parser, must neither crash nor hang.
#include "telop/protocol.h"
#include "telop/telop_params.h"

#include "platform/cp932.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    static telop::TelopState state; // persists as it does in the server
    telop::HandleRequest(bytes, state, [](const telop::TelopParams& p) {
        return std::int32_t(p.Message.size()) + p.DisplayCount;
    });
    if (state.queue.IsFull())
        state.queue.Clear();

    telop::TelopParams params;
    telop::ArrivalFlags arrived{};
    telop::ParseTelopData(platform::fromCp932(bytes), params, arrived);
    // What the client formats must parse back to the same record.
    telop::TelopParams again;
    telop::ArrivalFlags arrivedAgain{};
    if (!params.Message.contains(u'\r') && !params.FontName.contains(u'\r')) {
        telop::ParseTelopData(telop::FormatTelopData(params), again, arrivedAgain);
        if (!(again == params))
            __builtin_trap();
    }
    return 0;
}
