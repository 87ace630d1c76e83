// SPDX-License-Identifier: MIT
#pragma once
#include "telop_params.h"
#include "telop_queue.h"

#include <QByteArray>

#include <cstdint>
#include <functional>

// The caption protocol: each arrival of bytes is one request, matched whole against the
// command words; anything else is parameter data. Replies have no terminator.
namespace telop {

// Everything a request may read or change; one per server, alive for the whole run.
struct TelopState {
    TelopParams params;
    ArrivalFlags arrived{};
    TelopQueue queue;
    bool TelopBusy = false; // a caption is on screen, fade-out included
    bool TelopStop = false; // the caption on screen should end at the next tick
};

enum class Command { CheckData, ShowTelop, Now, SetQueue, Clear, ParameterData };

// The command a received text is, compared byte for byte and case-sensitively.
Command MatchCommand(const QByteArray& request);

struct Response {
    QByteArray reply;       // empty: nothing is sent
    bool showTelop = false; // after the reply has gone out, show `params` unless busy
};

using EstimateFn = std::function<std::int32_t(const TelopParams&)>;

// Applies one request (CP932 bytes) to `state`.
Response HandleRequest(const QByteArray& request, TelopState& state, const EstimateFn& estimate);

// Reply words, also used by clients to recognise them.
namespace reply {
inline constexpr char AllArrival[] = "AllArrival";
inline constexpr char NoArrival[] = "NoArrival";
inline constexpr char ShowMe[] = "ShowMe";
inline constexpr char Busy[] = "Busy";
inline constexpr char Idling[] = "Idling";
inline constexpr char QueueFull[] = "QueueFull";
inline constexpr char Queued[] = "Queued";
inline constexpr char Cleared[] = "Cleared";
} // namespace reply

} // namespace telop
