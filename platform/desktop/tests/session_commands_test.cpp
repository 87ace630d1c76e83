// SPDX-License-Identifier: MIT
#include "platform/desktop/session_commands.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusError>
#include <QMutex>
#include <QMutexLocker>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <gtest/gtest.h>

#include <atomic>

// The runner is only ever pointed at a private bus and a recording launcher here: the real
// system bus or systemctl would end the machine running the tests.

namespace {

// Sets XDG_SESSION_ID for its lifetime, or removes it when given null, and on destruction restores
// the earlier value or absence; m_had tells an unset variable apart from one set to an empty
// value.
class SessionIdScope {
public:
    explicit SessionIdScope(const char* id)
        : m_saved(qgetenv("XDG_SESSION_ID")), m_had(qEnvironmentVariableIsSet("XDG_SESSION_ID")) {
        if (id)
            qputenv("XDG_SESSION_ID", id);
        else
            qunsetenv("XDG_SESSION_ID");
    }
    ~SessionIdScope() {
        if (m_had)
            qputenv("XDG_SESSION_ID", m_saved);
        else
            qunsetenv("XDG_SESSION_ID");
    }

private:
    QByteArray m_saved;
    bool m_had;
};

// Takes the place of process launching: each call records the program and its arguments joined by
// spaces and reports success, so fallback commands are captured instead of run.
struct RecordingLauncher {
    QStringList lines;
    platform::CommandLauncher launcher() {
        // The lambda captures this, so the RecordingLauncher must outlive every runner holding the
        // launcher.
        return [this](const QString& program, const QStringList& args) {
            lines << (QStringList{program} + args).join(u' ');
            return true;
        };
    }
};

} // namespace

// Stands in for the login manager on a private bus; answers from its own thread, since the
// runner's call blocks the calling one.
class FakeLogin : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")

public:
    // Atomic because the test thread sets it while the fake's own thread reads it; when it is
    // true, each call is still recorded first and is then answered with AccessDenied.
    std::atomic<bool> refuse{false};

    QStringList takeCalls() {
        QMutexLocker lock(&m_mutex);
        // Returns the calls so far and clears the list, under the mutex because the D-Bus thread
        // appends to it.
        return std::exchange(m_calls, {});
    }

public Q_SLOTS:
    // The interactive flag is recorded as text, so tests can check that it was false.
    void PowerOff(bool interactive) { answer(QStringLiteral("PowerOff ") + flag(interactive)); }
    void Reboot(bool interactive) { answer(QStringLiteral("Reboot ") + flag(interactive)); }
    void TerminateSession(const QString& id) { answer(QStringLiteral("TerminateSession ") + id); }

private:
    static QString flag(bool on) { return on ? QStringLiteral("true") : QStringLiteral("false"); }
    void answer(const QString& call) {
        {
            QMutexLocker lock(&m_mutex);
            m_calls << call;
        }
        // Without an error reply, the call is answered normally once the slot returns.
        if (refuse)
            sendErrorReply(QDBusError::AccessDenied, QStringLiteral("not allowed"));
    }
    QMutex m_mutex;
    QStringList m_calls;
};

