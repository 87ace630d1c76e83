// SPDX-License-Identifier: MIT
#pragma once
#include "common/tick.h"

#include <functional>
#include <vector>

class QWidget;

namespace input {

// Opacities a fade shows, one per tick: from start in steps of 20 until the value reaches or
// passes target. The first step is always shown.
std::vector<int> FadeSteps(int start, int target, bool upwards);

// Fades `window` one step per tick of `latch`, letting other events run in between. Stops
// early, returning false, when the window goes away, when `abort` turns true or when the
// tick is not running (the program is ending): a fade is never worth a hang.
bool FadeWindow(QWidget* window, tick::Latch latch, int start, int target, bool upwards,
                const std::function<bool()>& abort = {});

} // namespace input
