// SPDX-License-Identifier: MIT
#pragma once
#include "printing/print_host.h"
#include "videocall/call_host.h"

class KioskForm;

// What the kiosk window lends printing: its window, main pane, log, sound and idle clock.
class KioskPrintHost final : public printing::PrintHost {
public:
    explicit KioskPrintHost(KioskForm& kiosk) : m_kiosk(kiosk) {}

    const KioskContext& context() const override;
    QWidget* parentWidget() const override;
    platform::BrowserPane* mainPane() const override;
    QString LocationURL() const override;
    void WriteAccessLog(const QString& text) override;
    void PlayButtonSound() override;
    void SuspendIdle() override;
    void ResumeIdle() override;

private:
    KioskForm& m_kiosk;
};

// What the kiosk window lends the call terminal: its window, call menu, pages and idle clock.
class KioskCallHost final : public videocall::CallHost {
public:
    explicit KioskCallHost(KioskForm& kiosk) : m_kiosk(kiosk) {}

    const KioskContext& context() const override;
    QWidget* kioskWindow() const override;
    void SetCallMenu(bool on) override;
    void NavigateSpecial(const QString& url) override;
    void PlayButtonSound() override;
    void SuspendIdle() override;
    void ResumeIdle() override;

private:
    KioskForm& m_kiosk;
};
