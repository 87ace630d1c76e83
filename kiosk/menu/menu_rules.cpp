// SPDX-License-Identifier: MIT
#include "menu_rules.h"

namespace menu {

int NextTextSize(int fontSize) {
    // Sizes 0..3 step up by one; 4 and every out-of-range value, negative or above 4, restart at
    // 0.
    return fontSize >= 0 && fontSize < 4 ? fontSize + 1 : 0;
}

PadStrokes StrokesFor(int pad) {
    switch (pad) {
    case 0:
        return {Arrow::Up, 1};
    case 1:
        return {Arrow::Down, 1};
    case 2:
        return {Arrow::Right, 4};
    case 3:
        return {Arrow::Left, 4};
    default:
        return {};
    }
}

// Only a left edge of exactly 0 counts as the left side.
int LogoTapPosition(int panelLeft) {
    return panelLeft != 0 ? 1 : 0;
}

} // namespace menu
