// SPDX-License-Identifier: MIT
#pragma once
#include "platform/cp932.h"
#include "tests/support/files.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QString>
#include <QStringList>

// Tests that run the kiosk build their program folders from the shipped settings file.
namespace test_support {

// The settings file shipped in the program folder `dist` (CP932 bytes) with the lines of the
// keys in `values` (key text with its trailing space -> new value) replaced.
inline QByteArray ShippedSettingsWith(const QString& dist, const QMap<QString, QString>& values) {
    QStringList lines =
        platform::fromCp932(readFile(QDir(dist).filePath(QStringLiteral("Default.cfg"))))
            .split(QStringLiteral("\r\n"));
    for (QString& line : lines) {
        for (auto it = values.cbegin(); it != values.cend(); ++it) {
            if (line.startsWith(it.key()) && line.indexOf(u':') == it.key().size())
                line = it.key() + QStringLiteral(": ") + it.value();
        }
    }
    return platform::toCp932(lines.join(QStringLiteral("\r\n")));
}

// Writes `settings` as folder/Default.cfg and points folder/cfgPath.dat at it.
inline bool InstallSettings(const QString& folder, const QByteArray& settings) {
    const QString cfg = QDir(folder).filePath(QStringLiteral("Default.cfg"));
    return writeFile(cfg, settings) &&
           writeFile(QDir(folder).filePath(QStringLiteral("cfgPath.dat")),
                     platform::toCp932(cfg + QStringLiteral("\r\n")));
}

} // namespace test_support
