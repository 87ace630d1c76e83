// SPDX-License-Identifier: MIT
#include "common/kiosk_module.h"

#include "common/design.h"

#include <QGuiApplication>
#include <QPainterPath>
#include <QRegion>
#include <QScreen>
#include <QWidget>

namespace kiosk_module {
namespace {
// Without a primary screen, the design size of 1024 x 768 pixels is used for both the work area
// and the whole screen.
QRect screenRect(bool workArea) {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {0, 0, design::Width / design::TwipsPerPixel,
                design::Height / design::TwipsPerPixel};
    return workArea ? screen->availableGeometry() : screen->geometry();
}
} // namespace

int WorkAreaWidth() {
    const QRect r = screenRect(true);
    // Uses x plus width, so a work area that starts right of a side panel still reports its right
    // edge; x 64 and width 960 give 1024 px, which is 15360 twips.
    return design::ToTwips(r.x() + r.width());
}

int ScreenWidth() {
    return design::ToTwips(screenRect(false).width());
}

int ScreenHeight() {
    return design::ToTwips(screenRect(false).height());
}

int WindowsVersionCode() {
    // A constant, whatever desktop is running.
    return 7;
}

void SetRoundedWindow(QWidget* window, int w, int h) {
    QPainterPath path;
    // The rectangle is two pixels larger than the window, with corner radii of half w and half h;
    // the mask is built from the filled polygon of that path.
    path.addRoundedRect(QRectF(0, 0, window->width() + 2, window->height() + 2), w / 2.0, h / 2.0);
    window->setMask(QRegion(path.toFillPolygon().toPolygon()));
}

void SetEllipticWindow(QWidget* window) {
    window->setMask(QRegion(window->rect(), QRegion::Ellipse));
}

void SetTranslucentWindow(QWidget* window, int opacity, int w, int h, bool rounded) {
    if (rounded)
        SetRoundedWindow(window, w, h);
    else
        SetEllipticWindow(window);
    SetOpacity(window, opacity);
}

void SetOpacity(QWidget* window, int opacity) {
    // Clamped to 0..255, then scaled to 0..1, so 200 gives about 0.784 and 300 gives 1.
    window->setWindowOpacity(qBound(0, opacity, 255) / 255.0);
}

void SetTopmost(QWidget* window, bool on) {
    // Returning early when the flag already matches avoids the hide that changing flags causes.
    if (window->windowFlags().testFlag(Qt::WindowStaysOnTopHint) == on)
        return;
    const bool visible = window->isVisible();
    window->setWindowFlag(Qt::WindowStaysOnTopHint, on);
    // The window is shown again only if it was visible before, so a hidden window stays hidden.
    if (visible)
        window->show(); // changing window flags hides a window
}

} // namespace kiosk_module
