// SPDX-License-Identifier: MIT
// The kiosk session as the service unit runs it, with Xvfb standing in for Xorg and a
// stand-in for the service manager's notification socket:
//   bench_kiosk_session [--deb lumikio_<version>_amd64.deb] [--restarts N]
// With --deb the package is installed first (dpkg -i) and the installed folder is run: the
// figures are the package size, the installed size and the time from dpkg -i to a kiosk that
// has reported ready (its start page loaded). Then N crashes: kill -9 of the kiosk, the rest
// of the session ended as the manager ends a unit's processes, the unit's RestartSec (1 s),
// and the session started again, timed to the start page shown again.
#include "platform/desktop/programs.h"
#include "tests/support/fake_notify_socket.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace {

bool runUntil(const std::function<bool()>& done, int boundMs = 120000) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > boundMs)
            return false;
        QEventLoop loop;
        QTimer::singleShot(5, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

quint16 freePort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    return probe.serverPort();
}

QList<qint64> processesOf(const QString& folder) {
    QList<qint64> pids;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool numeric = false;
        const qint64 pid = entry.toLongLong(&numeric);
        if (numeric && platform::IsProcessAlive(pid) &&
            QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid))
                .symLinkTarget()
                .startsWith(folder + u'/'))
            pids << pid;
    }
    return pids;
}

QString freeDisplay() {
    for (int n = 900 + int(getpid() % 90);; ++n) {
        if (!QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)) &&
            !QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)))
            return QStringLiteral(":%1").arg(n);
    }
}

class Session {
public:
    Session(const QString& folder, const QString& runtime, FakeNotifySocket& manager)
        : m_folder(folder), m_runtime(runtime), m_manager(manager), m_display(freeDisplay()) {}

    // Starts the session; true once the kiosk reported ready.
    bool startAndWaitReady() {
        m_manager.drain();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        env.insert(QStringLiteral("LUMIKIO_X_SERVER"), QStringLiteral("Xvfb"));
        env.insert(QStringLiteral("LUMIKIO_DISPLAY"), m_display);
        env.insert(QStringLiteral("RUNTIME_DIRECTORY"), m_runtime);
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime);
        env.insert(QStringLiteral("NOTIFY_SOCKET"), m_manager.path());
        env.insert(QStringLiteral("WATCHDOG_USEC"), QStringLiteral("30000000"));
        env.insert(QStringLiteral("LUMIKIO_TELOP_PORT"), QString::number(freePort()));
        env.insert(QStringLiteral("LUMIKIO_CALL_PORT"), QString::number(freePort()));
        if (geteuid() == 0) // the kiosk account keeps the engine's sandbox; root cannot
            env.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
        m_process.setProcessEnvironment(env);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.setStandardOutputFile(QProcess::nullDevice());
        m_process.start(m_folder + QStringLiteral("/lumikio-session"), {});
        if (!m_process.waitForStarted(10000))
            return false;
        return runUntil([this] {
                   return m_manager.drain(m_process.processId())
                              .contains(QStringLiteral("READY=1")) ||
                          m_process.state() == QProcess::NotRunning;
               }) &&
               m_process.state() == QProcess::Running;
    }

    // kill -9 of the kiosk, then the rest of the unit's processes, as the manager does.
    void crash() {
        const qint64 kiosk = m_process.processId();
        const QList<qint64> tree = platform::ProcessWithDescendants(kiosk);
        ::kill(pid_t(kiosk), SIGKILL);
        m_process.waitForFinished(10000);
        for (const qint64 pid : tree + processesOf(m_folder))
            ::kill(pid_t(pid), SIGKILL);
        runUntil([&] {
            return std::none_of(tree.begin(), tree.end(), platform::IsProcessAlive) &&
                   processesOf(m_folder).isEmpty();
        });
    }

    // SIGTERM; the time until the kiosk has ended and how many of its processes are left.
    std::pair<qint64, int> stop() {
        const qint64 kiosk = m_process.processId();
        const QList<qint64> tree = platform::ProcessWithDescendants(kiosk);
        QElapsedTimer clock;
        clock.start();
        ::kill(pid_t(kiosk), SIGTERM);
        m_process.waitForFinished(30000);
        const qint64 ms = clock.elapsed();
        if (m_process.exitStatus() != QProcess::NormalExit || m_process.exitCode() != 0)
            std::printf("the kiosk did not end normally: status %d, code %d\n",
                        int(m_process.exitStatus()), m_process.exitCode());
        runUntil([&] { return processesOf(m_folder).isEmpty(); }, 5000);
        int left = int(processesOf(m_folder).size());
        for (const qint64 pid : tree)
            if (pid != kiosk && platform::IsProcessAlive(pid))
                ++left;
        return {ms, left};
    }

