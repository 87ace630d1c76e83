// SPDX-License-Identifier: MIT
// KioskForm: the notice page for unreachable addresses, the retry of a new window's address,
// and the access log with its page sound.
#include "kiosk/access_log/access_log.h"
#include "kiosk/error_page/error_page.h"
#include "kiosk/window/kiosk_form.h"
#include "platform/web/browser_pane.h"

void KioskForm::WriteErrorPage(const QString& failedAddress) {
    // A file that cannot be written leaves the previous notice; it is shown all the same.
    error_page::Write(m_context.programFolder(), failedAddress, QDateTime::currentDateTime());
}

void KioskForm::tmrErrPageTimer() {
    m_tmrErrPage.stop();
    m_logNextNavigation = true;
    m_webBrowser1->Navigate(error_page::Address(m_context.programFolder()));
}

void KioskForm::tmrUrlReTryTimer() {
    m_tmrUrlReTry.stop();
    m_webBrowser1->Navigate(m_nav.retryUrl);
    m_nav.retryUrl.clear();
}

void KioskForm::WriteAccessLog(const QString& text) {
    const access_log::Writer::Settings where{m_context.settings().LogData != 0, m_context.settings().LogPath,
                                             m_context.programFolder()};
    const access_log::Outcome outcome =
        m_nav.accessLog.write(where, text, QDateTime::currentDateTime());
    if (outcome.playSound)
        PlayPageSound();
}

void KioskForm::PlayPageSound() {
    if (m_suppressPageSound) {
        m_suppressPageSound = false;
        return;
    }
    const QString& path = m_context.settings().MediaPaths[media_path::HPClickSnd];
    if (!path.isEmpty())
        playSound(path);
}
