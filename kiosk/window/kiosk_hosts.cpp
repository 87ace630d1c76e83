// SPDX-License-Identifier: MIT
#include "kiosk/window/kiosk_hosts.h"

#include "kiosk/window/hooks/page_hook.h"
#include "kiosk/window/kiosk_form.h"
#include "platform/web/browser_pane.h"

// Each KioskPrintHost method hands the call straight to the kiosk window it was built with. The
// host keeps only a reference to that window, so the window must outlive the host.
const KioskContext& KioskPrintHost::context() const {
    return m_kiosk.context();
}

QWidget* KioskPrintHost::parentWidget() const {
    return &m_kiosk;
}

platform::BrowserPane* KioskPrintHost::mainPane() const {
    return m_kiosk.mainPane();
}

// With no main pane this returns an empty string, so printing can ask for the address before a
// pane exists.
QString KioskPrintHost::LocationURL() const {
    return m_kiosk.mainPane() ? m_kiosk.mainPane()->LocationURL() : QString();
}

void KioskPrintHost::WriteAccessLog(const QString& text) {
    m_kiosk.WriteAccessLog(text);
}

void KioskPrintHost::PlayButtonSound() {
    m_kiosk.PlayButtonSound();
}

void KioskPrintHost::SuspendIdle() {
    m_kiosk.SuspendIdle();
}

void KioskPrintHost::ResumeIdle() {
    m_kiosk.ResumeIdle();
}

const KioskContext& KioskCallHost::context() const {
    return m_kiosk.context();
}

QWidget* KioskCallHost::kioskWindow() const {
    return &m_kiosk;
}

TerminalParameters& KioskCallHost::terminalParameters() {
    return m_kiosk.terminalParameters();
}

// The frame and both factors are read from the window's layout on every call, so the call terminal
// sees the values of the layout in force at that moment rather than ones fixed when the host was
// made.
callgeo::TwipRect KioskCallHost::browserFrame() const {
    return m_kiosk.layout().frame;
}

double KioskCallHost::horizontalFactor() const {
    return m_kiosk.layout().factors.horizontal;
}

double KioskCallHost::verticalFactor() const {
    return m_kiosk.layout().factors.vertical;
}

void KioskCallHost::SetButtonPicture(int index, int state) {
    m_kiosk.SetButtonPicture(index, state);
}

void KioskCallHost::ShowBrowser(bool shown) {
    m_kiosk.ShowBrowser(shown);
}

// With no page hook this does nothing, and hardware keys keep whatever mode they already had.
void KioskCallHost::SetHardwareKeysQuiet(bool quiet) {
    // Mode 0 lets hardware keys pass untouched (as for the settings editor), 2 takes them.
    if (PageHook* hook = m_kiosk.pageHook())
        hook->setKeyMode(quiet ? 0 : 2);
}

void KioskCallHost::SetCallMenu(bool on) {
    m_kiosk.SetCallMenu(on);
}

void KioskCallHost::NavigateSpecial(const QString& url) {
    m_kiosk.NavigateSpecial(url);
}

void KioskCallHost::PlayButtonSound() {
    m_kiosk.PlayButtonSound();
}

void KioskCallHost::SuspendIdle() {
    m_kiosk.SuspendIdle();
}

void KioskCallHost::ResumeIdle() {
    m_kiosk.ResumeIdle();
}
