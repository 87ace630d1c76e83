// SPDX-License-Identifier: MIT
#include "kiosk_layout.h"

namespace kiosk_layout {

using design::ScaleControl;

void FillMenuSlots(const std::array<std::int16_t, 15>& buttonShown, int logoShift,
                   std::array<MenuSlot, design::MenuSlotCount>& menuSlots,
                   std::array<TwipRect, design::MenuButtonCount>& buttons,
                   std::array<bool, design::MenuButtonCount>& visible) {
    // Everything starts hidden, so buttons that get no slot stay hidden, and so do 14 and 15.
    visible.fill(false);
    for (int s = 0; s < design::MenuSlotCount; ++s) {
        // A slot's place is the design rectangle of button s plus the logo shift, whichever button
        // ends up in it.
        TwipRect r = design::imgBtn(s);
        r.top += logoShift;
        menuSlots[s] = {false, 0, r};
    }
    int candidate = 0;
    for (int s = 0; s < design::MenuSlotCount; ++s) {
        // This runs before the candidate check, so buttons 14 and 15 get the slot rectangles even
        // when no configurable button is shown.
        if (s < 2)
            buttons[14 + s] = menuSlots[s].rect;
        // Any nonzero buttonShown counts as shown. Example: with buttons 0 and 3 hidden, slots 0,
        // 1 and 2 get buttons 1, 2 and 4.
        while (candidate <= 13 && buttonShown[candidate] == 0)
            ++candidate;
        // Once buttons 0..13 are used up, the remaining slots stay unused; shown buttons beyond
        // the last slot never get one and stay hidden.
        if (candidate > 13)
            continue;
        menuSlots[s].inUse = true;
        menuSlots[s].button = candidate;
        buttons[candidate] = menuSlots[s].rect;
        visible[candidate] = true;
        ++candidate;
    }
}

Layout Compute(const Input& in) {
    Layout out;
    const double bs = in.buttonScale;
    out.logoVisible = in.logoView;
    out.logoShift = design::LogoShift(in.logoView);

    // Buttons start at their design rectangles and are placed into slots in design twips, before
    // the scaling loop below.
    for (int i = 0; i < design::MenuButtonCount; ++i)
        out.buttons[i] = design::imgBtn(i);
    FillMenuSlots(in.buttonShown, out.logoShift, out.menuSlots, out.buttons, out.buttonVisible);

    out.factors = design::ScreenFactors(in.screen.workAreaWidth, in.screen.height);
    const design::Factors& f = out.factors;

    out.pane = ScaleControl(design::WebBrowser1, f, 1, 1, 1, 1);
    out.frame = ScaleControl(design::lblBack, f, 1, 1, 1, 1);
    out.panel = ScaleControl(design::frmPallet, f, 1, 1, bs, 1);
    // This places the panel and pane against the full screen width for now; the switch below
    // replaces them for the three known codes, except the panel's left for MenuNone.
    out.panel.left = in.screen.width - out.panel.width;
    out.pane.width = in.screen.width - out.panel.width;

    for (auto& b : out.buttons)
        b = ScaleControl(b, f, bs, bs, bs, bs);
    for (int i = 0; i < 4; ++i) {
        TwipRect r = design::imgCur[i];
        r.top += out.logoShift;
        out.cursor[i] = ScaleControl(r, f, bs, bs, bs, bs);
    }
    out.logo = ScaleControl(design::imgLogo, f, bs, bs, bs, bs);

    const int a = in.screen.workAreaWidth;
    const int w = out.panel.width;
    switch (in.menuPosition) {
    case MenuRight:
        out.pane.left = 0;
        out.frame.left = 0;
        out.panel.left = a - w;
        out.pane.width = out.frame.width = a - w;
        break;
    case MenuLeft:
        out.panel.left = 0;
        out.frame.left = w;
        out.pane.left = 0;
        out.pane.width = out.frame.width = a - w;
        break;
    case MenuNone:
        out.frame.left = out.pane.left = 0;
        out.pane.width = out.frame.width = a;
        break;
    default:
        break;
    }
    SetMenuPosition(out, in.menuPosition, a);

    // The help hint sits at the panel's foot; labels 0..3 are offset copies that draw the
    // outline around label 4.
    TwipRect help = ScaleControl(design::lblHelp, f, 1, 1, 1, 1);
    help.left = 0;
    help.top = out.panel.height - help.height;
    help.width = out.panel.width;
    out.help.fill(help);
    // Labels 0..3 sit 15 twips above, left of, right of and below label 4.
    out.help[1].left -= 15;
    out.help[2].left += 15;
    out.help[3].top += 15;
    out.help[0].top -= 15;
    return out;
}

void SetMenuPosition(Layout& layout, int code, int workAreaWidth) {
    const int w = layout.panel.width;
    switch (code) {
    case MenuRight:
        layout.frame.left = 0;
        layout.panel.left = workAreaWidth - w;
        layout.pane.width = workAreaWidth - w;
        layout.menuOnLeft = false;
        break;
    case MenuLeft:
        layout.panel.left = 0;
        layout.pane.width = workAreaWidth - w;
        layout.frame.left = w;
        layout.menuOnLeft = true;
        break;
    // menuOnLeft and the panel's left edge are left as they were.
    case MenuNone:
        layout.frame.left = 0;
        layout.pane.width = workAreaWidth;
        break;
    default:
        break;
    }
    // This runs for every code, unknown ones included, so the frame always takes the pane's top,
    // width and height.
    layout.frame.top = layout.pane.top;
    layout.frame.width = layout.pane.width;
    layout.frame.height = layout.pane.height;
}

} // namespace kiosk_layout
