// SPDX-License-Identifier: MIT
#pragma once
#include "videocall/protocol/call_geometry.h"

#include <QString>

class KioskContext;
class QWidget;
struct TerminalParameters;

namespace videocall {

// All the call terminal (call cycle, call screen, call log) may ask of the kiosk window. The
// kiosk window implements it; videocall never includes the kiosk window's headers.
class CallHost {
public:
    virtual ~CallHost() = default;

    // Settings, pictures and the program folder.
    virtual const KioskContext& context() const = 0;
    // The kiosk window: the call screen is its child and cuts its holes into its shape.
    virtual QWidget* kioskWindow() const = 0;
    // The call terminal's own settings (call-log folder, idle limit), read by the kiosk.
    virtual TerminalParameters& terminalParameters() = 0;
    // The browser frame in window twips and the kiosk's horizontal and vertical factors: the
    // call screen takes the frame's place.
    virtual callgeo::TwipRect browserFrame() const = 0;
    virtual double horizontalFactor() const = 0;
    virtual double verticalFactor() const = 0;

    // The menu's call buttons: on hides the ordinary buttons and shows the two call buttons.
    virtual void SetCallMenu(bool on) = 0;
    // Picture state (0 normal, 1 pressed, 2 disabled) of a menu button (14 call, 15 end).
    virtual void SetButtonPicture(int index, int state) = 0;
    // The browser pane and its frame, hidden while the call screen is shown.
    virtual void ShowBrowser(bool shown) = 0;
    // While the automation types into the conference program the kiosk's own reaction to
    // hardware keys (Ctrl+N ends the kiosk) keeps quiet.
    virtual void SetHardwareKeysQuiet(bool quiet) = 0;
    // Back to the browser after a call: the kiosk requests the page as it requests any of its own.
    virtual void NavigateSpecial(const QString& url) = 0;
    virtual void PlayButtonSound() = 0;
    // The idle clock stops during a call and runs again after it.
    virtual void SuspendIdle() = 0;
    virtual void ResumeIdle() = 0;
};

} // namespace videocall