private:
    QString m_folder;
    QString m_runtime;
    FakeNotifySocket& m_manager;
    QString m_display;
    QProcess m_process;
};

qint64 folderKiB(const QString& folder) {
    QProcess du;
    du.start(QStringLiteral("du"), {QStringLiteral("-sk"), folder});
    du.waitForFinished(60000);
    return QString::fromUtf8(du.readAllStandardOutput()).section(u'\t', 0, 0).toLongLong();
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    QString deb;
    int restarts = 5;
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == QStringLiteral("--deb"))
            deb = args[i + 1];
        else if (args[i] == QStringLiteral("--restarts"))
            restarts = args[i + 1].toInt();
    }
    QTemporaryDir tmp;
    const QString runtime = tmp.filePath(QStringLiteral("run"));
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    FakeNotifySocket manager(tmp.filePath(QStringLiteral("notify")));
    QString folder;
    QElapsedTimer clock;
    clock.start();

    if (!deb.isEmpty()) {
        std::printf("package: %s, %.1f MiB\n", qPrintable(QFileInfo(deb).fileName()),
                    QFileInfo(deb).size() / 1048576.0);
        clock.restart();
        if (QProcess::execute(QStringLiteral("dpkg"), {QStringLiteral("-i"), deb}) != 0) {
            std::fprintf(stderr, "dpkg -i failed\n");
            return 1;
        }
        std::printf("dpkg -i: %lld ms\n", clock.elapsed());
        folder = QStringLiteral("/opt/lumikio");
        std::printf("installed size: %.1f MiB (/opt/lumikio)\n", folderKiB(folder) / 1024.0);
    } else {
        folder = tmp.filePath(QStringLiteral("lumikio"));
        QProcess::execute(QStringLiteral("cp"),
                          {QStringLiteral("-a"), QStringLiteral(LUMIKIO_DIST_DIR_BENCH), folder});
        clock.restart();
    }

    Session session(folder, runtime, manager);
    if (!session.startAndWaitReady()) {
        std::fprintf(stderr, "the kiosk did not report ready\n");
        return 1;
    }
    std::printf("%s to the start page loaded (READY=1): %lld ms\n",
                deb.isEmpty() ? "session start" : "dpkg -i", clock.elapsed());

    QList<qint64> times;
    for (int i = 0; i < restarts; ++i) {
        clock.restart();
        session.crash();
        // The unit's RestartSec.
        QThread::msleep(1000);
        if (!session.startAndWaitReady()) {
            std::fprintf(stderr, "restart %d: the kiosk did not report ready\n", i + 1);
            return 1;
        }
        times << clock.elapsed();
    }
    if (!times.isEmpty()) {
        std::sort(times.begin(), times.end());
        std::printf("kill -9 to the start page again (RestartSec=1 included), %lld runs: "
                    "median %lld ms, min %lld, max %lld\n",
                    qint64(times.size()), times[times.size() / 2], times.first(), times.last());
    }
    const auto [stopMs, left] = session.stop();
    std::printf("SIGTERM to the kiosk ended: %lld ms, processes left: %d\n", stopMs, left);
    return left == 0 ? 0 : 1;
}
