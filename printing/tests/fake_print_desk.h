// SPDX-License-Identifier: MIT
#pragma once
#include "kiosk/context/kiosk_context.h"
#include "printing/chk_prt_status.h"
#include "printing/print_desk.h"
#include "printing/print_host.h"
#include "printing/tests/fake_print_queue.h"

#include <QStringList>
#include <functional>

// The outside of the print window as a test sets it up: a scripted queue behind the real
// monitor, a list of helper starts, and the print dialog's presence.
class FakePrintDesk : public printing::PrintDesk {
public:
    // The real JobMonitor reads the scripted queue; its error lines go to the given function.
    explicit FakePrintDesk(std::function<void(const QString&)> log)
        : monitor(queue, std::move(log)) {}

    bool CheckPrinterJobs(QString& statusText, QString& document) override {
        return monitor.CheckPrinterJobs(statusText, document);
    }
    // Records every caption asked for. printDialogShown starts true, so a PDF start in
    // PrtSelectForm stops looking for the dialog at its first look.
    bool WindowExists(const QString& caption) override {
        lookedFor.append(caption);
        return printDialogShown;
    }
    // Arguments are kept in call order; onHelperStart lets a test act at the moment of the start,
    // for instance by changing the queue.
    void StartKestrup(const QString& argument) override {
        helperStarts.append(argument);
        if (onHelperStart)
            onHelperStart(argument);
    }

    FakePrintQueue queue;
    // Declared after queue so that the queue exists when the constructor hands it to the monitor.
    JobMonitor monitor;
    QStringList helperStarts;
    QStringList lookedFor;
    bool printDialogShown = true;
    std::function<void(const QString&)> onHelperStart;
};

// Each call the print window makes is recorded: log lines in order, and counts of sounds and of
// idle suspends and resumes.
class FakePrintHost : public printing::PrintHost {
public:
    explicit FakePrintHost(const QString& folder) : m_context(folder) {}

    const KioskContext& context() const override { return m_context; }
    KioskSettings& settings() { return m_context.settings(); }
    // No parent, so the print window becomes a top-level window.
    QWidget* parentWidget() const override { return nullptr; }
    // The pane stays null unless a test sets one; PrtSelectForm then skips every browser call and
    // never sees a print sent.
    platform::BrowserPane* mainPane() const override { return pane; }
    QString LocationURL() const override { return url; }
    void WriteAccessLog(const QString& text) override { log.append(text); }
    void PlayButtonSound() override { ++sounds; }
    // Counted apart from resumes so a test can check that Run pairs them.
    void SuspendIdle() override { ++suspends; }
    void ResumeIdle() override { ++resumes; }

    QString url = QStringLiteral("http://127.0.0.1/page.htm");
    platform::BrowserPane* pane = nullptr;
    QStringList log;
    int sounds = 0;
    int suspends = 0;
    int resumes = 0;

private:
    KioskContext m_context;
};
