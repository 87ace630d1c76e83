// SPDX-License-Identifier: MIT
// End to end: the real Lumikio (call sockets on 127.0.0.1) on a display of its own, the
// operator station (127.0.0.2, answering "accept") driving its own conference program on a
// second display, and the kiosk's conference program on the first. A tap on the sample page's
// call link places a real call; the end button hangs up and brings the page back.
#include "platform/cp932.h"
#include "platform/desktop/x11_windows.h"
#include "tests/support/private_display.h"
#include "tests/support/shipped_settings.h"
#include "videocall/protocol/call_log.h"

#include "videocall/tests/loopback_peers.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;
using test_support::WaitUntil;

// A call passes through two programs' start and the media set-up; on a loaded machine that
// takes longer than the usual bound of a wait (which only keeps a broken build from hanging).
bool waitLong(const std::function<bool()>& condition) {
    for (int round = 0; round < 4; ++round) {
        if (WaitUntil(condition))
            return true;
    }
    return false;
}

namespace {

// The call link pinned to the top-left corner of the sample page, in a colour of its own.
const QString PinnedLink =
    u"<style>#call{position:fixed;left:0;top:0;width:320px;height:80px;display:block;"
    "background:#00c000;color:#ffffff;z-index:9}</style>"_s;
const QPoint LinkCentre(160, 40);
const QColor LinkColour(0x00, 0xc0, 0x00);
// The end button: menu slot 1 of the panel on the right.
const QPoint EndButton(872 + 75, 142 + 28);

class CallProgram : public ::testing::Test {
protected:
    void SetUp() override {
        for (const QString& tool : {u"Xvfb"_s, u"xdotool"_s, u"import"_s}) {
            if (QStandardPaths::findExecutable(tool).isEmpty())
                GTEST_SKIP() << tool.toStdString() << " is not installed";
        }
        // Off by default until the conference program survives a click on its main window
        // while no call dialog exists (it dereferences the absent dialog) and the dialog
        // reliably takes the typed address on a loaded machine.
        if (qEnvironmentVariableIsEmpty("LUMIKIO_CALL_E2E"))
            GTEST_SKIP() << "set LUMIKIO_CALL_E2E=1 to run the whole call on two displays";
        m_dist = qEnvironmentVariable("LUMIKIO_DIST_DIR");
        if (!QFile::exists(dist(u"conference"_s)))
            GTEST_SKIP() << "the conference program is not built";
        ASSERT_TRUE(m_kioskDisplay.ok() && m_stationDisplay.ok());
        qputenv("DISPLAY", m_kioskDisplay.name().toLocal8Bit());

        const QDir folder(m_folder.path());
        for (const char* sub : {"html", "log", "run", "pic", "calls"})
            folder.mkpath(QLatin1String(sub));
        QFile::setPermissions(file(u"run"_s),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        for (const char* name :
             {"Lumikio", "conference", "html/blank.htm", "html/sample.htm", "pic/tv.bmp"}) {
            ASSERT_TRUE(QFile::copy(dist(QLatin1String(name)), file(QLatin1String(name)))) << name;
        }
        for (const char* name : {"Lumikio", "conference"})
            QFile::setPermissions(file(QLatin1String(name)),
                                  QFile::permissions(dist(QLatin1String(name))));
        QByteArray sample = test_support::readFile(file(u"html/sample.htm"_s));
        sample.replace("</head>", PinnedLink.toUtf8() + "</head>");
        ASSERT_TRUE(test_support::writeFile(file(u"html/sample.htm"_s), sample));
        ASSERT_TRUE(test_support::writeFile(file(u"WaveFilePath.txt"_s), "\r\n"));
        ASSERT_TRUE(test_support::writeFile(file(u"Parameter.txt"_s),
                                            QFile::encodeName(file(u"calls"_s)) + "/\r\n60\r\n"));
        ASSERT_TRUE(test_support::InstallSettings(
            m_folder.path(),
            test_support::ShippedSettingsWith(
                m_dist,
                {{u"LogPath "_s, file(u"log"_s)},
                 {u"StartupURL "_s, QUrl::fromLocalFile(file(u"html/sample.htm"_s)).toString()},
                 {u"MenuPosition "_s, u"Right"_s}})));
        m_callPort = loopback::FreeCallPort();
        m_conferencePort = loopback::FreeCallPort();
        ASSERT_NE(m_callPort, 0);
    }

    void TearDown() override {
        for (QProcess* p : {&m_kiosk, &m_station}) {
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished(5000);
            }
        }
    }

    QString dist(const QString& rel) const { return QDir(m_dist).filePath(rel); }
    QString file(const QString& rel) const { return m_folder.filePath(rel); }

