// SPDX-License-Identifier: MIT
// The kiosk window's idle time-out, loading logo and status bar in this process.
#include "common/tick.h"
#include "kiosk/tests/menu_idle_fixture.h"
#include "kiosk/window/kiosk_form.h"
#include "platform/web/browser_pane.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTimer>
#include <gtest/gtest.h>

using namespace menu_idle_test;

namespace {

struct Kiosk {
    explicit Kiosk(const QMap<QString, QString>& overrides = {}) : folder(overrides) {
        KioskServices services;
        services.startScreenSaver = [this] { ++screenSavers; };
        form = std::make_unique<KioskForm>(folder.path(), QString(), std::move(services));
        QObject::connect(form.get(), &KioskForm::ended, form.get(), [this] { ended = true; });
        ok = form->Load() && WaitUntil([&] { return loaded(QStringLiteral("start.htm")); });
    }
    ~Kiosk() { form->close(); }
    bool loaded(const QString& page) const {
        return form->mainPane()->LocationURL() == folder.pageUrl(page) && form->idleClockRunning();
    }

    ProgramFolder folder;
    std::unique_ptr<KioskForm> form;
    bool ok = false;
    bool ended = false;
    int screenSavers = 0;
};

// Positions of a widget as it moves, and when the first move came.
class MoveLog : public QObject {
public:
    MoveLog(QWidget* w, const QElapsedTimer& clock) : m_clock(clock) {
        w->installEventFilter(this);
    }
    QList<int> tops;
    qint64 firstMoveMs = -1;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Move) {
            if (firstMoveMs < 0)
                firstMoveMs = m_clock.elapsed();
            tops << static_cast<QWidget*>(watched)->y();
        }
        return false;
    }

private:
    const QElapsedTimer& m_clock;
};

bool shows(QLabel* label, const QImage& picture) {
    return !picture.isNull() && label->pixmap().toImage() == QPixmap::fromImage(picture).toImage();
}

} // namespace

// Each action with LimitSec 1: it fires within the first second or two after the page loaded.
TEST(KioskIdle, TimeOutActions) {
    struct Case {
        int timeOut;
        bool ends;
        bool program;
        int screenSavers;
    } cases[] = {{1, true, false, 0}, {2, true, true, 0}, {3, true, false, 1}};
    for (const Case& c : cases) {
        Kiosk k({{QStringLiteral("LimitSec "), QStringLiteral("1")},
                 {QStringLiteral("TimeOut "), QString::number(c.timeOut)}});
        ASSERT_TRUE(k.ok) << c.timeOut;
        const QString program =
            k.folder.writeProgram(QStringLiteral("after.sh"), QStringLiteral("after.txt"));
        k.form->settings().MediaPaths[media_path::TimeOutExec] = QStringLiteral("  ") + program;
        EXPECT_TRUE(WaitUntil([&] { return k.ended; })) << c.timeOut;
        EXPECT_FALSE(k.form->idleClockRunning()) << c.timeOut;
        EXPECT_EQ(k.form->idleCount(), -1) << c.timeOut;
        EXPECT_EQ(
            WaitUntil([&] { return QFile::exists(k.folder.file(QStringLiteral("after.txt"))); },
                      c.program ? 3000 : 300),
            c.program)
            << c.timeOut;
        EXPECT_EQ(k.screenSavers, c.screenSavers) << c.timeOut;
    }
}

TEST(KioskIdle, ProgramThatCannotStartStillEndsTheKiosk) {
    Kiosk k({{QStringLiteral("LimitSec "), QStringLiteral("1")},
             {QStringLiteral("TimeOut "), QStringLiteral("2")}});
    ASSERT_TRUE(k.ok);
    k.form->settings().MediaPaths[media_path::TimeOutExec] = k.folder.file(QStringLiteral("none"));
    EXPECT_TRUE(WaitUntil([&] { return k.ended; }));
}

TEST(KioskIdle, HomeActionReturnsHomeAndCountsAgain) {
    Kiosk k({{QStringLiteral("LimitSec "), QStringLiteral("2")},
             {QStringLiteral("TimeOut "), QStringLiteral("0")}});
    ASSERT_TRUE(k.ok);
    int homeLoads = 0;
    QObject::connect(k.form->mainPane(), &platform::BrowserPane::DocumentComplete, k.form.get(),
                     [&](const QString& url) {
                         if (url == k.folder.pageUrl(QStringLiteral("home.htm")))
                             ++homeLoads;
                     });
    ASSERT_TRUE(WaitUntil([&] { return homeLoads == 1; }));
    EXPECT_FALSE(k.ended);
    // Already home: the next expiry loads it again.
    ASSERT_TRUE(WaitUntil([&] { return homeLoads == 2; }));
    EXPECT_TRUE(k.form->idleClockRunning());
}

