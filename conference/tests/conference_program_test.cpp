// SPDX-License-Identifier: MIT
// Two real conference programs on one machine, each on an X server of its own, bound to
// 127.0.0.1 and 127.0.0.2 on one port, with test pictures; driven only by window captions,
// XTest key strokes and the close request, as the kiosk and the operator station drive it.
#include "tests/support/private_display.h"
#include "tests/support/wait.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <signal.h>

using namespace Qt::StringLiterals;

namespace {

const QString kNoCall = u"NetMeeting - 通話なし"_s;
const QString kConnected = u"NetMeeting - 1 接続"_s;
const QString kOwnVideo = u"自分のビデオ"_s;
const QString kCallDialog = u"通話する"_s;
const QString kNotice = u"NetMeeting"_s;

// A port free on both loopback addresses.
quint16 freePort() {
    for (int tries = 0; tries < 20; ++tries) {
        QTcpServer one, two;
        if (one.listen(QHostAddress(u"127.0.0.1"_s), 0) &&
            two.listen(QHostAddress(u"127.0.0.2"_s), one.serverPort()))
            return one.serverPort();
    }
    return 0;
}

// One conference program with its display.
class Station {
public:
    Station(const QString& address, quint16 port, const QByteArray& pattern) {
        if (!m_display.ok())
            return;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"DISPLAY"_s, m_display.name());
        env.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
        env.insert(u"LUMIKIO_CONFERENCE_ADDRESS"_s, address);
        env.insert(u"LUMIKIO_CONFERENCE_PORT"_s, QString::number(port));
        env.insert(u"LUMIKIO_CONFERENCE_TEST_SOURCES"_s, u"1"_s);
        env.insert(u"LUMIKIO_CONFERENCE_TEST_PATTERN"_s, QString::fromLatin1(pattern));
        env.insert(u"XDG_RUNTIME_DIR"_s, m_runtime.path());
        m_program.setProcessEnvironment(env);
        m_program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_program.start(qEnvironmentVariable("LUMIKIO_DIST_DIR") + u"/conference"_s, {});
        m_program.waitForStarted(10000);
    }
    ~Station() {
        if (m_program.state() != QProcess::NotRunning) {
            signal(SIGCONT);
            m_program.terminate();
            if (!m_program.waitForFinished(5000))
                m_program.kill();
            m_program.waitForFinished(5000);
        }
    }
    bool running() const { return m_program.state() == QProcess::Running; }
    void signal(int number) { ::kill(pid_t(m_program.processId()), number); }
    bool finished() const { return m_program.state() == QProcess::NotRunning; }

    // One step of the drive helper on this display; its output.
    bool drive(const QStringList& args, QByteArray* output = nullptr) {
        QProcess helper;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"DISPLAY"_s, m_display.name());
        helper.setProcessEnvironment(env);
        helper.start(QStringLiteral(CONFERENCE_DRIVE), args);
        // The helper ends its own waits; this bound only catches a hung helper.
        if (!helper.waitForFinished(60000))
            return false;
        if (output)
            *output = helper.readAllStandardOutput().trimmed();
        return helper.exitStatus() == QProcess::NormalExit && helper.exitCode() == 0;
    }
    bool has(const QString& caption) {
        QByteArray id;
        return drive({u"id"_s, caption}, &id);
    }
    // The kiosk's way: make the main window active, then the strokes.
    bool menu(const QStringList& strokes) {
        const QString main = has(kConnected) ? kConnected : kNoCall;
        return drive({u"focus"_s, main}) && drive(QStringList{u"keys"_s} + strokes);
    }
    bool placeCall(const QString& address) {
        return menu({u"ctrl+n"_s}) && drive({u"wait"_s, kCallDialog}) &&
               drive({u"address"_s, address}) && drive({u"keys"_s, u"return"_s});
    }
    // A screenshot of the window with this caption.
    QImage grab(const QString& caption) {
        QByteArray id;
        if (!drive({u"id"_s, caption}, &id))
            return {};
        const QString file = m_runtime.filePath(u"shot.png"_s);
        QProcess import;
        import.start(u"import"_s, {u"-display"_s, m_display.name(), u"-window"_s,
                                   QString::fromLatin1(id), file});
        if (!import.waitForFinished(30000) || import.exitCode() != 0)
            return {};
        return QImage(file);
    }

