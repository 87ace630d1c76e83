// SPDX-License-Identifier: MIT
#include "platform/termination_signals.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};
// Global because the signal handler can reach no object.
int g_pipe[2] = {-1, -1};

// Only async-signal-safe calls here: the byte carries the signal number to the event loop.
void onSignal(int number) {
    // write may change errno under the interrupted code.
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(number);
    // The pipe is non-blocking, so a full pipe drops the byte instead of stalling the handler.
    [[maybe_unused]] const ssize_t n = ::write(g_pipe[1], &byte, 1);
    errno = saved;
}

} // namespace

TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent) {
    // A second object, or a failed pipe2, leaves m_notifier null, which makes install and the
    // destructor do nothing.
    if (g_pipe[0] >= 0 || ::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    m_notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationSignals::drain);
    install();
}

void TerminationSignals::install() {
    if (!m_notifier)
        return;
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int number : kSignals)
        ::sigaction(number, &action, nullptr);
}

TerminationSignals::~TerminationSignals() {
    if (!m_notifier)
        return;
    for (const int number : kSignals)
        ::signal(number, SIG_DFL);
    ::close(g_pipe[0]);
    ::close(g_pipe[1]);
    g_pipe[0] = g_pipe[1] = -1;
}

void TerminationSignals::drain() {
    unsigned char bytes[16];
    ssize_t n;
    // Reads until the empty non-blocking pipe fails, emitting one signal per byte in the order the
    // bytes arrived.
    while ((n = ::read(g_pipe[0], bytes, sizeof bytes)) > 0) {
        for (ssize_t i = 0; i < n; ++i)
            emit terminationRequested(bytes[i]);
    }
}

} // namespace platform
