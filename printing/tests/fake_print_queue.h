// SPDX-License-Identifier: MIT
#pragma once
#include "platform/print/print_queue.h"

// A spooler whose answer the test sets.
class FakePrintQueue : public platform::PrintQueue {
public:
    platform::SpoolSnapshot snapshot{platform::SpoolSnapshot::Outcome::Read,
                                     QStringLiteral("fake"),
                                     platform::PrinterState::Idle,
                                     {},
                                     {}};
    int reads = 0;
    // Counts each read and returns a copy cut to maxJobs, so the scripted list itself keeps all
    // its jobs.
    platform::SpoolSnapshot read(int maxJobs) override {
        ++reads;
        platform::SpoolSnapshot s = snapshot;
        if (s.jobs.size() > maxJobs)
            s.jobs.resize(maxJobs);
        return s;
    }
};
