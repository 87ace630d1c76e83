// SPDX-License-Identifier: MIT
#pragma once
#include "kiosk/context/kiosk_context.h"
#include "videocall/call_host.h"
#include "videocall/terminal_parameters.h"

#include <QList>
#include <QPair>
#include <QWidget>

// A kiosk window as the call terminal sees it, recording what the terminal asks of it.
class FakeCallHost : public videocall::CallHost {
public:
    // The browser is created as a child of the window, so the window owns it, and ShowBrowser
    // changes only this child's visibility.
    FakeCallHost() {
        window.setGeometry(0, 0, 1024, 768);
        browser = new QWidget(&window);
        browser->setGeometry(0, 0, 871, 769);
    }
    // The const_cast lets this const accessor hand out the window member as a mutable widget.
    QWidget* kioskWindow() const override { return const_cast<QWidget*>(&window); }
    const KioskContext& context() const override { return kioskContext; }
    TerminalParameters& terminalParameters() override { return parameters; }
    // Each number is the browser widget's pixel size times 15: 871 × 15 = 13065 and 769 × 15 =
    // 11535.
    callgeo::TwipRect browserFrame() const override { return {0, 0, 13065, 11535}; }
    double horizontalFactor() const override { return 1; }
    double verticalFactor() const override { return 1; }
    // Requests are appended, not stored as a single flag, so tests can check the order and count
    // of calls as well as the last value.
    void SetCallMenu(bool on) override { callMenu << on; }
    void SetButtonPicture(int index, int state) override { pictures << qMakePair(index, state); }
    void ShowBrowser(bool shown) override { browser->setVisible(shown); }
    void SetHardwareKeysQuiet(bool quiet) override { quietKeys << quiet; }
    void NavigateSpecial(const QString& url) override { navigations << url; }
    void PlayButtonSound() override {}
    // Only the latest of SuspendIdle and ResumeIdle shows, since both set the same flag.
    void SuspendIdle() override { idleSuspended = true; }
    void ResumeIdle() override { idleSuspended = false; }

    // The last state of a button's picture, -1 when never set.
    int picture(int index) const {
        // Walks back from the newest entry, so the last SetButtonPicture for the index wins: after
        // (2,0) then (2,1), picture(2) is 1 and picture(5) is -1.
        for (auto it = pictures.crbegin(); it != pictures.crend(); ++it) {
            if (it->first == index)
                return it->second;
        }
        return -1;
    }

    QWidget window;
    QWidget* browser = nullptr;
    KioskContext kioskContext{QString()};
    TerminalParameters parameters;
    QList<bool> callMenu;
    QList<QPair<int, int>> pictures;
    QList<bool> quietKeys;
    QStringList navigations;
    bool idleSuspended = false;
};
