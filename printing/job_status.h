// SPDX-License-Identifier: MIT
#pragma once
#include "platform/print/print_queue.h"

#include <QString>
#include <cstdint>

// The twelve job status bits the print window understands, and how the spooler's states and
// reason keywords map onto them.
namespace job_status {

enum Bit : std::uint32_t {
    Paused = 0x1,
    Error = 0x2,
    Deleting = 0x4,
    Spooling = 0x8,
    Printing = 0x10,
    Offline = 0x20,
    PaperOut = 0x40,
    Printed = 0x80,
    Deleted = 0x100,
    Blocked = 0x200,
    UserIntervention = 0x400,
    Restart = 0x800,
};

// Bits that make the monitor's result false.
constexpr std::uint32_t ErrorBits =
    Paused | Error | Offline | PaperOut | Blocked | UserIntervention;

// How long the printer may report "connecting-to-device" before it counts as offline: every
// job starts with a short connect, a printer that is switched off never gets past it.
constexpr int ConnectingTooLongSeconds = 30;

// The bits of one job. Printer-wide reasons belong to the job being printed, and to every
// job while the printer is stopped (then none of them can go on).
std::uint32_t BitsOf(const platform::SpoolJob& job, const platform::SpoolSnapshot& queue,
                     bool connectingTooLong);

// The bit of one printer or job reason keyword (with its severity suffix, if any), or 0.
std::uint32_t BitOfReason(const QString& keyword);

// Each set bit's word with "_" after it, put in front of the text so far, in bit order:
// 0x12 gives "印刷中_エラー_" (the caller drops the final "_").
QString Words(std::uint32_t bits);

} // namespace job_status
