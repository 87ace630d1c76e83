// SPDX-License-Identifier: MIT
#pragma once
class QWidget;

// Window utilities shared by the kiosk window and its pop-up windows.
namespace kiosk_module {

// Right edge of the primary screen's work area, in twips.
int WorkAreaWidth();
// Primary screen size, in twips.
int ScreenWidth();
int ScreenHeight();

// The settings and pop-ups distinguish platforms that can blend windows from those that can
// only cut shapes; every X11 desktop here can do both, so this reports a blending platform.
int WindowsVersionCode();

// Window shape = rounded rectangle (width + 2, height + 2 pixels) with a w x h corner ellipse.
void SetRoundedWindow(QWidget* window, int w, int h);
// Window shape = the ellipse filling the window.
void SetEllipticWindow(QWidget* window);
// Opacity 0..255; the rounded (or elliptic) shape is applied as well, so the corners are
// cut even where no compositor blends the window.
void SetTranslucentWindow(QWidget* window, int opacity, int w, int h, bool rounded);
void SetOpacity(QWidget* window, int opacity);
void SetTopmost(QWidget* window, bool on);

} // namespace kiosk_module
