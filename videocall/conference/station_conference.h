// SPDX-License-Identifier: MIT
#pragma once
#include <QString>

class ConferenceDesktop;

// The operator station's own conference program: started when needed, set to take incoming
// calls (Alt C U) before the station answers "ResvOk", and told to call a kiosk (Ctrl+N, the
// address, Enter) on the station's call the other way.
class StationConference {
public:
    explicit StationConference(ConferenceDesktop& desktop) : m_desktop(desktop) {}

    // Starts the program unless its main window exists; false when no window came.
    bool EnsureRunning(int waitMs = 30000);
    // Automatic accept of incoming calls on.
    bool PrepareToAccept();
    // Places a call to `address`; false when the dialog never opened.
    bool PlaceCall(const QString& address);
    bool InCall() const;

private:
    quint64 mainWindow() const;
    ConferenceDesktop& m_desktop;
};
