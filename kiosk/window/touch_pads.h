// SPDX-License-Identifier: MIT
#pragma once

// The touch keyboard and the URL pad as the kiosk window drives them (the program's are
// KioskPopups). Opening and closing happen on the next turn of the event loop, not inside the
// page's or the menu's event that asked for them.
class TouchPads {
public:
    virtual ~TouchPads() = default;

    virtual bool KeyboardOpen() const = 0;
    virtual void OpenKeyboard() = 0;
    virtual void CloseKeyboard() = 0;
    // Cleared and shown without waiting.
    virtual void OpenUrlWindow() = 0;
};