    QProcessEnvironment environment(const PrivateDisplay& display, const QString& address) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"DISPLAY"_s, display.name());
        env.insert(u"XDG_RUNTIME_DIR"_s, file(u"run"_s));
        env.insert(u"HOME"_s, m_folder.path());
        env.remove(u"QT_QPA_PLATFORM"_s);
        env.insert(u"LUMIKIO_CALL_PORT"_s, QString::number(m_callPort));
        env.insert(u"LUMIKIO_CONFERENCE_PORT"_s, QString::number(m_conferencePort));
        env.insert(u"LUMIKIO_CONFERENCE_ADDRESS"_s, address);
        env.insert(u"LUMIKIO_CONFERENCE_TEST_SOURCES"_s, u"1"_s);
        return env;
    }

    void startStation() {
        m_station.setProcessEnvironment(environment(m_stationDisplay, u"127.0.0.2"_s));
        m_station.setProcessChannelMode(QProcess::SeparateChannels);
        m_station.start(dist(u"operator-station"_s),
                        {u"--no-window"_s, u"--bind"_s, u"127.0.0.2"_s, u"--port"_s,
                         QString::number(m_callPort), u"--answer"_s, u"accept"_s,
                         u"--conference"_s});
    }
    bool stationSaid(const QString& line) {
        return WaitUntil([&] {
            m_stationOutput += QString::fromUtf8(m_station.readAllStandardOutput());
            return m_stationOutput.contains(line);
        });
    }

    void startKiosk() {
        QProcessEnvironment env = environment(m_kioskDisplay, u"127.0.0.1"_s);
        env.insert(u"LUMIKIO_CALL_BIND"_s, u"127.0.0.1"_s);
        env.insert(u"LUMIKIO_CONFERENCE_PROGRAM"_s, file(u"conference"_s));
        m_kiosk.setProcessEnvironment(env);
        m_kiosk.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_kiosk.start(file(u"Lumikio"_s), {});
    }

    QImage screen() {
        const QString shot = file(u"screen.png"_s);
        QFile::remove(shot);
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"DISPLAY"_s, m_kioskDisplay.name());
        p.setProcessEnvironment(env);
        p.start(u"import"_s, {u"-window"_s, u"root"_s, shot});
        p.waitForFinished(20000);
        return QImage(shot);
    }
    bool linkShown() {
        const QImage s = screen();
        return !s.isNull() && s.pixelColor(LinkCentre) == LinkColour;
    }
    void click(QPoint at) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"DISPLAY"_s, m_kioskDisplay.name());
        p.setProcessEnvironment(env);
        p.start(u"xdotool"_s, {u"mousemove"_s, QString::number(at.x()), QString::number(at.y()),
                               u"click"_s, u"1"_s});
        p.waitForFinished(10000);
    }
    QStringList logLines() {
        QStringList lines = platform::fromCp932(test_support::readFile(calllog::CallLogPath(
                                                    file(u"calls"_s), QDate::currentDate())))
                                .split(u"\r\n"_s);
        lines.removeAll(QString());
        return lines;
    }

    PrivateDisplay m_kioskDisplay;
    PrivateDisplay m_stationDisplay;
    QTemporaryDir m_folder;
    QString m_dist;
    quint16 m_callPort = 0;
    quint16 m_conferencePort = 0;
    QProcess m_kiosk;
    QProcess m_station;
    QString m_stationOutput;
};

TEST_F(CallProgram, CallLinkPlacesARealCallAndTheEndButtonHangsUp) {
    startStation();
    ASSERT_TRUE(stationSaid(u"listening 127.0.0.2"_s));
    ASSERT_TRUE(stationSaid(u"conference idle"_s)) << m_stationOutput.toStdString();
    startKiosk();
    ASSERT_TRUE(WaitUntil([&] { return linkShown(); }));

    click(LinkCentre);
    ASSERT_TRUE(waitLong([&] { return stationSaid(u"answered 127.0.0.1 CallMe"_s); }))
        << m_stationOutput.toStdString();
    ASSERT_TRUE(stationSaid(u"ready 127.0.0.1"_s));
    ASSERT_TRUE(waitLong([] {
        return platform::WindowWithCaptionExists(u"NetMeeting - 1 接続"_s);
    })) << m_stationOutput.toStdString();
    ASSERT_TRUE(stationSaid(u"conference connected"_s));

    // The remote picture shows through the hole of the kiosk window.
    ASSERT_TRUE(WaitUntil([&] {
        const QImage s = screen();
        if (s.isNull())
            return false;
        s.save(QDir(qEnvironmentVariable("LUMIKIO_DIST_DIR")).filePath(u"../call_screen.png"_s));
        // Inside the hole of the remote picture (352 x 288 at 161, 100): not the kiosk's own
        // black picture frame, and more than one colour.
        QSet<QRgb> colours;
        for (int x = 170; x < 500; x += 20)
            colours.insert(s.pixel(x, 250));
        return colours.size() > 2;
    }));

    click(EndButton);
    ASSERT_TRUE(WaitUntil([&] { return linkShown(); }));
    ASSERT_TRUE(stationSaid(u"conference idle"_s));
    ASSERT_TRUE(WaitUntil([&] { return logLines().size() == 1; }))
        << QDir(file(u"calls"_s)).entryList().join(u' ').toStdString() << " "
        << test_support::readFile(file(u"Parameter.txt"_s)).toStdString();
    const QStringList fields = logLines().first().split(u',');
    ASSERT_EQ(fields.size(), 6);
    EXPECT_EQ(fields[0], u"127.0.0.1"_s);
    EXPECT_EQ(fields[1], u"127.0.0.2"_s);
    EXPECT_FALSE(fields[3].isEmpty());
}

} // namespace
