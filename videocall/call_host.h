// SPDX-License-Identifier: MIT
#pragma once
#include <QString>

class KioskContext;
class QWidget;

namespace videocall {

// All the call terminal (call cycle, call screen, call log) may ask of the kiosk window. The
// kiosk window implements it; videocall never includes the kiosk window's headers.
class CallHost {
public:
    virtual ~CallHost() = default;

    // Settings, pictures and the program folder.
    virtual const KioskContext& context() const = 0;
    // The kiosk window: the call screen cuts its holes into this window's shape.
    virtual QWidget* kioskWindow() const = 0;
    // The menu's call buttons: on shows the end-call button in place of the call button.
    virtual void SetCallMenu(bool on) = 0;
    // Back to the browser after a call: the kiosk requests the page as it requests any of its own.
    virtual void NavigateSpecial(const QString& url) = 0;
    virtual void PlayButtonSound() = 0;
    // The idle clock stops during a call and runs again after it.
    virtual void SuspendIdle() = 0;
    virtual void ResumeIdle() = 0;
};

} // namespace videocall
