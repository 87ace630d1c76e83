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
    setDefault("LUMIKIO_TEST_DATA", LUMIKIO_TEST_DATA_DEFAULT);
    setDefault("LUMIKIO_DIST_DIR", LUMIKIO_DIST_DIR_DEFAULT);
    // The engine's sandbox refuses to run as root; a kiosk account keeps it.
    if (geteuid() == 0)
        setDefault("QTWEBENGINE_DISABLE_SANDBOX", "1");
}
