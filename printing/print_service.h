// SPDX-License-Identifier: MIT
#pragma once
#include <memory>

namespace printing {

class PrintHost;

// Printing as the kiosk window uses it: the menu's print button opens the print window.
class PrintService {
public:
    virtual ~PrintService() = default;

    // Modal: returns when the print window is closed. The access-log line is written before.
    virtual void OpenPrintWindow() = 0;
};

// The program's printing, reaching the kiosk only through host (which outlives it).
std::unique_ptr<PrintService> CreatePrintService(PrintHost& host);

} // namespace printing
