// SPDX-License-Identifier: MIT
#pragma once
#include <QList>
#include <QString>

// Key strokes the call automation sends to the conference program, as virtual-key codes;
// the platform layer turns them into key events of its own.
namespace callkeys {

enum VirtualKey : int {
    Return = 13,
    Control = 17,
    Alt = 18,
    Digit0 = 48,
    KeyC = 67,
    KeyH = 72,
    KeyM = 77,
    KeyN = 78,
    KeyS = 83,
    KeyT = 84,
    KeyU = 85,
    KeyV = 86,
    Decimal = 110, // the numeric pad's decimal point
};

// The keys that type an address into the call dialog: "0".."9" as the digit keys, "." as
// the numeric pad's decimal, anything else skipped.
QList<int> AddressKeys(const QString& address);

} // namespace callkeys
