// SPDX-License-Identifier: MIT
#pragma once
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <unistd.h>

// An Xvfb of the test's own, so that tests of whole programs (which look windows up by
// caption on the display) can run in parallel without seeing each other's windows. The
// server picks a free display number itself (-displayfd) and reports it once it accepts
// connections: choosing one here raced with other test programs starting at the same time.
// It never resets: a server resets when its last client leaves, and a program connecting in
// that moment (a kiosk started right after a test's screenshot) is refused.
class PrivateDisplay {
public:
    PrivateDisplay() {
        // Nobody reads the server's complaints (key map warnings for every client); a full
        // pipe would stall it.
        m_xvfb.setStandardErrorFile(QProcess::nullDevice());
        m_xvfb.start(QStringLiteral("Xvfb"),
                     {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                      QStringLiteral("0"), QStringLiteral("1024x768x24"),
                      QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                      QStringLiteral("-noreset")});
        if (!m_xvfb.waitForStarted(5000))
            return;
        QByteArray reported;
        QElapsedTimer clock;
        clock.start();
        while (!reported.contains('\n') && clock.elapsed() < 10000 &&
               m_xvfb.state() == QProcess::Running) {
            m_xvfb.waitForReadyRead(100);
            reported += m_xvfb.readAllStandardOutput();
        }
        bool ok = false;
        const int number = reported.trimmed().toInt(&ok);
        if (ok && reported.contains('\n'))
            m_name = QStringLiteral(":%1").arg(number);
    }
    ~PrivateDisplay() {
        m_xvfb.terminate();
        if (!m_xvfb.waitForFinished(3000)) {
            m_xvfb.kill();
            m_xvfb.waitForFinished(3000);
        }
    }
    bool ok() const { return !m_name.isEmpty(); }
    bool running() const { return m_xvfb.state() == QProcess::Running; }
    const QString& name() const { return m_name; }

private:
    QProcess m_xvfb;
    QString m_name;
};
