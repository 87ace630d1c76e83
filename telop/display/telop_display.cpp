// SPDX-License-Identifier: MIT
#include "telop_display.h"

#include "telop/estimate.h"
#include "telop/sound_path_file.h"
#include "common/tick.h"
#include "telop_frm.h"
#include "text_measure.h"

#include "platform/desktop/sound.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>

namespace telop {

// The sound path is read once here and again at every caption. Timer2 fires once, one tick period
// after Start, to enter runLoop, which then paces itself with the tick.
TelopDisplay::TelopDisplay(TelopState& state, QString programFolder, QObject* parent)
    : QObject(parent), m_state(state), m_programFolder(std::move(programFolder)) {
    m_soundPath = ReadSoundPath(m_programFolder);
    Timer2.setSingleShot(true);
    Timer2.setInterval(tick::PeriodMs);
    connect(&Timer2, &QTimer::timeout, this, &TelopDisplay::runLoop);
    // Step times for the jitter measurement of the bench program; off unless asked for.
    const QString logPath = qEnvironmentVariable("LUMIKIO_TELOP_STEP_LOG");
    if (!logPath.isEmpty()) {
        m_stepLog = std::make_unique<QFile>(logPath);
        // A log file that cannot be opened just leaves logging off.
        if (!m_stepLog->open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
            m_stepLog.reset();
    }
    m_clock.start();
}

TelopDisplay::~TelopDisplay() {
    Shutdown();
}

// Ignored while a caption is up or during exit. prepare sets TelopBusy and shows the strip,
// started pauses the program's check, and Timer2 then enters the loop.
void TelopDisplay::Start() {
    if (m_state.TelopBusy || m_shuttingDown)
        return;
    prepare();
    emit started();
    // The events run while the strip came up may have been the program's close.
    if (!m_shuttingDown)
        Timer2.start();
}

// The head is copied into params, where Start and prepare read it.
void TelopDisplay::ServeQueue() {
    if (m_state.TelopBusy || m_shuttingDown || m_state.queue.IsEmpty())
        return;
    m_state.params = *m_state.queue.TakeHead();
    Start();
}

// m_shuttingDown is what every wait's abort test reads, so a running loop leaves at its next wait.
void TelopDisplay::Shutdown() {
    m_shuttingDown = true;
    Timer2.stop();
    if (m_frm)
        m_frm->hide();
}

// TelopStop is cleared so a Clear sent for the previous caption does not end this one.
void TelopDisplay::prepare() {
    m_state.TelopBusy = true;
    m_state.TelopStop = false;
    m_soundPath = ReadSoundPath(m_programFolder, m_soundPath);

    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect work = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    const TelopParams& p = m_state.params;
    // The strip spans up to the work area's right edge: x 0, width 1920 gives 1920 × 15 = 28800
    // twips.
    const StripGeometry g = ComputeStripGeometry(p.FontSize, work.x() + work.width());
    // Measured in the face actually drawn, so the box holds the whole text.
    const std::int32_t width = MeasureTextWidth(p.Message, ResolveFontName(p.FontName), p.FontSize,
                                                p.FontBold, p.FontItalic);
    m_scroll.emplace(p, g.stripWidth, width);

    // One strip window is made on first use and reused for every later caption.
    if (!m_frm)
        m_frm = std::make_unique<TelopFrm>();
    m_frm->SetOpacity(255);
    m_frm->Prepare(p, g, width, m_scroll->LeftTwips());
    logEvent("start", width);
    m_frm->StayOnTop();
    m_frm->show();
    m_frm->StayOnTop();
    // Lets the strip paint before the sound; the events run here may include the program's close,
    // hence the second shutdown check.
    QCoreApplication::processEvents();
    if (!m_shuttingDown)
        platform::PlaySoundFile(m_soundPath);
}

void TelopDisplay::logEvent(const char* what, std::int64_t value) {
    if (m_stepLog)
        m_stepLog->write(QByteArray::number(m_clock.nsecsElapsed()) + ' ' + what + ' ' +
                         QByteArray::number(value) + '\n');
}

// The guard keeps the loop from running twice at once, since each wait runs the event loop;
// without a prepared scroll there is nothing to move.
void TelopDisplay::runLoop() {
    if (m_inLoop || !m_scroll)
        return;
    m_inLoop = true;
    const auto abort = [this] { return m_shuttingDown; };
    for (;;) {
        // A false return means the wait was aborted for exit; the loop ends and the cleanup below
        // still runs.
        if (!tick::WaitForTick(tick::TelopScroll, abort))
            break;
        // A NextPass outcome is drawn exactly like Moved: the text reappears at the right edge.
        const ScrollState::Outcome outcome = m_scroll->Step(m_state.TelopStop);
        logEvent("step", m_scroll->LeftTwips());
        if (outcome == ScrollState::Outcome::Finished) {
            // On continuation TelopBusy stays true and no started signal is sent, so the program's
            // check stays paused.
            if (m_state.queue.IsEmpty()) {
                fadeOut();
                break;
            }
            // The next caption takes over the same strip at once: no fade, no gap.
            m_state.params = *m_state.queue.TakeHead();
            prepare();
            continue;
        }
        m_frm->MoveText(m_scroll->LeftTwips());
        if (onStep)
            onStep(m_scroll->LeftTwips());
        m_frm->StayOnTop();
    }
    // The finished signal restarts the program's queue check.
    m_inLoop = false;
    m_scroll.reset();
    if (m_frm)
        m_frm->hide();
    m_state.TelopBusy = false;
    emit finished();
}

// Opacity goes 255, 245, ... 25 (24 ticks), then 0. An abort returns early, and runLoop hides the
// strip anyway; prepare sets 255 again for the next caption.
void TelopDisplay::fadeOut() {
    const auto abort = [this] { return m_shuttingDown; };
    for (int alpha = 255; alpha > 15; alpha -= 10) {
        if (!tick::WaitForTick(tick::TelopFade, abort))
            return;
        m_frm->SetOpacity(alpha);
        logEvent("fade", alpha);
    }
    m_frm->SetOpacity(0);
}

} // namespace telop
