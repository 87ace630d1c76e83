// SPDX-License-Identifier: MIT
#pragma once
#include <QList>
#include <QString>
#include <QStringList>

// The default printer's queue as the print spooler reports it, in the spooler's own words
// (IPP job and printer states and reason keywords); turning them into the kiosk's status
// bits is the printing module's business.
namespace platform {

// IPP job-state values.
enum class JobState {
    Pending = 3,
    Held = 4,
    Processing = 5,
    Stopped = 6,
    Canceled = 7,
    Aborted = 8,
    Completed = 9
};
// IPP printer-state values.
enum class PrinterState { Idle = 3, Processing = 4, Stopped = 5 };

struct SpoolJob {
    int id = 0;
    QString name; // empty when the job has none or the spooler withholds it
    JobState state = JobState::Pending;
    QStringList reasons; // job-state-reasons
};

struct SpoolSnapshot {
    enum class Outcome {
        Read,             // the default printer's queue was read
        NoDefaultPrinter, // the spooler answered but names no default printer
        Unreadable,       // the spooler could not be reached or refused the job list
    };
    Outcome outcome = Outcome::Unreadable;
    QString printer;
    PrinterState printerState = PrinterState::Idle;
    QStringList printerReasons; // printer-state-reasons ("none" left out)
    QList<SpoolJob> jobs;       // jobs not yet completed, in the spooler's order
};

// Reads the default printer's queue. Implementations answer quickly or not at all: the
// kiosk asks ten times a second from its user-interface thread.
class PrintQueue {
public:
    virtual ~PrintQueue() = default;
    // At most maxJobs jobs, from the first.
    virtual SpoolSnapshot read(int maxJobs) = 0;
};

} // namespace platform
