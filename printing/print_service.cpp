// SPDX-License-Identifier: MIT
#include "printing/print_service.h"

#include "kiosk/context/kiosk_context.h"
#include "platform/desktop/programs.h"
#include "platform/desktop/x11_windows.h"
#include "platform/print/cups_queue.h"
#include "printing/chk_prt_status.h"
#include "printing/print_desk.h"
#include "printing/print_host.h"
#include "printing/prt_select_form.h"

namespace printing {
namespace {

// The real outside: the default CUPS queue, windows on the X display, the helper program
// in the program folder.
class SystemPrintDesk final : public PrintDesk {
public:
    explicit SystemPrintDesk(PrintHost& host)
        : m_host(host),
          m_monitor(m_queue, [this](const QString& line) { m_host.WriteAccessLog(line); }) {}

    bool CheckPrinterJobs(QString& statusText, QString& document) override {
        return m_monitor.CheckPrinterJobs(statusText, document);
    }
    bool WindowExists(const QString& caption) override {
        return platform::WindowWithCaptionExists(caption);
    }
    // The program and its one argument are handed over apart, so a program folder with a
    // space in its name still starts the helper.
    void StartKestrup(const QString& argument) override {
        platform::StartProgram(m_host.context().programFolder() + QStringLiteral("/Kestrup"),
                               {argument}, true);
    }

private:
    PrintHost& m_host;
    platform::CupsQueue m_queue;
    JobMonitor m_monitor;
};

class KioskPrinting final : public PrintService {
public:
    explicit KioskPrinting(PrintHost& host) : m_host(host), m_desk(host) {}
    void OpenPrintWindow() override {
        PrtSelectForm form(m_host, m_desk);
        form.Run();
    }

private:
    PrintHost& m_host;
    SystemPrintDesk m_desk;
};

} // namespace

std::unique_ptr<PrintService> CreatePrintService(PrintHost& host) {
    return std::make_unique<KioskPrinting>(host);
}

} // namespace printing