private:
    PrivateDisplay m_display;
    QTemporaryDir m_runtime;
    QProcess m_program;
};

bool isRed(QRgb p) {
    return qRed(p) > 170 && qGreen(p) < 90 && qBlue(p) < 90;
}

class ConferenceProgram : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* tool : {"Xvfb", "import"})
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                GTEST_SKIP() << tool << " is not installed";
        const quint16 port = freePort();
        ASSERT_NE(port, 0);
        // The caller sends a plain red picture, the callee the colour bars.
        caller = std::make_unique<Station>(u"127.0.0.1"_s, port, "red");
        callee = std::make_unique<Station>(u"127.0.0.2"_s, port, "smpte");
        ASSERT_TRUE(caller->running());
        ASSERT_TRUE(callee->running());
        ASSERT_TRUE(caller->drive({u"wait"_s, kNoCall}));
        ASSERT_TRUE(callee->drive({u"wait"_s, kNoCall}));
    }

    // The operator side's preparation, then the kiosk side's call.
    void connectCall() {
        ASSERT_TRUE(callee->menu({u"alt"_s, u"c"_s, u"u"_s}));
        ASSERT_TRUE(caller->menu({u"alt"_s, u"t"_s, u"v"_s, u"s"_s}));
        ASSERT_TRUE(caller->menu({u"alt"_s, u"v"_s, u"m"_s}));
        ASSERT_TRUE(caller->drive({u"wait"_s, kOwnVideo}));
        ASSERT_TRUE(caller->placeCall(u"127.0.0.2"_s));
        ASSERT_TRUE(caller->drive({u"wait"_s, kConnected}));
        ASSERT_TRUE(callee->drive({u"wait"_s, kConnected}));
    }

    std::unique_ptr<Station> caller;
    std::unique_ptr<Station> callee;
};

TEST_F(ConferenceProgram, ACallPlacedByKeyStrokesCarriesThePictureAndAltCHEndsIt) {
    connectCall();
    EXPECT_FALSE(caller->has(kNoCall));
    EXPECT_FALSE(callee->has(kNoCall));
    // The callee draws the caller's red picture, decoded from the call.
    QImage shot;
    EXPECT_TRUE(test_support::WaitUntil([&] {
        shot = callee->grab(kConnected);
        return !shot.isNull() && isRed(shot.pixel(shot.width() / 2, shot.height() / 2));
    })) << "centre pixel "
        << std::hex << (shot.isNull() ? 0u : shot.pixel(shot.width() / 2, shot.height() / 2));

    // The pictures start where the kiosk expects them in each window (13, 48 and 14, 27).
    EXPECT_TRUE(isRed(shot.pixel(14, 49)));
    EXPECT_FALSE(isRed(shot.pixel(11, 49)));
    EXPECT_FALSE(isRed(shot.pixel(14, 46)));
    QImage own;
    EXPECT_TRUE(test_support::WaitUntil([&] {
        own = caller->grab(kOwnVideo);
        return !own.isNull() && isRed(own.pixel(15, 28));
    }));
    EXPECT_FALSE(isRed(own.pixel(12, 28)));
    EXPECT_FALSE(isRed(own.pixel(15, 25)));

    ASSERT_TRUE(caller->menu({u"alt"_s, u"c"_s, u"h"_s}));
    EXPECT_TRUE(caller->drive({u"wait"_s, kNoCall}));
    EXPECT_TRUE(callee->drive({u"wait"_s, kNoCall}));
    // A normal end: no message box on either side.
    EXPECT_FALSE(caller->has(kNotice));
    EXPECT_FALSE(callee->has(kNotice));
}

