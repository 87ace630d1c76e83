// SPDX-License-Identifier: MIT
#pragma once
#include <QColor>
#include <QFont>
#include <QImage>
#include <QSize>
#include <QString>

#include "tools/skingen/colours.h"

// Painting of the default skin's buttons and keys. Needs a QGuiApplication (fonts).
namespace skingen {

// The panel colour the buttons sit on; the default settings file uses it as BackColor.
inline const QColor kPanelColour = QColor::fromRgb(kPanelRgb);
// The pop-up windows' outline; the default settings file uses it as BorderColor.
inline const QColor kBorderColour = QColor::fromRgb(kBorderRgb);

enum class Look { Normal, Pressed, Disabled };

// Small vector marks drawn beside a menu button's label.
enum class Icon {
    None,
    Back,
    Forward,
    Stop,
    Reload,
    Home,
    Globe,
    TextSize,
    Print,
    Power,
    Program,
    Call,
    HangUp,
    Up,
    Down,
    Right,
    Left
};

// The Japanese UI face (IPA P Gothic), at a pixel size.
QFont uiFont(int pixelSize, bool bold = true);

// A wide menu button: rounded face on the panel colour, an icon and the label.
QImage paintMenuButton(QSize size, const QString& label, Icon icon, Look look);
// A cursor-pad button: an arrow only.
QImage paintArrowButton(QSize size, Icon arrow, Look look);
// A key or frame button of the pop-up windows: light face, dark label; pressed is inverted.
// An empty label paints the blank key of a key that types nothing.
QImage paintKey(QSize size, const QString& label, Look look, QColor background = kPanelColour);

// The largest pixel size (at most `maxPixels`) at which `text` fits `box` in one line.
int fittingPixelSize(const QString& text, QSize box, int maxPixels, bool bold = true);

// Writes `image` as a 24-bit BMP; false (with the reason on stderr) when it cannot.
bool saveBmp(const QImage& image, const QString& path);

} // namespace skingen
