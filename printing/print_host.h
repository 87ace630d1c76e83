// SPDX-License-Identifier: MIT
#pragma once
#include <QString>

class KioskContext;
class QWidget;
namespace platform {
class BrowserPane;
}

namespace printing {

// All the print window and the job monitor may ask of the kiosk window. The kiosk window
// implements it; printing never includes the kiosk window's headers.
class PrintHost {
public:
    virtual ~PrintHost() = default;

    // Settings, pictures (the print window's skin) and the program folder.
    virtual const KioskContext& context() const = 0;
    // The window the print window is modal over.
    virtual QWidget* parentWidget() const = 0;
    // The main pane: its page setup, preview and print (BrowserPane's printing entries).
    virtual platform::BrowserPane* mainPane() const = 0;
    // The address shown in the main pane.
    virtual QString LocationURL() const = 0;
    virtual void WriteAccessLog(const QString& text) = 0;
    // The menu's click sound.
    virtual void PlayButtonSound() = 0;
    // The idle clock stops while the print window is open and runs again after it.
    virtual void SuspendIdle() = 0;
    virtual void ResumeIdle() = 0;
};

} // namespace printing
