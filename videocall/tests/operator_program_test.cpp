// SPDX-License-Identifier: MIT
// The operator-station program in its command-line mode, as scripts run it.
#include "videocall/protocol/call_protocol.h"

#include "videocall/tests/loopback_peers.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace loopback;

namespace {

struct StationProgram {
    explicit StationProgram(const QStringList& arguments) {
        const QString dist = qEnvironmentVariable("LUMIKIO_DIST_DIR");
        process.start(
            QDir(dist).filePath(u"operator-station"_s),
            QStringList{u"--no-window"_s, u"--bind"_s, u"127.0.0.2"_s, u"--port"_s, u"0"_s} +
                arguments);
        WaitUntil([this] {
            output += process.readAllStandardOutput();
            const auto m = QRegularExpression(u"listening 127\\.0\\.0\\.2:(\\d+)"_s)
                               .match(QString::fromUtf8(output));
            if (m.hasMatch())
                port = quint16(m.captured(1).toUInt());
            return port != 0 || process.state() == QProcess::NotRunning;
        });
    }
    // Kills the program and waits up to five seconds so it does not outlive the test.
    ~StationProgram() {
        process.kill();
        process.waitForFinished(5000);
    }
    // Output only grows, so a line printed before this call still matches.
    bool sawLine(const QString& line) {
        return WaitUntil([&] {
            output += process.readAllStandardOutput();
            return QString::fromUtf8(output).contains(line);
        });
    }
    QProcess process;
    QByteArray output;
    quint16 port = 0;
};

TEST(OperatorProgram, AnswersByTheCommandLinePolicy) {
    StationProgram station({u"--answer"_s, u"busy:只今休憩中"_s, u"--delay"_s, u"20"_s});
    ASSERT_NE(station.port, 0);
    Client kiosk(loopback::Kiosk, loopback::Station, station.port);
    ASSERT_TRUE(kiosk.connected());
    kiosk.send("Now127.0.0.1");
    ASSERT_TRUE(WaitUntil([&] { return kiosk.received.size() >= 12; }));
    // The reply must equal the protocol encoding of the word followed by the busy text given on
    // the command line.
    EXPECT_EQ(kiosk.received, callproto::Encode(u"Busy只今休憩中"_s));
    EXPECT_TRUE(station.sawLine(u"calling 127.0.0.1"_s));
    EXPECT_TRUE(station.sawLine(u"answered 127.0.0.1 Busy只今休憩中"_s));
}

TEST(OperatorProgram, RefusesABadPolicy) {
    QProcess p;
    p.start(QDir(qEnvironmentVariable("LUMIKIO_DIST_DIR")).filePath(u"operator-station"_s),
            {u"--no-window"_s, u"--answer"_s, u"maybe"_s});
    ASSERT_TRUE(p.waitForFinished(30000));
    // An --answer value that cannot be parsed makes the program exit with code 2.
    EXPECT_EQ(p.exitCode(), 2);
}

} // namespace
