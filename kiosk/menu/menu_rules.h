// SPDX-License-Identifier: MIT
#pragma once

// What the menu panel's buttons mean, apart from the widgets that show them.
namespace menu {

// Pictures of the logo: resting, or the loading animation.
enum LogoState : int { RestingLogo = 1, LoadingLogo = 2 };

// Picture states of a menu button.
enum ButtonState : int { Normal = 0, Pressed = 1, Disabled = 2 };

// Menu button indexes; 9..13 start the programs of the settings, 14 and 15 exist only in
// call mode.
enum Button : int {
    Back = 0,
    Forward = 1,
    Stop = 2,
    Reload = 3,
    Home = 4,
    UrlEntry = 5,
    TextSize = 6,
    Print = 7,
    Quit = 8,
    FirstProgram = 9,
    LastProgram = 13,
    CallStart = 14,
    CallEnd = 15,
};
inline constexpr int ButtonCount = 16;
inline constexpr int ConfigurableButtons = 14;

// PressedButton when nothing shows its pressed picture; a cursor pad i shows as i + 50.
inline constexpr int NonePressed = 99;
inline constexpr int PadPressedBase = 50;

// The text-size button steps 0..4 and starts again at 0. A stored size outside the
// browser's range also starts again at 0, so the button never gets stuck.
int NextTextSize(int fontSize);

// Cursor pads: 0 up, 1 down, 2 right, 3 left.
enum class Arrow { Up, Down, Right, Left };
struct PadStrokes {
    Arrow arrow = Arrow::Up;
    int count = 0; // 0 for an unknown pad
};
// Sideways pads send four strokes so that a tap moves the page noticeably.
PadStrokes StrokesFor(int pad);

// Picture positions (from 1) of a pad in the cursor-pad list.
inline int PadNormalPicture(int pad) {
    return pad + 1;
}
inline int PadPressedPicture(int pad) {
    return pad + 5;
}

// The side the panel moves to when the logo is tapped: left unless it is already there.
// Returns a menu position code (0 right, 1 left).
int LogoTapPosition(int panelLeft);

} // namespace menu
