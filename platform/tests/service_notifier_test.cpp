// SPDX-License-Identifier: MIT
#include "platform/service_notifier.h"
#include "tests/support/fake_notify_socket.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include <unistd.h>

namespace {

// Sets the variables the service manager gives its main process; restores them afterwards.
class ServiceEnvironment {
public:
    ServiceEnvironment(const QString& socket, const QByteArray& watchdogUsec,
                       const QByteArray& watchdogPid) {
        for (const char* name : {"NOTIFY_SOCKET", "WATCHDOG_USEC", "WATCHDOG_PID"})
            m_saved.append({name, qgetenv(name), qEnvironmentVariableIsSet(name)});
        set("NOTIFY_SOCKET", QFile::encodeName(socket));
        set("WATCHDOG_USEC", watchdogUsec);
        set("WATCHDOG_PID", watchdogPid);
    }
    ~ServiceEnvironment() {
        for (const auto& s : m_saved)
            s.wasSet ? void(qputenv(s.name, s.value)) : void(qunsetenv(s.name));
    }

private:
    static void set(const char* name, const QByteArray& value) {
        value.isEmpty() ? void(qunsetenv(name)) : void(qputenv(name, value));
    }
    struct Saved {
        const char* name;
        QByteArray value;
        bool wasSet;
    };
    QList<Saved> m_saved;
};

// Runs the event loop until `done` holds; the bound only stops a broken build from hanging.
bool runUntil(const std::function<bool()>& done) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > 20000)
            return false;
        QEventLoop loop;
        QTimer::singleShot(10, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

TEST(ServiceNotifier, ReadyOnceThenWatchdogPingsThatStopWhileTheThreadIsBlocked) {
    QTemporaryDir dir;
    FakeNotifySocket manager(dir.filePath(QStringLiteral("notify")));
    ASSERT_TRUE(manager.bound());
    ServiceEnvironment env(dir.filePath(QStringLiteral("notify")), "200000", QByteArray());

    platform::ServiceNotifier notifier;
    ASSERT_TRUE(notifier.active());
    EXPECT_FALSE(qEnvironmentVariableIsSet("NOTIFY_SOCKET")) << "programs it starts would report";
    EXPECT_FALSE(qEnvironmentVariableIsSet("WATCHDOG_USEC"));
    notifier.startWatchdog();
    EXPECT_EQ(notifier.pingIntervalMs(), 100) << "half the watchdog period";
    notifier.notifyReady();
    notifier.notifyReady();

    QStringList seen;
    ASSERT_TRUE(runUntil([&] {
        seen << manager.drain();
        return seen.count(QStringLiteral("WATCHDOG=1")) >= 3;
    })) << seen.join(u' ').toStdString();
    EXPECT_EQ(seen.count(QStringLiteral("READY=1")), 1);

    // The pings come from this thread's event loop: while it is blocked (here on purpose,
    // as a hung page handler would block it) none is sent, whatever the time.
    manager.drain();
    std::this_thread::sleep_for(std::chrono::milliseconds(5 * notifier.pingIntervalMs()));
    EXPECT_EQ(manager.drain(), QStringList());

    ASSERT_TRUE(runUntil([&] { return manager.drain().contains(QStringLiteral("WATCHDOG=1")); }))
        << "pings resume with the event loop";

    notifier.notifyStopping();
    ASSERT_TRUE(runUntil([&] { return manager.drain().contains(QStringLiteral("STOPPING=1")); }));
}

TEST(ServiceNotifier, SilentWithoutAManagerOrWithAnotherProcesssSocket) {
    QTemporaryDir dir;
    FakeNotifySocket manager(dir.filePath(QStringLiteral("notify")));
    ASSERT_TRUE(manager.bound());
    {
        ServiceEnvironment env(QString(), "200000", QByteArray());
        platform::ServiceNotifier notifier;
        EXPECT_FALSE(notifier.active());
    }
    {
        // A program started by the service's main process inherits its variables.
        ServiceEnvironment env(dir.filePath(QStringLiteral("notify")), "200000",
                               QByteArray::number(qint64(::getpid()) + 1));
        platform::ServiceNotifier notifier;
        EXPECT_FALSE(notifier.active());
        notifier.notifyReady();
        notifier.startWatchdog();
        EXPECT_EQ(notifier.pingIntervalMs(), 0);
    }
    {
        // A manager that keeps no watchdog gets READY only.
        ServiceEnvironment env(dir.filePath(QStringLiteral("notify")), QByteArray(), QByteArray());
        platform::ServiceNotifier notifier;
        notifier.startWatchdog();
        EXPECT_EQ(notifier.pingIntervalMs(), 0);
        notifier.notifyReady();
    }
    EXPECT_EQ(manager.drain(), QStringList{QStringLiteral("READY=1")});
}

} // namespace
