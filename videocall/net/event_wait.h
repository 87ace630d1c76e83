// SPDX-License-Identifier: MIT
#pragma once
#include <functional>

// The call cycle's waits: block in the event loop (sockets, timers and input keep running)
// until the condition holds or the time is up. Never spins: between events the thread sleeps.
namespace callwait {

// True when `done` held before `timeoutMs` passed (a negative timeout waits without bound).
bool WaitUntil(const std::function<bool()>& done, int timeoutMs);

// Like WaitUntil for a condition no event announces (another program's window appearing):
// looks again every `periodMs` while waiting.
bool PollUntil(const std::function<bool()>& done, int timeoutMs, int periodMs = 20);

// Lets events run for `ms` milliseconds (the call cycle's fixed pauses).
void Pause(int ms);

// Milliseconds of a steady clock, for the limits measured from one time stamp.
long long NowMs();

} // namespace callwait
