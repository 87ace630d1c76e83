// SPDX-License-Identifier: MIT
#pragma once
#include "tests/support/wait.h"

#include <QFile>
#include <QString>

namespace kiosk_system_test {

using test_support::WaitUntil;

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
