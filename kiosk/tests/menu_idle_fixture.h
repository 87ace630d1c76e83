// SPDX-License-Identifier: MIT
#pragma once
// A program folder of its own for a kiosk window test: the pages of the build, a settings
// file from the shipped one with some lines replaced, and helpers to wait in the event loop.
#include "platform/cp932.h"
#include "tests/support/shipped_settings.h"
#include "tests/support/wait.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <functional>

namespace menu_idle_test {

using test_support::WaitUntil;

using test_support::readFile;
using test_support::writeFile;

// Builds, in a temporary directory, a folder that a kiosk form can run from; the folder is removed
// with the object. Unlike the program test, it copies no program, and it ignores any failure to
// copy, write or install.
class ProgramFolder {
public:
    // Overrides win for StartupURL and HomeURL, which otherwise point at start.htm and home.htm
    // written here. LogPath is always set to this folder's log directory.
    explicit ProgramFolder(const QMap<QString, QString>& overrides = {}) {
        const QString dist = qEnvironmentVariable("LUMIKIO_DIST_DIR");
        QDir(path()).mkpath(QStringLiteral("html"));
        QDir(path()).mkpath(QStringLiteral("log"));
        // A page that the build did not produce is skipped silently by the failing copy.
        for (const char* page : {"blank.htm", "sample.htm"}) {
            const QString name = QStringLiteral("html/") + QLatin1String(page);
            QFile::copy(QDir(dist).filePath(name), file(name));
        }
        writeFile(file(QStringLiteral("WaveFilePath.txt")), QByteArray("\r\n"));
        writePage(QStringLiteral("start.htm"), QStringLiteral("start"));
        writePage(QStringLiteral("home.htm"), QStringLiteral("home"));

        QMap<QString, QString> values = overrides;
        values.insert(QStringLiteral("LogPath "), file(QStringLiteral("log")));
        if (!values.contains(QStringLiteral("StartupURL ")))
            values.insert(QStringLiteral("StartupURL "), pageUrl(QStringLiteral("start.htm")));
        if (!values.contains(QStringLiteral("HomeURL ")))
            values.insert(QStringLiteral("HomeURL "), pageUrl(QStringLiteral("home.htm")));
        test_support::InstallSettings(path(), test_support::ShippedSettingsWith(dist, values));
    }

    QString path() const { return m_dir.path(); }
    QString file(const QString& name) const { return m_dir.filePath(name); }
    // Returns the file URL of a page under html/, whether or not the page exists yet.
    QString pageUrl(const QString& name) const {
        return QUrl::fromLocalFile(file(QStringLiteral("html/") + name)).toString();
    }
    // The title and body are inserted without escaping, so the body can carry markup such as links
    // or inputs.
    void writePage(const QString& name, const QString& title, const QString& body = {}) {
        writeFile(file(QStringLiteral("html/") + name),
                  (QStringLiteral("<html><head><title>") + title +
                   QStringLiteral("</title></head><body>") + body +
                   QStringLiteral("</body></html>"))
                      .toUtf8());
    }
    // A program for the kiosk to start: writes `marker` into the folder and ends.
    QString writeProgram(const QString& name, const QString& marker) {
        // The script writes "started" into the file `marker`, a name relative to this folder. It
        // is made readable, writable and executable by the owner only, so the kiosk can run it,
        // and its full path is returned.
        const QString path = file(name);
        writeFile(path, (QStringLiteral("#!/bin/sh\necho started > '") + file(marker) +
                         QStringLiteral("'\n"))
                            .toUtf8());
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                        QFileDevice::ExeOwner);
        return path;
    }

private:
    QTemporaryDir m_dir;
};

} // namespace menu_idle_test
