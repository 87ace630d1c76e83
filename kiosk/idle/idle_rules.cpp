// SPDX-License-Identifier: MIT
#include "idle_rules.h"

namespace idle {

// Only the TimeOut values 0..3 have an action; any other value, negative ones included, gives
// Nothing.
TimeOutAction ActionFor(int timeOut) {
    switch (timeOut) {
    case 0:
        return TimeOutAction::Home;
    case 1:
        return TimeOutAction::End;
    case 2:
        return TimeOutAction::EndAfterProgram;
    case 3:
        return TimeOutAction::EndAfterScreenSaver;
    default:
        return TimeOutAction::Nothing;
    }
}

TickOutcome Tick(int count, std::int32_t limitSec) {
    if (limitSec == 0 || count == Suspended)
        return {count, false};
    // Suspended is caught above because -1 + 1 would mask to 0 and restart the count; 32767 + 1
    // also masks to 0.
    const int next = (count + 1) & CounterMask;
    // Signed on purpose: a negative limit fires on the first tick.
    if (next < limitSec)
        return {next, false};
    return {Suspended, true};
}

int NextLogoFrame(int frame, int frameCount) {
    const int next = frame + 1;
    return next > frameCount ? FirstLoadingFrame : next;
}

SlideStep SlideStatusBar(int topTwips, int screenHeightTwips) {
    const int top = topTwips + StatusSlideTwips;
    // The test is strictly greater, so a top landing exactly on the screen height still counts as
    // shown for one more step.
    return {top, top > screenHeightTwips};
}

} // namespace idle
