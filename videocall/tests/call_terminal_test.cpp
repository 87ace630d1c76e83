// SPDX-License-Identifier: MIT
// The call terminal with a scripted conference program and the real operator station on
// loopback: the call screen, the call cycle, the buttons, the call log.
#include "videocall/operator/kiosk_caller.h"
#include "videocall/operator/operator_server.h"
#include "videocall/protocol/call_log.h"
#include "videocall/protocol/call_messages.h"
#include "videocall/screen/call_screen.h"
#include "videocall/terminal/kiosk_call_terminal.h"

#include "platform/cp932.h"
#include "videocall/tests/fake_call_host.h"
#include "videocall/tests/fake_conference.h"
#include "videocall/tests/loopback_peers.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace loopback;
using videocall::CallButton;
using videocall::KioskCallTerminal;

namespace {

// Member order matters: port is declared before station, so FreeCallPort runs before the station
// is configured with it. The raw conference pointer stays valid while terminal, which owns it,
// lives.
struct Terminal {
    explicit Terminal(const QString& policy = u"accept"_s)
        : port(FreeCallPort()), station({loopback::Station, port, *ParseAnswerPolicy(policy), 0}) {
        host.parameters.TvLogFolder = logs.path();
        // The largest allowed limit keeps idle closing out of the way; the real-time test lowers
        // it to 60.
        host.parameters.IdleLimit = 600;
        conference = new FakeConference;
        terminal = std::make_unique<KioskCallTerminal>(
            host, std::unique_ptr<ConferenceDesktop>(conference),
            CallControl::Config{loopback::Kiosk, port});
        terminal->Startup();
        tick::StartTick();
    }
    // The tick started in the constructor is stopped so it does not outlive this terminal.
    ~Terminal() { tick::StopTick(); }
    QStringList logLines() const {
        QFile f(calllog::CallLogPath(logs.path(), QDate::currentDate()));
        // A missing log gives an empty list, so WaitUntil on the size can poll before the first
        // call is logged.
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QStringList lines = platform::fromCp932(f.readAll()).split(u"\r\n"_s);
        lines.removeAll(QString());
        return lines;
    }
    QTemporaryDir logs;
    quint16 port;
    OperatorServer station;
    FakeCallHost host;
    FakeConference* conference = nullptr;
    std::unique_ptr<KioskCallTerminal> terminal;
};

TEST(CallTerminal, LinksOfAnyOtherShapeOpenNothing) {
    Terminal t;
    // Rejected shapes: a three-part address, no underscore, and two underscores; PeerHost keeps
    // its idle value "999".
    for (const QString& link : {u"10.0.5_Reception"_s, u"10.0.0.5"_s, u"10.0.0.5_a_b"_s}) {
        t.terminal->StartCall(link);
        EXPECT_FALSE(t.terminal->callScreenPending()) << link.toStdString();
        EXPECT_EQ(t.terminal->state().PeerHost, u"999"_s);
    }
    // A valid link splits at the underscore into host and name and leaves a call screen pending.
    t.terminal->StartCall(u"10.0.0.5_Reception"_s);
    EXPECT_TRUE(t.terminal->callScreenPending());
    EXPECT_EQ(t.terminal->state().PeerHost, u"10.0.0.5"_s);
    EXPECT_EQ(t.terminal->state().PeerName, u"Reception"_s);
}

TEST(CallTerminal, CallConnectsAndTheEndButtonRestoresThePage) {
    Terminal t;
    ASSERT_TRUE(t.station.Listen());
    QStringList prepared;
    t.station.prepareConference = [&](const QString& a) { prepared << a; };
    QSignalSpy opened(t.terminal.get(), &KioskCallTerminal::callScreenOpened);
    QSignalSpy closed(t.terminal.get(), &KioskCallTerminal::callScreenClosed);
    QString nameShown;
    bool browserHiddenInCall = false;
    int regionInCall = -1;
    // Captures the name shown on the call screen at the moment it opens.
    QObject::connect(t.terminal.get(), &KioskCallTerminal::callScreenOpened, t.terminal.get(),
                     [&] { nameShown = t.terminal->screen()->peerName(); });
    // Runs when the fake program's caption shows one connection; 700 ms later the browser and
    // region are sampled and EndCall is pressed, then after 300 ms EndCall and Call are pressed
    // again while the first EndCall's action is still running.
    t.conference->captionChanged = [&](const QString& caption) {
        if (caption != FakeConference::OneConnection)
            return;
        // The visitor talks a little, then presses the end button (twice, and the call
        // button, while its action runs).
        QTimer::singleShot(700, t.terminal.get(), [&] {
            browserHiddenInCall = t.host.browser->isHidden();
            regionInCall = t.terminal->regionMode();
            QTimer::singleShot(300, t.terminal.get(), [&] {
                t.terminal->CallButtonClick(CallButton::EndCall);
                t.terminal->CallButtonClick(CallButton::Call);
            });
            t.terminal->CallButtonClick(CallButton::EndCall);
        });
    };
    t.terminal->StartCall(u"127.0.0.2_受付"_s);
    ASSERT_TRUE(WaitUntil([&] { return closed.size() == 1; }));
    EXPECT_EQ(opened.size(), 1);
    EXPECT_EQ(nameShown, u"受付"_s);
    EXPECT_TRUE(browserHiddenInCall);
    // Region mode 3 during a connected call, against 2 on the call screen after an unsuccessful
    // call.
    EXPECT_EQ(regionInCall, 3);
    EXPECT_EQ(prepared, QStringList{u"127.0.0.1"_s});

    // The program was set up by its key strokes and placed behind the holes.
    const QList<int>& k = t.conference->keys;
    using namespace callkeys;
    EXPECT_EQ(k.mid(0, 3), (QList<int>{Alt, KeyC, KeyU}));
    EXPECT_EQ(k.mid(3, 4), (QList<int>{Alt, KeyT, KeyV, KeyS}));
    // Integer arithmetic: (2430 / 15 - 13, 100 - 48) = (149, 52), and the next move (7995 / 15 -
    // 14, 100 - 27) = (519, 73).
    EXPECT_EQ(t.conference->moves.value(1), QPoint((2115 + 300 + 15) / 15 - 13, 1500 / 15 - 48));
    EXPECT_EQ(t.conference->moves.value(2), QPoint((2115 + 5880) / 15 - 14, 1500 / 15 - 27));
    // The address went in as digit and pad-decimal keys, with the tick stopped and the
    // kiosk's own Ctrl+N reaction quiet.
    EXPECT_EQ(t.conference->typed, u"127.0.0.2"_s);
    EXPECT_TRUE(k.contains(-KeyN));
    const qsizetype firstDigit = k.indexOf(Digit0 + 1);
    ASSERT_GE(firstDigit, 0);
    EXPECT_FALSE(t.conference->tickDuringKeys[firstDigit]);
    EXPECT_TRUE(tick::IsRunning());
    // The host was quieted before the key strokes and released afterwards.
    ASSERT_GE(t.host.quietKeys.size(), 2);
    EXPECT_EQ(t.host.quietKeys.first(), true);
    EXPECT_EQ(t.host.quietKeys.last(), false);

    // Hung up once, closed, and the kiosk is back on its page.
    EXPECT_EQ(t.conference->hangUps, 1);
    EXPECT_GE(t.conference->closes, 1);
    EXPECT_FALSE(t.host.browser->isHidden());
    EXPECT_TRUE(t.host.window.mask().isEmpty());
    // The call menu was switched on for the call, then off again.
    EXPECT_EQ(t.host.callMenu, (QList<bool>{true, false}));
    EXPECT_FALSE(t.host.idleSuspended);
    EXPECT_EQ(t.terminal->state().PeerHost, u"999"_s);
    EXPECT_TRUE(t.terminal->control().ResvListening());

    // One line for the call: kiosk address, station address, both times filled in, and an empty
    // reason for a call that connected.
    const QStringList lines = t.logLines();
    ASSERT_EQ(lines.size(), 1);
    const QStringList fields = lines.first().split(u',');
    ASSERT_EQ(fields.size(), 6);
    EXPECT_EQ(fields[0], u"127.0.0.1"_s);
    EXPECT_EQ(fields[1], u"127.0.0.2"_s);
    EXPECT_FALSE(fields[2].isEmpty());
    EXPECT_FALSE(fields[3].isEmpty());
    EXPECT_EQ(fields[5], QString());
}

TEST(CallTerminal, ALinkTakenAsTheLastCallWindsDownPlacesItsOwnCall) {
    Terminal t;
    ASSERT_TRUE(t.station.Listen());
    QSignalSpy closed(t.terminal.get(), &KioskCallTerminal::callScreenClosed);
    int connections = 0;
    t.conference->captionChanged = [&](const QString& caption) {
        if (caption != FakeConference::OneConnection)
            return;
        ++connections;
        QTimer::singleShot(300, t.terminal.get(),
                           [&] { t.terminal->CallButtonClick(CallButton::EndCall); });
    };
    // The page is back while the ended call's cycle still finishes; the visitor taps again.
    bool cycleRanAtTap = false;
    QObject::connect(t.terminal.get(), &KioskCallTerminal::callScreenClosed, t.terminal.get(), [&] {
        // Only the first close triggers the tap, otherwise the second close would start a third
        // call.
        if (closed.size() != 1)
            return;
        cycleRanAtTap = t.terminal->callCycleRunning();
        // Deferred with a zero timer so StartCall runs after this handler returns, while the first
        // call's cycle is still running.
        QTimer::singleShot(0, t.terminal.get(),
                           [&] { t.terminal->StartCall(u"127.0.0.2_受付"_s); });
    });
    t.terminal->StartCall(u"127.0.0.2_受付"_s);
    ASSERT_TRUE(WaitUntil([&] { return closed.size() == 2; }));
    EXPECT_TRUE(cycleRanAtTap);
    EXPECT_EQ(connections, 2);
    // Both calls connected and both were logged.
    EXPECT_EQ(t.logLines().size(), 2);
    EXPECT_EQ(t.terminal->state().PeerHost, u"999"_s);
    EXPECT_FALSE(t.host.browser->isHidden());
}

TEST(CallTerminal, UnsuccessfulCallsShowAndLogTheirReason) {
    struct Case {
        QString policy;
        bool listening;
        QString message;
        QString logged;
    };
    // The busy text is shown with its ideographic space but logged without it; talking and no
    // listener log fixed reasons.
    const Case cases[] = {
        {u"busy:只今　休憩中です"_s, true, u"只今　休憩中です"_s, u"只今休憩中です"_s},
        {u"talking"_s, true, callproto::MessageCaption(callproto::PeerTalking), u"相手先通話中"_s},
        {u"accept"_s, false, callproto::MessageCaption(callproto::NoAnswer), u"相手側未接続"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.policy.toStdString());
        Terminal t(c.policy);
        if (c.listening) {
            ASSERT_TRUE(t.station.Listen());
        }
        QSignalSpy closed(t.terminal.get(), &KioskCallTerminal::callScreenClosed);
        t.terminal->StartCall(u"127.0.0.2_受付"_s);
        ASSERT_TRUE(WaitUntil([&] { return t.logLines().size() == 1; }));
        ASSERT_TRUE(WaitUntil([&] { return !t.terminal->callCycleRunning(); }));
        EXPECT_EQ(t.terminal->screen()->message(), c.message);
        const QStringList fields = t.logLines().first().split(u',');
        ASSERT_EQ(fields.size(), 6);
        // An unsuccessful call leaves field 3 empty and field 4 "0".
        EXPECT_EQ(fields[3], QString()); // no end time
        EXPECT_EQ(fields[4], u"0"_s);
        EXPECT_EQ(fields[5], c.logged);
        // The call screen stays, ready for the call button.
        EXPECT_TRUE(t.host.browser->isHidden());
        EXPECT_EQ(t.terminal->regionMode(), 2);
        EXPECT_EQ(t.host.picture(14), 0);
        // EndCall closes the screen at once: closed is checked without waiting.
        t.terminal->CallButtonClick(CallButton::EndCall);
        EXPECT_EQ(closed.size(), 1);
        EXPECT_FALSE(t.host.browser->isHidden());
    }
}

TEST(CallTerminal, MissingConferenceProgramGivesTheKioskBack) {
    Terminal t;
    ASSERT_TRUE(t.station.Listen());
    // With the program missing, the kiosk returns to its page, nothing is logged and the station
    // never hears from the kiosk, so the check happens before the call is placed.
    t.conference->installed = false;
    QSignalSpy closed(t.terminal.get(), &KioskCallTerminal::callScreenClosed);
    QSignalSpy shown(t.terminal.get(), &KioskCallTerminal::messageShown);
    t.terminal->StartCall(u"127.0.0.2_受付"_s);
    ASSERT_TRUE(WaitUntil([&] { return closed.size() == 1; }));
    EXPECT_EQ(shown.last().value(0).toInt(), int(callproto::NoAnswer));
    EXPECT_FALSE(t.host.browser->isHidden());
    EXPECT_TRUE(t.host.window.mask().isEmpty());
    EXPECT_TRUE(t.logLines().isEmpty()); // no call was placed
    EXPECT_TRUE(t.station.Today().isEmpty());
}

TEST(CallTerminal, StationCallingTheKioskGetsTalkingAndEnablesTheButtons) {
    Terminal t;
    KioskCaller caller(loopback::Station, u"127.0.0.1"_s, t.port, u"受付係"_s);
    QSignalSpy replies(&caller, &KioskCaller::replied);
    caller.Start();
    // picture(15) and then picture(14) reading 0 is what this checks after the station's call.
    ASSERT_TRUE(WaitUntil([&] { return t.host.picture(15) == 0; }));
    EXPECT_EQ(t.host.picture(14), 0);
    EXPECT_EQ(replies.value(0).value(0).toString(), u"Talking"_s);
    // The station's identity is kept as the caller's id.
    EXPECT_EQ(t.terminal->state().CallerId, u"受付係"_s);
}

// Real time: the idle limit's minute is the behaviour under test.
TEST(CallTerminalRealTime, IdleLimitClosesAnIdleCallScreen) {
    // A busy station makes the call fail, leaving the call screen open and idle.
    Terminal t(u"busy:x"_s);
    ASSERT_TRUE(t.station.Listen());
    // Lowered after Startup; the terminal must then close the screen within the 120 s wait.
    t.host.parameters.IdleLimit = 60;
    QSignalSpy closed(t.terminal.get(), &KioskCallTerminal::callScreenClosed);
    t.terminal->StartCall(u"127.0.0.2_受付"_s);
    ASSERT_TRUE(WaitUntil([&] { return t.logLines().size() == 1; }));
    ASSERT_TRUE(closed.wait(120000));
    EXPECT_GE(t.terminal->state().IdleSeconds, 60);
    EXPECT_FALSE(t.host.browser->isHidden());
    EXPECT_EQ(t.terminal->state().PeerHost, u"999"_s);
}

} // namespace