TEST_F(ConferenceProgram, ACallToAClosedPortShowsTheMessageBox) {
    ASSERT_TRUE(caller->placeCall(u"127.0.0.3"_s));
    EXPECT_TRUE(caller->drive({u"wait"_s, kNotice}));
    EXPECT_TRUE(caller->has(kNoCall));
    // The box does not block the window: a call still goes through afterwards, and the
    // close request still ends the program.
    connectCall();
    ASSERT_TRUE(caller->drive({u"close"_s, kConnected}));
    EXPECT_TRUE(test_support::WaitUntil([&] { return caller->finished(); }));
    EXPECT_TRUE(callee->drive({u"wait"_s, kNoCall}));
}

TEST_F(ConferenceProgram, WithoutAutomaticAcceptTheCalleeIsAskedAndAltCUTakesTheCall) {
    ASSERT_TRUE(caller->placeCall(u"127.0.0.2"_s));
    ASSERT_TRUE(callee->drive({u"wait"_s, kNotice}));
    EXPECT_TRUE(caller->has(kNoCall));
    ASSERT_TRUE(callee->menu({u"alt"_s, u"c"_s, u"u"_s}));
    EXPECT_TRUE(callee->drive({u"wait"_s, kConnected}));
    EXPECT_TRUE(caller->drive({u"wait"_s, kConnected}));
    EXPECT_TRUE(callee->drive({u"gone"_s, kNotice}));
}

TEST_F(ConferenceProgram, ClosingOneProgramEndsTheCallOnTheOther) {
    connectCall();
    ASSERT_TRUE(callee->drive({u"close"_s, kConnected}));
    EXPECT_TRUE(test_support::WaitUntil([&] { return callee->finished(); }));
    EXPECT_TRUE(caller->drive({u"wait"_s, kNoCall}));
    EXPECT_FALSE(caller->has(kNotice)); // it said goodbye
}

TEST_F(ConferenceProgram, APeerThatDiesEndsTheCallWithANotice) {
    connectCall();
    callee->signal(SIGKILL);
    EXPECT_TRUE(caller->drive({u"wait"_s, kNotice}));
    EXPECT_TRUE(caller->drive({u"wait"_s, kNoCall}));
}

TEST_F(ConferenceProgram, APeerWhosePicturesStopIsDroppedThoughItsConnectionStays) {
    connectCall();
    callee->signal(SIGSTOP); // the connection stays open, nothing comes any more
    EXPECT_TRUE(caller->drive({u"wait"_s, kNotice}));
    EXPECT_TRUE(caller->drive({u"wait"_s, kNoCall}));
    // Woken again, the frozen side learns that the call is over.
    callee->signal(SIGCONT);
    EXPECT_TRUE(callee->drive({u"wait"_s, kNoCall}));
}

TEST_F(ConferenceProgram, ClosedWindowsLeaveNoCaptionBehind) {
    ASSERT_TRUE(caller->menu({u"ctrl+n"_s}));
    ASSERT_TRUE(caller->drive({u"wait"_s, kCallDialog}));
    // Escape closes the dialog; a hidden window with the caption would mislead the kiosk.
    ASSERT_TRUE(caller->drive({u"focus"_s, kCallDialog}));
    ASSERT_TRUE(caller->drive({u"keys"_s, u"escape"_s}));
    EXPECT_TRUE(caller->drive({u"gone"_s, kCallDialog}));
    ASSERT_TRUE(caller->menu({u"alt"_s, u"v"_s, u"m"_s}));
    ASSERT_TRUE(caller->drive({u"wait"_s, kOwnVideo}));
    ASSERT_TRUE(caller->drive({u"close"_s, kOwnVideo}));
    EXPECT_TRUE(caller->drive({u"gone"_s, kOwnVideo}));
    EXPECT_TRUE(caller->has(kNoCall)); // closing them leaves the program running
}

} // namespace
