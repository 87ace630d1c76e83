// SPDX-License-Identifier: MIT
#pragma once
#include "telop/display/telop_display.h"
#include "telop/protocol.h"
#include "telop/telop_server.h"

#include <QTimer>
#include <QWidget>

namespace telop {

// The Telop program's main window: never shown, but a real window captioned "DovOzuza" so
// that the kiosk can find it and close it by caption. It owns the server, the display and
// the once-a-second queue check.
class DovOzuza : public QWidget {
    Q_OBJECT
public:
    static constexpr quint16 DefaultPort = 660;

    DovOzuza(const QString& programFolder, quint16 port);
    ~DovOzuza() override;

    // Listens and starts the tick and the queue check. False when the port could not be
    // opened yet (the server keeps trying).
    bool Start();

    TelopState& State() { return m_state; }
    TelopServer& Server() { return TelopWinsock; }
    TelopDisplay& Display() { return m_display; }
    bool QueueCheckActive() const { return tmrChk.isActive(); }

    // The port from LUMIKIO_TELOP_PORT, or 660 when it is unset or not a port number.
    static quint16 PortFromEnvironment();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void onQueueCheck();

    TelopState m_state;
    TelopDisplay m_display;
    TelopServer TelopWinsock;
    QTimer tmrChk;
    quint16 m_port;
};

} // namespace telop
