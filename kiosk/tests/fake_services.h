// SPDX-License-Identifier: MIT
#pragma once
// Stand-ins for the subsystems the kiosk window composes: each forwards to the functions a
// test gives it, and does nothing where none is given.
#include "kiosk/window/kiosk_services.h"
#include "kiosk/window/touch_pads.h"
#include "printing/print_service.h"
#include "videocall/call_terminal.h"

#include <functional>
#include <memory>

namespace kiosk_test {

class FakeTouchPads final : public TouchPads {
public:
    std::function<bool()> keyboardOpen;
    std::function<void()> openKeyboard;
    std::function<void()> closeKeyboard;
    std::function<void()> openUrlWindow;

    bool KeyboardOpen() const override { return keyboardOpen && keyboardOpen(); }
    void OpenKeyboard() override { call(openKeyboard); }
    void CloseKeyboard() override { call(closeKeyboard); }
    void OpenUrlWindow() override { call(openUrlWindow); }

private:
    static void call(const std::function<void()>& f) {
        if (f)
            f();
    }
};

class FakePrintService final : public printing::PrintService {
public:
    std::function<void()> openPrintWindow;
    void OpenPrintWindow() override {
        if (openPrintWindow)
            openPrintWindow();
    }
};

class FakeCallTerminal final : public videocall::CallTerminal {
public:
    std::function<void(const QString&)> startCall;
    std::function<void(videocall::CallButton)> callButton;
    void StartCall(const QString& argument) override {
        if (startCall)
            startCall(argument);
    }
    void CallButtonClick(videocall::CallButton button) override {
        if (callButton)
            callButton(button);
    }
};

// A factory for KioskServices that hands out a prepared fake.
template <typename Interface, typename Fake, typename... Host>
std::function<std::unique_ptr<Interface>(Host&...)> handOut(Fake fake) {
    return [fake = std::move(fake)](Host&...) -> std::unique_ptr<Interface> {
        return std::make_unique<Fake>(fake);
    };
}

} // namespace kiosk_test
