// SPDX-License-Identifier: MIT
// End to end: the real Lumikio (call sockets on 127.0.0.1) on a display of its own, the
// operator station (127.0.0.2, answering "accept") driving its own conference program on a
// second display, and the kiosk's conference program on the first. A tap on the sample page's
// call link places a real call; the end button hangs up and brings the page back.
#include "platform/desktop/x11_windows.h"
#include "videocall/tests/call_program_rig.h"

#include <QSet>
#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;
using namespace callrig;
using test_support::WaitUntil;

namespace {

// A call passes through two programs' start and the media set-up; on a loaded machine that
// takes longer than the usual bound of a wait (which only keeps a broken build from hanging).
bool waitLong(const std::function<bool()>& condition) {
    return WaitUntil(condition, 120000);
}

class CallProgram : public ::testing::Test {
protected:
    void SetUp() override {
        if (const QString why = m_rig.missing(); !why.isEmpty())
            GTEST_SKIP() << why.toStdString();
        const QString error = m_rig.prepare(60);
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        // This process looks for the kiosk's windows by caption.
        qputenv("DISPLAY", m_rig.kioskDisplay().name().toLocal8Bit());
    }

    CallProgramRig m_rig{qEnvironmentVariable("LUMIKIO_DIST_DIR")};
};

TEST_F(CallProgram, CallLinkPlacesARealCallAndTheEndButtonHangsUp) {
    m_rig.startStation(u"accept"_s);
    ASSERT_TRUE(m_rig.stationSaid(u"listening 127.0.0.2"_s)) << m_rig.report();
    ASSERT_TRUE(m_rig.stationSaid(u"conference idle"_s)) << m_rig.report();
    m_rig.startKiosk();
    ASSERT_TRUE(WaitUntil([&] { return m_rig.linkShown(); })) << m_rig.report();

    m_rig.click(LinkCentre);
    ASSERT_TRUE(m_rig.stationSaid(u"answered 127.0.0.1 CallMe"_s, 120000)) << m_rig.report();
    ASSERT_TRUE(m_rig.stationSaid(u"ready 127.0.0.1"_s)) << m_rig.report();
    ASSERT_TRUE(waitLong([] {
        return platform::WindowWithCaptionExists(u"NetMeeting - 1 接続"_s);
    })) << m_rig.report();
    ASSERT_TRUE(m_rig.stationSaid(u"conference connected"_s)) << m_rig.report();

    // The remote picture shows through the hole of the kiosk window.
    QImage shown;
    ASSERT_TRUE(WaitUntil([&] {
        shown = m_rig.screen();
        if (shown.isNull())
            return false;
        // Inside the hole of the remote picture (352 x 288 at 161, 100): not the kiosk's own
        // black picture frame, and more than one colour.
        QSet<QRgb> colours;
        for (int x = 170; x < 500; x += 20)
            colours.insert(shown.pixel(x, 250));
        return colours.size() > 2;
    })) << m_rig.report();
    shown.save(m_rig.dist(u"../call_screen.png"_s));

    m_rig.click(EndButton);
    ASSERT_TRUE(WaitUntil([&] { return m_rig.linkShown(); })) << m_rig.report();
    ASSERT_TRUE(m_rig.stationSaid(u"conference idle"_s, 60000, 2)) << m_rig.report();
    ASSERT_TRUE(WaitUntil([&] { return m_rig.callLogLines().size() == 1; })) << m_rig.report();
    const QStringList fields = m_rig.callLogLines().first().split(u',');
    ASSERT_EQ(fields.size(), 6);
    EXPECT_EQ(fields[0], u"127.0.0.1"_s);
    EXPECT_EQ(fields[1], u"127.0.0.2"_s);
    EXPECT_FALSE(fields[3].isEmpty());
}

} // namespace