TEST(KioskIdle, NothingFiresWhileTheClockIsOffOrTheCountIsReset) {
    // LimitSec 0 (off), an unknown action, a suspended clock, and activity every half second.
    struct Case {
        const char* name;
        int limit;
        int timeOut;
        bool suspend;
        bool activity;
    } cases[] = {{"limit 0", 0, 1, false, false},
                 {"suspended", 1, 1, true, false},
                 {"activity", 2, 1, false, true},
                 {"unknown action", 1, 4, false, false}};
    for (const Case& c : cases) {
        Kiosk k({{QStringLiteral("LimitSec "), QString::number(c.limit)},
                 {QStringLiteral("TimeOut "), QString::number(c.timeOut)}});
        ASSERT_TRUE(k.ok) << c.name;
        if (c.suspend)
            k.form->SuspendIdle();
        // A timer, so that the touches also come while other handlers let events run.
        QTimer touches;
        QObject::connect(&touches, &QTimer::timeout, k.form.get(), [&] { k.form->ResetIdle(); });
        if (c.activity)
            touches.start(500);
        if (c.suspend) {
            // Nothing counts while the clock is off.
            EXPECT_FALSE(k.form->idleClockRunning()) << c.name;
        } else {
            // Past the limit several times over, by the kiosk's own clock.
            QSignalSpy ticks(k.form.get(), &KioskForm::idleTicked);
            ASSERT_TRUE(WaitUntil([&] { return ticks.count() >= 4; })) << c.name;
        }
        EXPECT_FALSE(k.ended) << c.name;
        EXPECT_EQ(k.form->mainPane()->LocationURL(), k.folder.pageUrl(QStringLiteral("start.htm")))
            << c.name;
        if (c.timeOut == 4) {
            // Expired once and stays so until activity.
            EXPECT_EQ(k.form->idleCount(), -1) << c.name;
        }
    }
}

TEST(KioskIdle, ResumingKeepsTheCountAndCountsOn) {
    Kiosk k({{QStringLiteral("LimitSec "), QStringLiteral("3")},
             {QStringLiteral("TimeOut "), QStringLiteral("1")}});
    ASSERT_TRUE(k.ok);
    k.form->SuspendIdle();
    k.form->ResetIdle();
    // Off: nothing counts until it is switched on again.
    EXPECT_FALSE(k.form->idleClockRunning());
    EXPECT_FALSE(k.ended);
    EXPECT_EQ(k.form->idleCount(), 0);
    k.form->ResumeIdle();
    EXPECT_TRUE(WaitUntil([&] { return k.form->idleCount() == 1; }));
    EXPECT_TRUE(WaitUntil([&] { return k.ended; }));
}

TEST(KioskIdle, LogoAnimatesWhileLoadingAndRestsAfterwards) {
    Kiosk k;
    ASSERT_TRUE(k.ok);
    QLabel* logo = k.form->findChild<QLabel*>(QStringLiteral("imgLogo"));
    const SkinLists& skins = k.form->skins();
    ASSERT_GE(skins.ilLogo.count(), 3);
    k.form->SetLogoPicture(2);
    EXPECT_TRUE(shows(logo, skins.ilLogo.at(2)));
    EXPECT_EQ(k.form->logoFrame(), 2);
    // Sampled by a timer, which also runs while other handlers let events run.
    QList<int> frames;
    QTimer sampler;
    QObject::connect(&sampler, &QTimer::timeout, k.form.get(), [&] {
        if (frames.isEmpty() || frames.last() != k.form->logoFrame())
            frames << k.form->logoFrame();
    });
    sampler.start(20);
    ASSERT_TRUE(WaitUntil([&] { return frames.size() >= skins.ilLogo.count() + 1; }));
    sampler.stop();
    // 2, 3, ..., Count, then 2 again.
    for (int n = 0; n + 1 < frames.size(); ++n)
        EXPECT_EQ(frames[n + 1], frames[n] == skins.ilLogo.count() ? 2 : frames[n] + 1);
    EXPECT_TRUE(shows(logo, skins.ilLogo.at(k.form->logoFrame())));

    k.form->SetLogoPicture(1);
    EXPECT_TRUE(shows(logo, skins.ilLogo.at(1)));
    const int rested = k.form->logoFrame();
    // The animation's timer is off, so the frame cannot move on.
    EXPECT_FALSE(k.form->logoAnimating());
    QCoreApplication::processEvents();
    EXPECT_EQ(k.form->logoFrame(), rested);
    EXPECT_TRUE(shows(logo, skins.ilLogo.at(1)));
}

