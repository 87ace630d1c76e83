// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>

// The kiosk's idle clock, its loading logo and the status bar's slide, as plain rules; the
// window only runs the timers and shows the result.
namespace idle {

// IdleCount after an expiry: ticks change nothing until some activity resets it.
inline constexpr int Suspended = -1;
// The count is 15 bits wide; it wraps to 0 after this value.
inline constexpr int CounterMask = 32767;

enum class TimeOutAction {
    Home,                // the main pane goes to the home page
    End,                 // the kiosk ends
    EndAfterProgram,     // the kiosk starts TimeOutExec, then ends
    EndAfterScreenSaver, // the kiosk starts the screen saver, then ends
    Nothing,             // a TimeOut value the kiosk does not know
};

TimeOutAction ActionFor(int timeOut);

struct TickOutcome {
    int count = 0;
    bool expired = false; // the time-out action runs now (count is Suspended)
};

// One tick of the idle clock (every second while it runs). LimitSec 0 switches the time-out
// off; a suspended count stays suspended. A limit above the counter's range is never reached.
TickOutcome Tick(int count, std::int32_t limitSec);

// The loading animation cycles over positions 2..frameCount of the logo list.
inline constexpr int FirstLoadingFrame = 2;
int NextLogoFrame(int frame, int frameCount);

// The status bar stays this many ticks of its 500 ms clock after a page has loaded.
inline constexpr int StatusHoldTicks = 4;
// Then it moves down this far per 50 ms tick until its top is below the screen.
inline constexpr int StatusSlideTwips = 5;

struct SlideStep {
    int top = 0;       // twips
    bool gone = false; // the top has passed the screen's bottom edge
};
SlideStep SlideStatusBar(int topTwips, int screenHeightTwips);

} // namespace idle
