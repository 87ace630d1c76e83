// SPDX-License-Identifier: MIT
#include "protocol.h"

#include "platform/cp932.h"

namespace telop {
namespace {

// "ShowMe" and 42 make "ShowMe42".
QByteArray withNumber(const char* word, std::int32_t n) {
    return QByteArray(word) + QByteArray::number(n);
}

} // namespace

// The whole request must match, so "ShowTelop\r\n" falls through and is treated as parameter data.
Command MatchCommand(const QByteArray& request) {
    if (request == "CheckData")
        return Command::CheckData;
    if (request == "ShowTelop")
        return Command::ShowTelop;
    if (request == "Now")
        return Command::Now;
    if (request == "SetQueue")
        return Command::SetQueue;
    if (request == "Clear")
        return Command::Clear;
    return Command::ParameterData;
}

Response HandleRequest(const QByteArray& request, TelopState& state, const EstimateFn& estimate) {
    switch (MatchCommand(request)) {
    case Command::CheckData:
        // Only reports the flags; nothing here resets them.
        return {AllArrived(state.arrived) ? reply::AllArrival : reply::NoArrival};
    case Command::ShowTelop:
        // The reply is sent whether or not a caption is already up; the display drops the request
        // while busy.
        return {withNumber(reply::ShowMe, estimate(state.params)), true};
    case Command::Now:
        return {state.TelopBusy ? reply::Busy : reply::Idling};
    case Command::SetQueue: {
        if (state.queue.IsFull())
            return {reply::QueueFull};
        // The current params are copied in with their own estimate, and the reply carries the
        // whole queue's total seconds.
        state.queue.Append(state.params, estimate(state.params));
        return {withNumber(reply::Queued, state.queue.TotalSeconds())};
    }
    case Command::Clear:
        state.queue.Clear();
        // TelopStop ends the caption on screen at its next step; prepare clears it for the next
        // caption.
        state.TelopStop = true;
        return {reply::Cleared};
    case Command::ParameterData:
        // Decoded from CP932 into params and the arrival flags; the empty reply means nothing is
        // sent back.
        ParseTelopData(platform::fromCp932(request), state.params, state.arrived);
        return {};
    }
    return {};
}

} // namespace telop
