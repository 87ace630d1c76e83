// SPDX-License-Identifier: MIT
#pragma once
#include <functional>

// The 50 ms pace of every animation (telop scroll and fade, pop-up fades, status-bar
// retraction). A background thread raises latches and wakes the event loop; the loops
// wait in the event loop for their own latch, so a waiting loop costs no CPU.
namespace tick {

enum Latch : int {
    TelopScroll,
    TelopFade,
    KeyboardFade,
    UrlFade,
    StatusBar,
    LatchCount
};

constexpr int PeriodMs = 50;

// Starts the periodic source; does nothing when it already runs.
void StartTick();
// Stops it; does nothing when it was never started.
void StopTick();
bool IsRunning();

// Blocks in the event loop (other events keep running) until `latch` is raised, then
// clears it. A latch remembers at most one tick. Returns false without a step when
// `abort` (checked after every event batch) turns true.
bool WaitForTick(Latch latch, const std::function<bool()>& abort = {});

// For tests: raise every latch once, as the source does.
void RaiseAll();

} // namespace tick
