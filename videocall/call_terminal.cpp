// SPDX-License-Identifier: MIT
#include "videocall/call_terminal.h"

#include "videocall/call_host.h"

namespace videocall {
namespace {

// Until the call cycle exists a call request and the call buttons do nothing.
class NoCallTerminal final : public CallTerminal {
public:
    explicit NoCallTerminal(CallHost& host) : m_host(host) {}
    void StartCall(const QString&) override {}
    void CallButtonClick(CallButton) override {}

private:
    CallHost& m_host;
};

} // namespace

std::unique_ptr<CallTerminal> CreateCallTerminal(CallHost& host) {
    return std::make_unique<NoCallTerminal>(host);
}

} // namespace videocall
