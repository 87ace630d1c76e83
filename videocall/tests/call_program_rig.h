// SPDX-License-Identifier: MIT
#pragma once
// The whole call on loopback, shared by the end-to-end test and the call bench: the real
// Lumikio (call sockets on 127.0.0.1) on a display of its own with its conference program,
// and the operator station (127.0.0.2) driving its own conference program on a second display.
#include "platform/cp932.h"
#include "tests/support/private_display.h"
#include "tests/support/shipped_settings.h"
#include "tests/support/wait.h"
#include "videocall/protocol/call_log.h"
#include "videocall/tests/loopback_peers.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

namespace callrig {

using namespace Qt::StringLiterals;

// The sample page's call link, pinned to the top-left corner in a colour of its own.
inline const QString PinnedLink =
    u"<style>#call{position:fixed;left:0;top:0;width:320px;height:80px;display:block;"
    "background:#00c000;color:#ffffff;z-index:9}</style>"_s;
// The middle of the pinned 320 x 80 box at 0,0, that is (320 / 2, 80 / 2) = (160, 40); it is both
// where the link is clicked and the pixel sampled to tell whether the page is on screen.
inline const QPoint LinkCentre(160, 40);
// The same #00c000 as the pinned style, so a screenshot pixel of exactly this colour at LinkCentre
// means the sample page with its link is showing.
inline const QColor LinkColour(0x00, 0xc0, 0x00);
// The end button: menu slot 1 of the panel on the right.
inline const QPoint EndButton(872 + 75, 142 + 28);

// Owns a temporary program folder, two private displays, both child processes and two ports; call
// missing(), then prepare(), then startStation and startKiosk, since prepare picks the ports that
// environment() hands to both programs.
class CallProgramRig {
public:
    explicit CallProgramRig(QString dist) : m_dist(std::move(dist)) {}
    // Members are destroyed after this body in reverse order, so m_folder and the displays go
    // before kiosk and station; killing both here, with up to 5 s each, stops the programs while
    // their folder and displays still exist.
    ~CallProgramRig() {
        for (QProcess* p : {&kiosk, &station}) {
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished(5000);
            }
        }
    }

    // Why the whole call cannot run here, or empty.
    QString missing() const {
        // The first of these tools not found on PATH is reported; a skipped run names only that
        // one.
        for (const QString& tool : {u"Xvfb"_s, u"xdotool"_s, u"import"_s}) {
            if (QStandardPaths::findExecutable(tool).isEmpty())
                return tool + u" is not installed"_s;
        }
        // Only the conference program is checked; a missing Lumikio surfaces later as a copy
        // failure in prepare().
        if (!QFile::exists(dist(u"conference"_s)))
            return u"the conference program is not built"_s;
        return {};
    }

