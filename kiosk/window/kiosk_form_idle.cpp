// SPDX-License-Identifier: MIT
// The kiosk window's idle time-out, loading logo and status-bar retraction.
#include "kiosk_form.h"

#include "common/design.h"
#include "common/tick.h"
#include "kiosk/idle/idle_rules.h"
#include "kiosk/system/program_launch.h"
#include "kiosk/system/system_commands.h"
#include "kiosk/window/picture_button.h"
#include "kiosk/window/status_bar_panel.h"
#include "platform/web/browser_pane.h"

#include <QProgressBar>

void KioskForm::connectIdle() {
    m_tmrLimit.setInterval(1000);
    m_tmrCycle.setInterval(300);
    connect(&m_tmrLimit, &QTimer::timeout, this, &KioskForm::idleTick);
    connect(&m_tmrCycle, &QTimer::timeout, this, &KioskForm::logoCycleTick);
    connect(&m_tmrStatus, &QTimer::timeout, this, &KioskForm::statusTick);
}

void KioskForm::ResetIdle() {
    m_idleCount = 0;
}

void KioskForm::SuspendIdle() {
    m_tmrLimit.stop();
}

void KioskForm::ResumeIdle() {
    // Switching a running clock on again would move its phase; the count is kept either way.
    if (!m_tmrLimit.isActive())
        m_tmrLimit.start();
}

void KioskForm::idleTick() {
    if (m_shutdownDone)
        return;
    const idle::TickOutcome outcome = idle::Tick(m_idleCount, m_context.settings().LimitSec);
    m_idleCount = outcome.count;
    if (outcome.expired)
        runTimeOutAction();
    emit idleTicked();
}

void KioskForm::runTimeOutAction() {
    switch (idle::ActionFor(m_context.settings().TimeOut)) {
    case idle::TimeOutAction::Home:
        // The next visitor finds nothing of this one: no cookies, storage or logins, and no
        // history for the back button to reach.
        platform::BrowserPane::ForgetVisitor();
        // A plain navigation: the count stays suspended until the new page's events reset it.
        m_webBrowser1->Navigate(m_context.settings().HomeURL);
        break;
    case idle::TimeOutAction::End:
        m_tmrLimit.stop();
        close();
        break;
    case idle::TimeOutAction::EndAfterProgram:
        m_tmrLimit.stop();
        kiosk_system::OpenWithShell(
            m_context.settings().MediaPaths[media_path::TimeOutExec].trimmed());
        close();
        break;
    case idle::TimeOutAction::EndAfterScreenSaver:
        m_tmrLimit.stop();
        if (m_services.startScreenSaver)
            m_services.startScreenSaver();
        else
            kiosk_system::StartScreenSaver();
        close();
        break;
    case idle::TimeOutAction::Nothing:
        break;
    }
}

void KioskForm::SetLogoPicture(int state) {
    m_tmrCycle.stop();
    const QImage replacement = m_context.skins().ilLogoErr.at(1);
    if (state == menu::RestingLogo &&
        m_context.settings().SkinPaths[skin_path::LogoFile].trimmed().isEmpty()) {
        m_imgLogo->setPicture(replacement);
        return;
    }
    const QImage picture = m_context.skins().ilLogo.at(state);
    m_imgLogo->setPicture(picture.isNull() ? replacement : picture);
    if (state == menu::LoadingLogo) {
        m_logoFrame = idle::FirstLoadingFrame;
        m_logoFrameCount = m_context.skins().ilLogo.count();
        m_tmrCycle.start();
    }
}

void KioskForm::logoCycleTick() {
    m_logoFrame = idle::NextLogoFrame(m_logoFrame, m_logoFrameCount);
    const QImage picture = m_context.skins().ilLogo.at(m_logoFrame);
    m_imgLogo->setPicture(picture.isNull() ? m_context.skins().ilLogoErr.at(1) : picture);
}

void KioskForm::statusTick() {
    ++m_statusTicks;
    if (m_statusTicks < idle::StatusHoldTicks)
        return;
    m_progressBar1->hide();
    m_tmrStatus.stop();

    // The bar moves in twips, a third of a pixel per step, so its position is kept here
    // rather than read back from the widget.
    int top = design::ToTwips(m_statusBar1->y());
    // The window covers the screen; its own height is where the bar is out of sight even
    // when the window manager gave it less.
    const int screenHeight = design::ToTwips(height());
    const auto takenOver = [this] {
        return m_statusTicks == 0 || m_startupPending || m_shutdownDone;
    };
    // With the pace stopped (the call terminal stops it while it types into the conference
    // program) no step would come: the slide ends at once instead of holding up whoever
    // stopped it.
    const auto stop = [&] { return takenOver() || !tick::IsRunning(); };
    m_statusSliding = true;
    while (!stop()) {
        if (!tick::WaitForTick(tick::StatusBar, stop))
            break;
        const idle::SlideStep step = idle::SlideStatusBar(top, screenHeight);
        top = step.top;
        m_statusBar1->move(m_statusBar1->x(), design::ToPixels(top));
        if (step.gone)
            break;
    }
    m_statusSliding = false;
    // A download that started during the slide has already put the bar back and shown it;
    // hiding it now would leave that download without its bar.
    if (!takenOver())
        HideStatusBar();
}

void KioskForm::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The window may reach the screen's size only after the first page has placed the bar; a
    // bar left at the old bottom edge would show across the page and take long to slide away.
    if (m_statusSliding || !m_statusBar1)
        return;
    const bool barShown = m_statusBar1->isVisibleTo(this);
    const bool progressShown = m_progressBar1->isVisibleTo(this);
    const bool holding = m_tmrStatus.isActive();
    const int ticks = m_statusTicks;
    HideStatusBar();
    m_statusTicks = ticks;
    if (holding)
        m_tmrStatus.start();
    m_statusBar1->setVisible(barShown);
    m_progressBar1->setVisible(progressShown);
}
