// SPDX-License-Identifier: MIT
#include "dov_ozuza.h"

#include "telop/display/text_measure.h"
#include "common/tick.h"

#include <QCloseEvent>
#include <QCoreApplication>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace telop {

// m_display and TelopWinsock both hold references to m_state, which is declared before them and so
// is constructed first; the server is handed EstimateOnScreen to compute the seconds it replies
// with.
DovOzuza::DovOzuza(const QString& programFolder, quint16 port)
    : QWidget(nullptr), m_display(m_state, programFolder), TelopWinsock(m_state, EstimateOnScreen),
      m_port(port) {
    setWindowTitle(u"DovOzuza"_s);
    setWindowState(Qt::WindowMinimized);
    // A native window that is never mapped: other programs find it by caption and close it
    // with WM_DELETE_WINDOW.
    winId();
    tmrChk.setInterval(1000);
    connect(&tmrChk, &QTimer::timeout, this, &DovOzuza::onQueueCheck);
    // The program's queue check pauses while a caption is up and resumes when the strip closes;
    // captions queued meanwhile are taken over by the display's own loop.
    connect(&TelopWinsock, &TelopServer::showTelopRequested, this, [this] { m_display.Start(); });
    connect(&m_display, &TelopDisplay::started, &tmrChk, &QTimer::stop);
    connect(&m_display, &TelopDisplay::finished, this, [this] { tmrChk.start(); });
}

DovOzuza::~DovOzuza() {
    m_display.Shutdown();
    tick::StopTick();
}

// "70000" parses but is out of range, and "0" or "abc" fail the check, so each prints the warning
// and yields 660.
quint16 DovOzuza::PortFromEnvironment() {
    if (!qEnvironmentVariableIsSet("LUMIKIO_TELOP_PORT"))
        return DefaultPort;
    bool ok = false;
    const int port = qEnvironmentVariableIntValue("LUMIKIO_TELOP_PORT", &ok);
    if (ok && port > 0 && port <= 65535)
        return quint16(port);
    std::fprintf(stderr, "Telop: LUMIKIO_TELOP_PORT=%s is not a port number; using %u\n",
                 qgetenv("LUMIKIO_TELOP_PORT").constData(), unsigned(DefaultPort));
    return DefaultPort;
}

// The tick and the queue check start even when listening failed, so queued captions are still
// served once a later listen succeeds.
bool DovOzuza::Start() {
    const bool listening = TelopWinsock.Listen(m_port);
    tick::StartTick();
    tmrChk.start();
    return listening;
}

// Only an idle display with something queued starts a caption here.
void DovOzuza::onQueueCheck() {
    if (!m_state.TelopBusy && !m_state.queue.IsEmpty())
        m_display.ServeQueue();
}

// The timer stops first so no check can start a caption during exit; Shutdown makes the display's
// blocking waits return, and quit ends the event loop. The destructor repeats the same two steps.
void DovOzuza::closeEvent(QCloseEvent* event) {
    tmrChk.stop();
    m_display.Shutdown();
    tick::StopTick();
    event->accept();
    QCoreApplication::quit();
}

} // namespace telop
