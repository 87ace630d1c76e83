// SPDX-License-Identifier: MIT
#pragma once
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <unistd.h>

// An Xvfb of the test's own, so that tests of whole programs (which look windows up by
// caption on the display) can run in parallel without seeing each other's windows.
class PrivateDisplay {
public:
    PrivateDisplay() {
        for (int n = 200 + int(getpid() % 500), tries = 0; tries < 50; ++n, ++tries) {
            const QString socket = QStringLiteral("/tmp/.X11-unix/X%1").arg(n);
            const QString lock = QStringLiteral("/tmp/.X%1-lock").arg(n);
            if (QFileInfo::exists(socket) || QFileInfo::exists(lock))
                continue;
            m_xvfb.start(QStringLiteral("Xvfb"),
                         {QStringLiteral(":%1").arg(n), QStringLiteral("-screen"),
                          QStringLiteral("0"), QStringLiteral("1024x768x24"),
                          QStringLiteral("-nolisten"), QStringLiteral("tcp")});
            if (!m_xvfb.waitForStarted(5000))
                return;
            QElapsedTimer clock;
            clock.start();
            while (clock.elapsed() < 10000 && m_xvfb.state() == QProcess::Running) {
                if (QFileInfo::exists(socket)) {
                    m_name = QStringLiteral(":%1").arg(n);
                    return;
                }
                QThread::msleep(50);
            }
            m_xvfb.kill();
            m_xvfb.waitForFinished(2000);
        }
    }
    ~PrivateDisplay() {
        m_xvfb.terminate();
        if (!m_xvfb.waitForFinished(3000)) {
            m_xvfb.kill();
            m_xvfb.waitForFinished(3000);
        }
    }
    bool ok() const { return !m_name.isEmpty(); }
    const QString& name() const { return m_name; }

private:
    QProcess m_xvfb;
    QString m_name;
};
