// SPDX-License-Identifier: MIT
#pragma once
#include "input/common/pad_keys.h"
#include "common/design.h"

#include <QString>

#include <functional>

// The URL pad without its widgets: where the keys sit, what they type and what the go
// button does with the typed address.
namespace url_pad {

constexpr design::TwipRect Shape2{15, 15, 13215, 7215};
constexpr design::TwipRect Label1{375, 180, 4500, 450};
constexpr design::TwipRect TUrl{375, 735, 12495, 375};
constexpr design::TwipRect imgBtnLL{11295, 1335, 1635, 1635};
constexpr int FrameTwips = 30;
constexpr int CornerPixels = 123;
constexpr int SmallCount = 6;
constexpr int LargeCount = 9;
constexpr int LetterCount = 26;
constexpr int SymbolCount = 32;
constexpr int DigitCount = 10;

design::TwipRect SmallButtonRect(int i); // imgBtnSS(0..5)
design::TwipRect LargeButtonRect(int i); // imgBtnL(0..8)
design::TwipRect LetterRect(int i);      // imgBtnSA(0..25)
design::TwipRect SymbolRect(int i);      // imgBtnSK(0..31)
design::TwipRect DigitRect(int i);       // imgBtnSN(0..9)

// The pad is drawn for 1024 x 768 and scaled only on other screens.
bool NeedsScaling(int screenWidthTwips, int screenHeightTwips);

enum SmallButton : int {
    MoreOpaque = 0,
    MoreTransparent = 1,
    CursorLeft = 2,
    CursorRight = 3,
    Capitals = 4,
    SmallLetters = 5,
};
enum LargeButton : int {
    BackButton = 0,
    ClearButton = 1,
    CloseButton = 2,
    HttpButton = 3, // "http://", then the fragments www. .co.jp .or.jp .ne.jp .com
};

pad::Strokes LetterStrokes(int i, bool capitals);
pad::Strokes DigitStrokes(int i);
pad::Strokes SymbolStrokes(int i); // index 31 types nothing
// Large buttons that type (0 and 3..8); the others type nothing.
pad::Strokes LargeStrokes(int i);
pad::Strokes SmallStrokes(int i); // the two cursor keys

// What the go button does with the typed text.
enum class Go {
    Close,     // nothing typed, an existing local file, or an address no visitor may open
    ErrorPage, // a local file that is not there: the kiosk's error page names the text
    Reload,    // the page on screen was asked for again
    Navigate,  // TypedAddress(text) through the kiosk's navigation rules
};
// location is the main pane's current address; fileExists is asked for local files only.
Go DecideGo(const QString& text, const QString& location,
            const std::function<bool(const QString&)>& fileExists);
// The address a visitor's typed text stands for: a web address, or one of the staff's
// pseudo-addresses ("HTTP://SHUTDOWN", "REBOOT", "MNT", ...) as typed. Text without a scheme
// is a web address ("http://" is put in front), never a path; any scheme but http and https
// (page commands, files, scripts) gives an empty text: nothing is opened.
QString TypedAddress(const QString& text);
// The file a "file:///" address names: everything after "file://", so the path keeps its
// leading slash.
QString LocalPath(const QString& text);

} // namespace url_pad