TEST(KioskIdle, WithoutALogoFileTheRestingLogoIsTheReplacement) {
    Kiosk k({{QStringLiteral("LogoFile "), QString()}});
    ASSERT_TRUE(k.ok);
    QLabel* logo = k.form->findChild<QLabel*>(QStringLiteral("imgLogo"));
    k.form->SetLogoPicture(1);
    EXPECT_TRUE(shows(logo, k.form->skins().ilLogoErr.at(1)));
}

TEST(KioskIdle, StatusBarStaysTwoSecondsThenSlidesDownAndHides) {
    Kiosk k;
    ASSERT_TRUE(k.ok);
    QWidget* bar = k.form->findChild<QWidget*>(QStringLiteral("StatusBar1"));
    QWidget* progress = k.form->findChild<QWidget*>(QStringLiteral("ProgressBar1"));
    k.form->NavigateSpecial(k.folder.pageUrl(QStringLiteral("home.htm")));
    ASSERT_TRUE(WaitUntil([&] { return k.loaded(QStringLiteral("home.htm")); }));
    QElapsedTimer sinceLoad;
    sinceLoad.start();
    const int bottomTop = bar->y();
    EXPECT_EQ(bottomTop + bar->height(), k.form->height());
    ASSERT_TRUE(bar->isVisible());

    // Every position the bar takes while it slides.
    MoveLog moves(bar, sinceLoad);
    ASSERT_TRUE(WaitUntil([&] { return !bar->isVisible(); }));
    ASSERT_GE(moves.tops.size(), 10);
    // 4 ticks of 500 ms, the first of which may come early.
    EXPECT_GE(moves.firstMoveMs, 1500);
    EXPECT_FALSE(progress->isVisible());
    // Down in steps of a third of a pixel, until the top has left the window; then the
    // hidden bar waits again at the bottom edge.
    const int last = int(moves.tops.size()) - 1;
    for (int n = 0; n < last; ++n)
        EXPECT_EQ(moves.tops[n + 1] - moves.tops[n], 1);
    EXPECT_GE(moves.tops[last], k.form->height());
    EXPECT_EQ(bar->y(), bottomTop);
}

TEST(KioskIdle, DownloadDuringTheSlideBringsTheBarBack) {
    Kiosk k;
    ASSERT_TRUE(k.ok);
    QWidget* bar = k.form->findChild<QWidget*>(QStringLiteral("StatusBar1"));
    k.form->NavigateSpecial(k.folder.pageUrl(QStringLiteral("home.htm")));
    ASSERT_TRUE(WaitUntil([&] { return k.loaded(QStringLiteral("home.htm")); }));
    const int bottomTop = bar->y();
    // The next page is asked for while the bar slides (from inside the slide's wait).
    QElapsedTimer clock;
    clock.start();
    MoveLog moves(bar, clock);
    QTimer trigger;
    QObject::connect(&trigger, &QTimer::timeout, k.form.get(), [&] {
        if (moves.tops.size() >= 3) {
            trigger.stop();
            k.form->NavigateSpecial(k.folder.pageUrl(QStringLiteral("start.htm")));
        }
    });
    trigger.start(10);
    ASSERT_TRUE(WaitUntil([&] { return k.loaded(QStringLiteral("start.htm")); }));
    // The new page's bar is at the bottom edge and stays for its own two seconds.
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->y(), bottomTop);
    // One second of the kiosk's own clock later it is still there.
    QSignalSpy second(k.form.get(), &KioskForm::idleTicked);
    ASSERT_TRUE(WaitUntil([&] { return second.count() > 0; }));
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->y(), bottomTop);
}

TEST(KioskIdle, WithThePaceStoppedTheBarGoesAtOnceAndHoldsNobodyUp) {
    Kiosk k;
    ASSERT_TRUE(k.ok);
    QWidget* bar = k.form->findChild<QWidget*>(QStringLiteral("StatusBar1"));
    // Whoever stops the pace (the call terminal, while it types) waits in the event loop,
    // where the slide starts; a slide waiting for steps that never come would hold it for
    // ever. Should that happen, this timer brings the pace back so the test can fail.
    tick::StopTick();
    bool rescued = false;
    QTimer rescue;
    rescue.setSingleShot(true);
    QObject::connect(&rescue, &QTimer::timeout, [&] {
        rescued = true;
        tick::StartTick();
    });
    k.form->NavigateSpecial(k.folder.pageUrl(QStringLiteral("home.htm")));
    ASSERT_TRUE(WaitUntil([&] { return k.loaded(QStringLiteral("home.htm")); }));
    const int bottomTop = bar->y();
    ASSERT_TRUE(bar->isVisible());
    rescue.start(15000);
    EXPECT_TRUE(WaitUntil([&] { return !bar->isVisible(); }));
    EXPECT_FALSE(rescued);
    EXPECT_EQ(bar->y(), bottomTop);
    tick::StartTick();
}
