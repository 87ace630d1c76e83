// SPDX-License-Identifier: MIT
#include "printing/print_service.h"

#include "printing/print_host.h"

namespace printing {
namespace {

// Until the print window exists the print button writes its log line and opens nothing.
class NoPrintWindow final : public PrintService {
public:
    explicit NoPrintWindow(PrintHost& host) : m_host(host) {}
    void OpenPrintWindow() override {}

private:
    PrintHost& m_host;
};

} // namespace

std::unique_ptr<PrintService> CreatePrintService(PrintHost& host) {
    return std::make_unique<NoPrintWindow>(host);
}

} // namespace printing
