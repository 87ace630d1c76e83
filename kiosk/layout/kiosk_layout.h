// SPDX-License-Identifier: MIT
#pragma once
#include "common/design.h"

#include <array>
#include <cstdint>

// Where every control of the kiosk window goes, computed from the settings and the screen
// without touching a widget; the window only applies the result.
namespace kiosk_layout {

using design::TwipRect;

struct MenuSlot {
    bool inUse = false;
    int button = 0;
    TwipRect rect;
};

enum MenuPositionCode : int { MenuRight = 0, MenuLeft = 1, MenuNone = 2 };

struct Screen {
    int workAreaWidth = design::Width; // twips, right edge of the work area
    int width = design::Width;         // twips
    int height = design::Height;       // twips
};

struct Input {
    double buttonScale = 1;
    bool logoView = true;
    int menuPosition = MenuRight;
    std::array<std::int16_t, 15> buttonShown{}; // -1 shown, 0 hidden; element i for button i
    Screen screen;
};

struct Layout {
    design::Factors factors;
    int logoShift = 0;
    bool logoVisible = true;
    TwipRect frame; // lblBack
    TwipRect pane;  // WebBrowser1, inside the frame
    TwipRect panel; // frmPallet
    TwipRect logo;  // inside the panel
    std::array<TwipRect, design::MenuButtonCount> buttons{};
    std::array<bool, design::MenuButtonCount> buttonVisible{};
    std::array<TwipRect, 4> cursor{};
    std::array<MenuSlot, design::MenuSlotCount> menuSlots{};
    std::array<TwipRect, 5> help{};
    bool menuOnLeft = false;
};

// Fills the nine menuSlots top-down with the buttons configured as shown (index order, no gaps);
// buttons 14 and 15 take the rectangles of menuSlots 0 and 1 but stay hidden.
void FillMenuSlots(const std::array<std::int16_t, 15>& buttonShown, int logoShift,
                   std::array<MenuSlot, design::MenuSlotCount>& menuSlots,
                   std::array<TwipRect, design::MenuButtonCount>& buttons,
                   std::array<bool, design::MenuButtonCount>& visible);

// The whole layout of a (re)initialisation of the window.
Layout Compute(const Input& in);

// Places the panel and the frame for a menu side; the frame follows the pane.
void SetMenuPosition(Layout& layout, int code, int workAreaWidth);

} // namespace kiosk_layout
