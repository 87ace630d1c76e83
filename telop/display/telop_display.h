// SPDX-License-Identifier: MIT
#pragma once
#include "telop/protocol.h"
#include "telop/scroll_state.h"

#include <QElapsedTimer>
#include <QFile>
#include <QObject>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

namespace telop {

class TelopFrm;

// Shows captions: the strip, its scroll and passes, the continuation with the next queued
// caption, the fade-out and the sound. The loops block in the event loop between ticks,
// so requests keep being served while a caption runs; they read the shared state at tick
// boundaries only.
class TelopDisplay : public QObject {
    Q_OBJECT
public:
    TelopDisplay(TelopState& state, QString programFolder, QObject* parent = nullptr);
    ~TelopDisplay() override;

    // Shows the current parameters, unless a caption is already on screen.
    void Start();
    // Takes the head of the queue and shows it, when the queue has one and nothing is on
    // screen (the once-a-second check of the program).
    void ServeQueue();
    // Ends everything at once for the program's exit: loops stop waiting, the strip closes.
    void Shutdown();

    bool IsShowing() const { return m_state.TelopBusy; }
    TelopFrm* Strip() const { return m_frm.get(); }
    QString SoundPath() const { return m_soundPath; }

    // Called with every scroll step (left edge in twips); for tests and measurements.
    std::function<void(std::int64_t)> onStep;

signals:
    // A caption came on screen from idle; the program pauses its queue check meanwhile.
    void started();
    // The strip has faded out and closed.
    void finished();

private:
    void prepare();
    void runLoop();
    void fadeOut();
    // One line per event ("<ns> step|fade|start <value>") when LUMIKIO_TELOP_STEP_LOG names
    // a file: the bench program's jitter figures and the end-to-end checks read it.
    void logEvent(const char* what, std::int64_t value);

    TelopState& m_state;
    QString m_programFolder;
    QString m_soundPath;
    std::unique_ptr<TelopFrm> m_frm;
    std::optional<ScrollState> m_scroll;
    QTimer Timer2;
    bool m_shuttingDown = false;
    bool m_inLoop = false;
    std::unique_ptr<QFile> m_stepLog;
    QElapsedTimer m_clock;
};

} // namespace telop
