// SPDX-License-Identifier: MIT
#pragma once

// Milestones of a program's start, for finding where its start-up time goes. Written to
// standard error only when the environment variable LUMIKIO_STARTUP_TRACE is set, one line
// each: "startup-trace <ms since the process started> <ms since the epoch> <milestone>".
// The first figure comes from the kernel's process start time (10 ms steps); the second lets
// a driver that knows when it started the program place the milestones exactly.
namespace platform::startup_trace {

void Mark(const char* milestone);

} // namespace platform::startup_trace
