// SPDX-License-Identifier: MIT
#pragma once
#include <QByteArray>
#include <QtGlobal>

#include <unistd.h>

// Defaults every test program starts with, so a test runs the same from ctest, from its
// build-time listing and by hand. A value already in the environment wins.
inline void SetTestEnvironmentDefaults() {
    auto setDefault = [](const char* name, const char* value) {
        if (qEnvironmentVariableIsEmpty(name))
            qputenv(name, QByteArray(value));
    };
    setDefault("QT_QPA_PLATFORM", "offscreen");
    // An offscreen test must not find or close windows of programs that other tests run on
    // the shared display (the kiosk closes Telop when it ends). Tests that drive whole
    // programs start a display of their own (private_display.h); the shared one stays
    // available as LUMIKIO_TEST_DISPLAY.
    if (qgetenv("QT_QPA_PLATFORM") == "offscreen" && !qEnvironmentVariableIsEmpty("DISPLAY")) {
        qputenv("LUMIKIO_TEST_DISPLAY", qgetenv("DISPLAY"));
        qunsetenv("DISPLAY");
    }
    setDefault("LUMIKIO_TEST_DATA", LUMIKIO_TEST_DATA_DEFAULT);
    setDefault("LUMIKIO_DIST_DIR", LUMIKIO_DIST_DIR_DEFAULT);
    // Kiosks of tests running side by side must not compete for the call-control port.
    setDefault("LUMIKIO_CALL_PORT", "0");
    // The engine's sandbox refuses to run as root; a kiosk account keeps it.
    if (geteuid() == 0)
        setDefault("QTWEBENGINE_DISABLE_SANDBOX", "1");
}
