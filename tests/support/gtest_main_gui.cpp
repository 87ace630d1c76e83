// SPDX-License-Identifier: MIT
// Test entry for widget and browser tests; the platform comes from QT_QPA_PLATFORM.
#include "tests/support/test_environment.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    SetTestEnvironmentDefaults();
    // The browser engine needs shared GL contexts set before the application exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
