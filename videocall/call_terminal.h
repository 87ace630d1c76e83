// SPDX-License-Identifier: MIT
#pragma once
#include <QString>

#include <memory>

namespace videocall {

class CallHost;

// The menu's two call buttons.
enum class CallButton { Call = 0, EndCall = 1 };

// The kiosk's one video call as the kiosk window uses it.
class CallTerminal {
public:
    virtual ~CallTerminal() = default;

    // The page command "EVENT:CALL" with its argument (the station to call).
    virtual void StartCall(const QString& argument) = 0;
    virtual void CallButtonClick(CallButton button) = 0;
};

// The program's call terminal, reaching the kiosk only through host (which outlives it).
std::unique_ptr<CallTerminal> CreateCallTerminal(CallHost& host);

} // namespace videocall
