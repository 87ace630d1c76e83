// SPDX-License-Identifier: MIT
// The kiosk session script with Xvfb standing in for Xorg, as the service unit runs it: the
// kiosk reports ready and keeps the watchdog alive, comes back cleanly after kill -9, and a
// SIGTERM leaves nothing of the session running.
#include "platform/desktop/programs.h"
#include "tests/support/fake_notify_socket.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <csignal>
#include <unistd.h>

namespace {

// Runs the event loop until `done` holds; the bound only stops a broken build from hanging.
bool runUntil(const std::function<bool()>& done, int boundMs = 60000) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > boundMs)
            return false;
        QEventLoop loop;
        QTimer::singleShot(20, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

quint16 freePort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    return probe.serverPort();
}

QString commandName(qint64 pid) {
    QFile f(QStringLiteral("/proc/%1/comm").arg(pid));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).trimmed() : QString();
}

// Processes running a program of `folder` (Telop is started detached, not as a child).
QList<qint64> processesOf(const QString& folder) {
    QList<qint64> pids;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString& entry : entries) {
        bool numeric = false;
        const qint64 pid = entry.toLongLong(&numeric);
        if (!numeric || !platform::IsProcessAlive(pid))
            continue;
        const QString exe = QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget();
        if (exe.startsWith(folder + u'/'))
            pids << pid;
    }
    return pids;
}

class KioskSession : public ::testing::Test {
protected:
    void SetUp() override {
        if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty())
            GTEST_SKIP() << "Xvfb is not installed";
        const QString dist = qEnvironmentVariable("LUMIKIO_DIST_DIR");
        ASSERT_TRUE(QFileInfo::exists(dist + QStringLiteral("/lumikio-session")))
            << "build the targets Lumikio, Telop, dist_folder and dist_session";
        // A copy of the whole program folder, as a package installs it.
        m_folder = m_tmp.filePath(QStringLiteral("lumikio"));
        ASSERT_EQ(QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-a"), dist, m_folder}),
                  0);
        QDir(m_tmp.path()).mkpath(QStringLiteral("run"));
        QFile::setPermissions(m_tmp.filePath(QStringLiteral("run")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        ASSERT_TRUE(m_manager.bound());
        for (int n = 700 + int(getpid() % 200), tries = 0; tries < 50; ++n, ++tries) {
            if (!QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)) &&
                !QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(n))) {
                m_display = QStringLiteral(":%1").arg(n);
                break;
            }
        }
        ASSERT_FALSE(m_display.isEmpty());
    }

    void TearDown() override {
        for (const qint64 pid : processesOf(m_folder) + m_children)
            ::kill(pid_t(pid), SIGKILL);
        if (m_session.state() != QProcess::NotRunning) {
            m_session.kill();
            m_session.waitForFinished(5000);
        }
    }

    // Starts the session as the unit does, with the watchdog at 2 s (a ping every second).
    void start() {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        env.insert(QStringLiteral("LUMIKIO_X_SERVER"), QStringLiteral("Xvfb"));
        env.insert(QStringLiteral("LUMIKIO_DISPLAY"), m_display);
        env.insert(QStringLiteral("RUNTIME_DIRECTORY"), m_tmp.filePath(QStringLiteral("run")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_tmp.filePath(QStringLiteral("run")));
        env.insert(QStringLiteral("HOME"), m_tmp.path());
        env.insert(QStringLiteral("NOTIFY_SOCKET"), m_manager.path());
        env.insert(QStringLiteral("WATCHDOG_USEC"), QStringLiteral("2000000"));
        env.remove(QStringLiteral("WATCHDOG_PID"));
        env.insert(QStringLiteral("LUMIKIO_TELOP_PORT"), QString::number(freePort()));
        env.insert(QStringLiteral("LUMIKIO_CALL_PORT"), QString::number(freePort()));
        m_session.setProcessEnvironment(env);
        m_session.setProcessChannelMode(QProcess::ForwardedChannels);
        m_session.start(m_folder + QStringLiteral("/lumikio-session"), {});
        ASSERT_TRUE(m_session.waitForStarted(10000));
    }

    // From the kiosk itself, the unit's main process: the script has become the kiosk.
    bool waitForReadyAndPings() {
        QStringList seen;
        const bool ok = runUntil([&] {
            seen << m_manager.drain(m_session.processId());
            return seen.contains(QStringLiteral("READY=1")) &&
                   seen.count(QStringLiteral("WATCHDOG=1")) >= 2 &&
                   seen.lastIndexOf(QStringLiteral("WATCHDOG=1")) >
                       seen.indexOf(QStringLiteral("READY=1"));
        });
        if (!ok)
            ADD_FAILURE() << "seen: " << seen.join(u' ').toStdString();
        return ok;
    }

    QTemporaryDir m_tmp;
    QString m_folder;
    QString m_display;
    FakeNotifySocket m_manager{m_tmp.filePath(QStringLiteral("notify"))};
    QProcess m_session;
    QList<qint64> m_children;
};

} // namespace

TEST_F(KioskSession, ReadyWatchdogCleanRestartAfterKillAndNothingLeftAfterSigterm) {
    start();
    ASSERT_TRUE(waitForReadyAndPings());
    // The script has become the kiosk, the X server its child.
    const qint64 kiosk = m_session.processId();
    EXPECT_EQ(commandName(kiosk), QStringLiteral("Lumikio"));
    m_children = platform::ProcessWithDescendants(kiosk);
    QStringList names;
    for (const qint64 pid : std::as_const(m_children))
        names << commandName(pid);
    EXPECT_TRUE(names.contains(QStringLiteral("Xvfb"))) << names.join(u' ').toStdString();
    // The kiosk starts Telop itself once the start page is there.
    ASSERT_TRUE(runUntil([&] { return processesOf(m_folder).size() == 2; }));

    // A crash: the service manager ends what is left of the unit and starts it again.
    ::kill(pid_t(kiosk), SIGKILL);
    ASSERT_TRUE(m_session.waitForFinished(10000));
    for (const qint64 pid :
         processesOf(m_folder) + platform::ProcessWithDescendants(kiosk) + m_children)
        ::kill(pid_t(pid), SIGKILL);
    ASSERT_TRUE(runUntil([&] {
        for (const qint64 pid : std::as_const(m_children))
            if (platform::IsProcessAlive(pid))
                return false;
        return processesOf(m_folder).isEmpty();
    }));
    m_manager.drain();
    start();
    ASSERT_TRUE(waitForReadyAndPings()) << "the second start ignores the dead run's lock";
    const qint64 second = m_session.processId();
    m_children = platform::ProcessWithDescendants(second);
    ASSERT_TRUE(runUntil([&] { return processesOf(m_folder).size() == 2; }));

    // A stop: the kiosk's own shutdown closes Telop, ends the engine's helpers and the X
    // server; the manager is told it is stopping.
    ::kill(pid_t(second), SIGTERM);
    ASSERT_TRUE(m_session.waitForFinished(20000));
    EXPECT_EQ(m_session.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(m_session.exitCode(), 0);
    EXPECT_TRUE(m_manager.drain(second).contains(QStringLiteral("STOPPING=1")));
    QStringList left;
    for (const qint64 pid : std::as_const(m_children))
        if (pid != second && platform::IsProcessAlive(pid))
            left << commandName(pid);
    EXPECT_EQ(left, QStringList()) << "helpers outlived the kiosk";
    EXPECT_TRUE(runUntil([&] { return processesOf(m_folder).isEmpty(); }, 10000))
        << "Telop still runs";
}
