// SPDX-License-Identifier: MIT
#pragma once
// The two programs the benchmarks compare: the real kiosk, run from a copy of the program
// folder whose start and home page are the benchmark's page, and the bare engine view (a plain
// QWebEngineView with the engine's defaults, bench/bare_view).
#include "bench/common/folder_copy.h"
#include "tests/support/shipped_settings.h"

#include <QDirIterator>
#include <QHostAddress>
#include <QProcess>
#include <QTcpServer>

#include <unistd.h>

namespace bench {

// Copies the program folder `dist` into `folder` (once) and points its settings at `url`,
// with `more` settings replaced as well (key with its trailing space -> value).
inline bool prepareKioskFolder(const QString& dist, const QString& folder, const QString& url,
                               QMap<QString, QString> more = {}) {
    if (!QFile::exists(QDir(folder).filePath(QStringLiteral("Lumikio"))) &&
        !copyFolder(dist, folder))
        return false;
    QDir(folder).mkpath(QStringLiteral("log"));
    QDir(folder).mkpath(QStringLiteral("run"));
    // The shipped settings name the build's folder; the copy must not write there.
    const QByteArray shipped =
        test_support::readFile(QDir(dist).filePath(QStringLiteral("Default.cfg")));
    QString text = platform::fromCp932(shipped);
    text.replace(QDir(dist).absolutePath(), QDir(folder).absolutePath());
    test_support::writeFile(QDir(folder).filePath(QStringLiteral("Default.cfg")),
                            platform::toCp932(text));
    more.insert(QStringLiteral("StartupURL "), url);
    more.insert(QStringLiteral("HomeURL "), url);
    more.insert(QStringLiteral("LogPath "), QDir(folder).filePath(QStringLiteral("log")));
    return test_support::InstallSettings(folder, test_support::ShippedSettingsWith(folder, more));
}

inline quint16 freePort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    return probe.serverPort();
}

// The same environment for both programs: the benchmark's display, a home and runtime folder
// of their own, the engine's sandbox off only as root, Telop on a free port.
inline QProcessEnvironment programEnvironment(const QString& display, const QString& home) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display);
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), QDir(home).filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("LUMIKIO_TELOP_PORT"), QString::number(freePort()));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    if (geteuid() == 0)
        env.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
    return env;
}

} // namespace bench