    // The program folder: the kiosk on the sample page with the pinned link, calls logged in
    // calls/, the call screen closed after `idleLimit` idle seconds. Empty when ready.
    QString prepare(int idleLimit) {
        // The displays are set up with the rig itself; if either did not come up, neither program
        // can be watched.
        if (!m_kioskDisplay.ok() || !m_stationDisplay.ok())
            return u"no display"_s;
        const QDir folder(m_folder.path());
        for (const char* sub : {"html", "log", "run", "pic", "calls"})
            folder.mkpath(QLatin1String(sub));
        // run becomes XDG_RUNTIME_DIR for both programs, and the XDG base directory rules want
        // that folder private to its owner.
        QFile::setPermissions(file(u"run"_s),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // Each copy takes its source's permissions so the two programs keep their execute bit.
        for (const char* name :
             {"Lumikio", "conference", "html/blank.htm", "html/sample.htm", "pic/tv.bmp"}) {
            const QString from = dist(QLatin1String(name));
            if (!QFile::copy(from, file(QLatin1String(name))))
                return u"cannot copy "_s + from;
            QFile::setPermissions(file(QLatin1String(name)), QFile::permissions(from));
        }
        QByteArray sample = test_support::readFile(file(u"html/sample.htm"_s));
        // If the page has no </head>, nothing is inserted, the link is never pinned and
        // linkShown() never becomes true.
        sample.replace("</head>", PinnedLink.toUtf8() + "</head>");
        // The && chain stops at the first failing write. Parameter.txt follows the terminal's
        // two-line CR LF layout: the calls folder with a trailing slash, then the idle limit, so
        // calls are logged under calls/.
        const bool written =
            test_support::writeFile(file(u"html/sample.htm"_s), sample) &&
            test_support::writeFile(file(u"WaveFilePath.txt"_s), "\r\n") &&
            test_support::writeFile(file(u"Parameter.txt"_s),
                                    QFile::encodeName(file(u"calls"_s)) + "/\r\n" +
                                        QByteArray::number(idleLimit) + "\r\n") &&
            test_support::InstallSettings(
                m_folder.path(),
                test_support::ShippedSettingsWith(
                    m_dist,
                    {{u"LogPath "_s, file(u"log"_s)},
                     {u"StartupURL "_s, QUrl::fromLocalFile(file(u"html/sample.htm"_s)).toString()},
                     {u"MenuPosition "_s, u"Right"_s}}));
        if (!written)
            return u"cannot write the program folder"_s;
        // Zero means no free port was found; the call and conference ports are both passed to both
        // programs.
        m_callPort = loopback::FreeCallPort();
        m_conferencePort = loopback::FreeCallPort();
        if (m_callPort == 0 || m_conferencePort == 0)
            return u"no free port on loopback"_s;
        return {};
    }

    const PrivateDisplay& kioskDisplay() const { return m_kioskDisplay; }

    // The operator station without its window, answering as `answer` says.
    void startStation(const QString& answer) {
        // A previous station is killed first so one rig can restart it with another answer.
        if (station.state() != QProcess::NotRunning) {
            station.kill();
            station.waitForFinished(5000);
        }
        // Cleared so stationSaid counts only what this run of the station has said.
        stationOutput.clear();
        station.setProcessEnvironment(environment(m_stationDisplay, u"127.0.0.2"_s));
        station.setProcessChannelMode(QProcess::SeparateChannels);
        station.start(dist(u"operator-station"_s),
                      {u"--no-window"_s, u"--bind"_s, u"127.0.0.2"_s, u"--port"_s,
                       QString::number(m_callPort), u"--answer"_s, answer, u"--conference"_s});
    }
    // Waits until the station's report (every step, on standard output) holds `line` the
    // given number of times.
    bool stationSaid(const QString& line, int boundMs = 60000, int times = 1) {
        return test_support::WaitUntil(
            [&] {
                // Output is accumulated across calls, so `times` counts lines since startStation;
                // e.g. "conference idle" with times 2 is seen once before the call and once after
                // the hang-up.
                stationOutput += QString::fromUtf8(station.readAllStandardOutput());
                return stationOutput.count(line) >= times;
            },
            boundMs);
    }

    void startKiosk() {
        QProcessEnvironment env = environment(m_kioskDisplay, u"127.0.0.1"_s);
        env.insert(u"LUMIKIO_CALL_BIND"_s, u"127.0.0.1"_s);
        env.insert(u"LUMIKIO_CONFERENCE_PROGRAM"_s, file(u"conference"_s));
        kiosk.setProcessEnvironment(env);
        kiosk.setStandardOutputFile(file(u"kiosk.out"_s));
        // Standard error is appended to the same kiosk.out so both streams end up in one file for
        // report().
        kiosk.setStandardErrorFile(file(u"kiosk.out"_s), QIODevice::Append);
        kiosk.start(file(u"Lumikio"_s), {});
    }
    // What the kiosk and the station wrote, for a failure's message.
    std::string report() {
        stationOutput += QString::fromUtf8(station.readAllStandardOutput());
        // Only the last 4000 bytes of the kiosk's output go into the message, keeping a failure's
        // report short.
        const QByteArray kioskOut = test_support::readFile(file(u"kiosk.out"_s));
        return (u"station:\n"_s + stationOutput + u"\nkiosk:\n"_s +
                QString::fromLocal8Bit(kioskOut.right(4000)))
            .toStdString();
    }

    QImage screen() {
        const QString shot = file(u"screen.png"_s);
        // The old shot is removed first so a failed capture yields a null image instead of a stale
        // picture.
        QFile::remove(shot);
        QProcess p;
        p.setProcessEnvironment(displayEnvironment());
        // Always grabs the root window of the kiosk display; the station's display is never
        // captured.
        p.start(u"import"_s, {u"-window"_s, u"root"_s, shot});
        p.waitForFinished(20000);
        return QImage(shot);
    }
    bool linkShown() {
        const QImage s = screen();
        // A null image counts as not shown, so a failed capture just makes WaitUntil try again.
        return !s.isNull() && s.pixelColor(LinkCentre) == LinkColour;
    }
    void click(QPoint at) {
        QProcess p;
        p.setProcessEnvironment(displayEnvironment());
        // Coordinates are screen pixels on the kiosk display, e.g. EndButton is (947, 170).
        p.start(u"xdotool"_s, {u"mousemove"_s, QString::number(at.x()), QString::number(at.y()),
                               u"click"_s, u"1"_s});
        p.waitForFinished(10000);
    }

    QStringList callLogLines() const {
        // Reads today's log file from the calls folder, decodes it from CP932 and splits it at CR
        // LF.
        QStringList lines = platform::fromCp932(test_support::readFile(calllog::CallLogPath(
                                                    file(u"calls"_s), QDate::currentDate())))
                                .split(u"\r\n"_s);
        // The trailing CR LF leaves an empty last piece; dropping empties makes one logged call
        // give exactly one line.
        lines.removeAll(QString());
        return lines;
    }

    QString file(const QString& rel) const { return m_folder.filePath(rel); }
    QString dist(const QString& rel) const { return QDir(m_dist).filePath(rel); }

    // Public so tests can wait on, read and inspect the processes directly.
    QProcess kiosk;
    QProcess station;
    QString stationOutput;

private:
    // HOME and XDG_RUNTIME_DIR point into the temporary folder; QT_QPA_PLATFORM is removed so the
    // programs use the X display named in DISPLAY. Both programs share the two ports and differ
    // only in display and conference address.
    QProcessEnvironment environment(const PrivateDisplay& display, const QString& address) const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"DISPLAY"_s, display.name());
        env.insert(u"XDG_RUNTIME_DIR"_s, file(u"run"_s));
        env.insert(u"HOME"_s, m_folder.path());
        env.remove(u"QT_QPA_PLATFORM"_s);
        env.insert(u"QTWEBENGINE_DISABLE_SANDBOX"_s, u"1"_s);
        env.insert(u"LUMIKIO_CALL_PORT"_s, QString::number(m_callPort));
        env.insert(u"LUMIKIO_CONFERENCE_PORT"_s, QString::number(m_conferencePort));
        env.insert(u"LUMIKIO_CONFERENCE_ADDRESS"_s, address);
        env.insert(u"LUMIKIO_CONFERENCE_TEST_SOURCES"_s, u"1"_s);
        return env;
    }
    // Changes only DISPLAY, always to the kiosk's display, for the capture and click tools.
    QProcessEnvironment displayEnvironment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"DISPLAY"_s, m_kioskDisplay.name());
        return env;
    }

    QString m_dist;
    PrivateDisplay m_kioskDisplay;
    PrivateDisplay m_stationDisplay;
    QTemporaryDir m_folder;
    quint16 m_callPort = 0;
    quint16 m_conferencePort = 0;
};

} // namespace callrig
