// SPDX-License-Identifier: MIT
#include "program_launch.h"

#include "platform/desktop/double_click.h"
#include "platform/desktop/programs.h"
#include "platform/desktop/x11_windows.h"
#include "platform/file_lookup.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace kiosk_system {
namespace {

constexpr int kPollMs = 100;

// Blocks in the event loop, checking the condition every poll, until it holds. Returns at
// once as well when the application is quitting, since the nested loop then ends.
void blockUntil(const std::function<bool()>& done) {
    if (done())
        return;
    QEventLoop loop;
    QTimer poll;
    poll.setInterval(kPollMs);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    poll.start();
    loop.exec();
}

// Programs commonly create a window before they map it, and some keep hidden windows of
// their own; a window that is on screen is what the visitor works with and what must come to
// the front. A hidden one is settled for when nothing shows within a short grace.
constexpr int kHiddenWindowGraceMs = 1000;

// The program's windows may belong to a child when it was started through a wrapper
// script, so the whole process tree is searched.
quint64 firstWindowOf(qint64 pid, int searchMs) {
    const QDeadlineTimer deadline(searchMs);
    QDeadlineTimer grace;
    quint64 hidden = 0;
    quint64 found = 0;
    blockUntil([&] {
        if (!platform::IsProcessAlive(pid))
            return true;
        const QList<quint64> windows =
            platform::TopLevelWindowsOfProcesses(platform::ProcessWithDescendants(pid));
        for (quint64 w : windows) {
            if (platform::WindowIsViewable(w)) {
                found = w;
                return true;
            }
        }
        if (!hidden && !windows.isEmpty()) {
            hidden = windows.first();
            grace.setRemainingTime(kHiddenWindowGraceMs);
        }
        if (hidden && (grace.hasExpired() || deadline.hasExpired())) {
            found = hidden;
            return true;
        }
        return deadline.hasExpired();
    });
    return found;
}

} // namespace

// Program paths from the settings are checked without regard to letter case, so they are
// started the same way.
bool OpenWithShell(const QString& path) {
    return platform::OpenWithShell(platform::resolvePathCase(path));
}

StartAndWaitResult StartAndWait(const QString& path, QWidget* kioskWindow, int savedDoubleClickTime,
                                int windowSearchMs) {
    const qint64 pid = platform::StartProgram(platform::resolvePathCase(path), {}, false);
    if (pid <= 0)
        return StartAndWaitResult::NotStarted;

    // The window may be closed while the kiosk waits; it must not be touched afterwards.
    const QPointer<QWidget> window(kioskWindow);
    if (window)
        window->setEnabled(false);

    StartAndWaitResult result = StartAndWaitResult::NoWindow;
    if (const quint64 found = firstWindowOf(pid, windowSearchMs)) {
        platform::SetTopmost(found, true);
        platform::ActivateWindow(found);
        platform::SetDoubleClickTime(savedDoubleClickTime);
        blockUntil([pid] { return !platform::IsProcessAlive(pid); });
        platform::SetDoubleClickTime(1);
        result = StartAndWaitResult::Waited;
    }

    if (window)
        window->setEnabled(true);
    return result;
}

} // namespace kiosk_system
