// SPDX-License-Identifier: MIT
#include "fade_window.h"

#include "common/kiosk_module.h"

#include <QPointer>
#include <QWidget>

namespace input {

// The first value is pushed before any check, so a start already at or past target still yields
// one step; FadeSteps(0, 100, true) gives 0, 20, 40, 60, 80.
std::vector<int> FadeSteps(int start, int target, bool upwards) {
    constexpr int Step = 20;
    std::vector<int> steps;
    int value = start;
    do {
        steps.push_back(value);
        value += upwards ? Step : -Step;
    } while (upwards ? value < target : value > target);
    return steps;
}

bool FadeWindow(QWidget* window, tick::Latch latch, int start, int target, bool upwards,
                const std::function<bool()>& abort) {
    QPointer<QWidget> guard(window);
    // This is checked before each step and is also passed to WaitForTick, so a deleted window, an
    // abort or a stopped tick ends the fade without setting any further opacity.
    const auto stop = [&] { return !guard || !tick::IsRunning() || (abort && abort()); };
    for (const int value : FadeSteps(start, target, upwards)) {
        if (stop() || !tick::WaitForTick(latch, stop))
            return false;
        kiosk_module::SetOpacity(guard, value);
    }
    return true;
}

} // namespace input
