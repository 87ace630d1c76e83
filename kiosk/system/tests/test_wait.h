// SPDX-License-Identifier: MIT
#pragma once
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QString>
#include <QTimer>

#include <functional>

namespace kiosk_system_test {

// Blocks in the event loop, checking every 20 ms, until the condition holds. The bound only
// keeps a broken build from hanging the run; it is not a timing requirement.
inline bool waitFor(const std::function<bool()>& condition) {
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > 30000)
            return false;
        QEventLoop loop;
        QTimer::singleShot(20, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

inline QString writeScript(const QString& path, const QByteArray& body) {
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write("#!/bin/sh\n" + body + "\n");
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

// Shell lines that wait until the file "gate" appears beside the script. They also end when
// the folder is gone, so that a test ending early never leaves the program behind.
inline QByteArray waitForGateLines() {
    return "here=\"$(dirname \"$0\")\"\n"
           "while [ -d \"$here\" ] && [ ! -e \"$here/gate\" ]; do sleep 0.05; done";
}

inline void touch(const QString& path) {
    QFile f(path);
    f.open(QIODevice::WriteOnly);
}

} // namespace kiosk_system_test
