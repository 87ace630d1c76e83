// SPDX-License-Identifier: MIT
#pragma once
// A test program's one cupsd, and the fixture of tests that need nothing else.
#include "tests/support/private_cups.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace test_support {

// Started on first use; stopped when the test program ends.
inline PrivateCups& SharedCups() {
    static PrivateCups server;
    return server;
}

// For a fixture's SetUp: skips the test, saying why, when no cupsd could be started, and
// otherwise starts it with an empty queue. The caller returns when the test is skipped.
inline void UseSharedCups() {
    if (!SharedCups().ok())
        GTEST_SKIP() << "no cupsd of our own could be started: "
                     << SharedCups().error().toStdString();
    SharedCups().reset();
}

// The text of a printed PDF document (pdftotext).
inline QString PdfText(const QByteArray& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-"), QStringLiteral("-")});
    p.waitForStarted(5000);
    p.write(pdf);
    p.closeWriteChannel();
    p.waitForFinished(20000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

class CupsTest : public ::testing::Test {
protected:
    static PrivateCups& cups() { return SharedCups(); }
    void SetUp() override { UseSharedCups(); }
    void TearDown() override {
        if (cups().ok())
            cups().reset();
    }
};

} // namespace test_support
