// SPDX-License-Identifier: MIT
#pragma once
#include <QString>

namespace printing {

// What the print window needs from outside the kiosk: the job monitor, the look-up of the
// print dialog by its caption, and the start of the print helper.
class PrintDesk {
public:
    virtual ~PrintDesk() = default;
    virtual bool CheckPrinterJobs(QString& statusText, QString& document) = 0;
    // True when a top-level window with exactly this caption exists.
    virtual bool WindowExists(const QString& caption) = 0;
    // Starts Kestrup with this argument and does not wait for it; a missing helper is
    // ignored.
    virtual void StartKestrup(const QString& argument) = 0;
};

} // namespace printing