class LogindRunner : public ::testing::Test {
protected:
    void SetUp() override {
        // A private dbus-daemon keeps the test off the real session and system buses.
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (daemon.isEmpty())
            GTEST_SKIP() << "needs dbus-daemon";
        // --print-address=1 writes the bus address to standard output, and that first line is read
        // below.
        m_daemon.start(daemon, {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                QStringLiteral("--print-address=1")});
        ASSERT_TRUE(m_daemon.waitForStarted());
        // Loops until a whole line is available, allowing up to 30 seconds for each wait.
        while (!m_daemon.canReadLine())
            ASSERT_TRUE(m_daemon.waitForReadyRead(30000));
        m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
        ASSERT_FALSE(m_address.isEmpty());

        // The fake is moved before the thread starts, so its slots and its D-Bus connection belong
        // to the worker thread from the outset.
        m_fake.moveToThread(&m_thread);
        m_thread.start();
        bool registered = false;
        const QString address = m_address;
        // Connecting and registering inside the worker thread ties the named connection to that
        // thread; the blocking queued call waits for it to finish, so registered has its final
        // value when it is checked.
        QMetaObject::invokeMethod(
            &m_fake,
            [&] {
                QDBusConnection bus =
                    QDBusConnection::connectToBus(address, QStringLiteral("fake login"));
                registered = bus.registerService(QStringLiteral("org.freedesktop.login1")) &&
                             bus.registerObject(QStringLiteral("/org/freedesktop/login1"), &m_fake,
                                                QDBusConnection::ExportAllSlots);
            },
            Qt::BlockingQueuedConnection);
        ASSERT_TRUE(registered);
    }
    void TearDown() override {
        // A skipped SetUp never starts the thread, and a blocking queued call to an object whose
        // thread is not running would never return; this check avoids that.
        if (m_thread.isRunning()) {
            // The connection is dropped on the thread that made it, before that thread stops.
            QMetaObject::invokeMethod(
                &m_fake, [] { QDBusConnection::disconnectFromBus(QStringLiteral("fake login")); },
                Qt::BlockingQueuedConnection);
            m_thread.quit();
            m_thread.wait();
        }
        if (m_daemon.state() != QProcess::NotRunning) {
            // The daemon is killed and waited for, so it does not outlive the fixture.
            m_daemon.kill();
            m_daemon.waitForFinished();
        }
    }

    QProcess m_daemon;
    QString m_address;
    QThread m_thread;
    FakeLogin m_fake;
};

TEST_F(LogindRunner, AsksTheLoginManagerWithoutInteraction) {
    SessionIdScope session("c7");
    RecordingLauncher launched;
    // The runner is given the private bus address, so its calls reach the fake.
    platform::LogindSessionCommandRunner runner(m_address, launched.launcher());
    runner.powerOff();
    runner.reboot();
    runner.logOff();
    // The calls are expected to be non-interactive, and the session id is expected to come from
    // XDG_SESSION_ID.
    EXPECT_EQ(m_fake.takeCalls(),
              (QStringList{QStringLiteral("PowerOff false"), QStringLiteral("Reboot false"),
                           QStringLiteral("TerminateSession c7")}));
    EXPECT_TRUE(launched.lines.isEmpty());
}

TEST_F(LogindRunner, ARefusalFallsBackToTheCommandLine) {
    // With no session id set, the runner is expected to pass "auto".
    SessionIdScope session(nullptr);
    m_fake.refuse = true;
    RecordingLauncher launched;
    platform::LogindSessionCommandRunner runner(m_address, launched.launcher());
    runner.powerOff();
    runner.reboot();
    runner.logOff();
    EXPECT_EQ(m_fake.takeCalls(),
              (QStringList{QStringLiteral("PowerOff false"), QStringLiteral("Reboot false"),
                           QStringLiteral("TerminateSession auto")}));
    // Each refused bus call is expected to be followed by the matching systemctl or loginctl
    // command.
    EXPECT_EQ(launched.lines,
              (QStringList{QStringLiteral("systemctl poweroff"), QStringLiteral("systemctl reboot"),
                           QStringLiteral("loginctl terminate-session auto")}));
}

TEST(LogindRunnerWithoutBus, FallsBackToTheCommandLine) {
    SessionIdScope session("4");
    RecordingLauncher launched;
    // A bus path that cannot exist makes every call fail, so only the command line is used, in the
    // order the calls were made.
    platform::LogindSessionCommandRunner runner(QStringLiteral("unix:path=/nonexistent/bus"),
                                                launched.launcher());
    runner.logOff();
    runner.reboot();
    runner.powerOff();
    EXPECT_EQ(launched.lines, (QStringList{QStringLiteral("loginctl terminate-session 4"),
                                           QStringLiteral("systemctl reboot"),
                                           QStringLiteral("systemctl poweroff")}));
}

#include "session_commands_test.moc"
