// SPDX-License-Identifier: MIT
#include "telop/app/dov_ozuza.h"
#include "telop/display/telop_display.h"
#include "telop/display/telop_frm.h"
#include "telop/display/text_measure.h"
#include "common/tick.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// Tests font resolution, text measurement and the caption display against a real screen and the
// real tick. spinUntil pumps the event loop until a condition holds, or returns false once the
// timeout passes. DisplayFixture gives each test a TelopDisplay over a shared TelopState and a
// temporary program folder. Its onStep hook records the left position, text and opacity after
// every scroll step, then runs the test's own atStep callback. Because the scroll loop blocks the
// test's waiting, tests steer a caption from that callback by setting TelopStop or changing the
// queue, then check the recorded steps, the pass count and the finished counter.
bool spinUntil(const std::function<bool()>& done, int ms = 20000) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// The defaults give one fast pass; colours are 0x00BBGGRR, so the strip should paint red text on
// blue.
telop::TelopParams caption(const QString& message, int count = 1, int speed = 200) {
    telop::TelopParams p;
    p.FontName = u"IPAPGothic"_s;
    p.FontSize = 20;
    p.DisplayCount = std::int16_t(count);
    p.DisplaySpeed = std::int16_t(speed);
    p.Message = message;
    p.ForeColor = 0x0000FF; // red
    p.BackColor = 0xFF0000; // blue
    return p;
}

// Runs the display with the real tick and records every step.
struct DisplayFixture : testing::Test {
    QTemporaryDir folder;
    telop::TelopState state;
    std::unique_ptr<telop::TelopDisplay> display;
    std::vector<std::int64_t> steps;
    std::vector<QString> textAtStep;
    std::vector<double> opacityAtStep;
    // Incremented by each finished signal; tests wait for it to reach the count they expect.
    int finished = 0;
    // Runs inside the scroll loop (which blocks the test's own waiting) after every step.
    std::function<void(std::size_t)> atStep;

    // onStep is installed before any Start so that the first step is recorded; TearDown destroys
    // the display before it stops the tick.
    void SetUp() override {
        display = std::make_unique<telop::TelopDisplay>(state, folder.path());
        display->onStep = [this](std::int64_t left) {
            steps.push_back(left);
            textAtStep.push_back(display->Strip()->Text());
            opacityAtStep.push_back(display->Strip()->windowOpacity());
            if (atStep)
                atStep(steps.size());
        };
        QObject::connect(display.get(), &telop::TelopDisplay::finished, display.get(),
                         [this] { ++finished; });
        tick::StartTick();
    }
    void TearDown() override {
        display.reset();
        tick::StopTick();
    }
    // Later passes start back at the right, so each rise of the left edge begins a new pass: steps
    // 100, 85, 70, 500, 485 count as 2.
    int passes() const {
        int n = steps.empty() ? 0 : 1;
        for (std::size_t i = 1; i < steps.size(); ++i)
            n += steps[i] > steps[i - 1] ? 1 : 0;
        return n;
    }
};

} // namespace

TEST(TextMeasure, FontNamesResolveExactlyOrFallBackToMincho) {
    EXPECT_EQ(telop::ResolveFontName(u"IPAPGothic"_s), u"IPAPGothic"_s);
    // Matching is case-sensitive: a name that differs only in case falls back, like an unknown or
    // empty one.
    EXPECT_EQ(telop::ResolveFontName(u"ipapgothic"_s), u"ＭＳ Ｐ明朝"_s);
    EXPECT_EQ(telop::ResolveFontName(u"No Such Font"_s), u"ＭＳ Ｐ明朝"_s);
    EXPECT_EQ(telop::ResolveFontName(QString()), u"ＭＳ Ｐ明朝"_s);
    // The fallback name really draws in a Japanese Mincho face.
    const QFontInfo info(telop::MakeTelopFont(u"ＭＳ Ｐ明朝"_s, 20, false, false));
    EXPECT_TRUE(info.family().contains(u"Mincho"_s) || info.family().contains(u"明朝"_s))
        << info.family().toStdString();
}

TEST(TextMeasure, WidthIsTheSumOfAdvancesTimes15PlusItalicOverhang) {
    const QString text = u"お知らせ：本日10時開店"_s;
    const QFontMetrics fm(telop::MakeTelopFont(u"IPAPMincho"_s, 20, false, false));
    int sum = 0;
    for (QChar c : text)
        sum += fm.horizontalAdvance(c);
    ASSERT_GT(sum, 0);
    // The width is in twips, 15 per pixel of advance: advances that sum to 200 pixels give 3000.
    EXPECT_EQ(telop::MeasureTextWidth(text, u"IPAPMincho"_s, 20, false, false), sum * 15);
    // Italic of size 20 is 100 twips wider than upright (same advances in this face).
    const QFontMetrics fi(telop::MakeTelopFont(u"IPAPMincho"_s, 20, false, true));
    int italicSum = 0;
    for (QChar c : text)
        italicSum += fi.horizontalAdvance(c);
    EXPECT_EQ(telop::MeasureTextWidth(text, u"IPAPMincho"_s, 20, false, true),
              italicSum * 15 + 100);
    EXPECT_EQ(telop::MeasureTextWidth(QString(), u"IPAPMincho"_s, 20, false, false), 0);
    // A long caption neither overflows nor takes long.
    EXPECT_GT(telop::MeasureTextWidth(QString(1 << 20, u'あ'), u"IPAPMincho"_s, 500, true, true),
              0);
}

TEST_F(DisplayFixture, StripGeometryColoursAndText) {
    state.params = caption(u"テスト表示"_s, 1, 4);
    display->Start();
    telop::TelopFrm* strip = display->Strip();
    ASSERT_NE(strip, nullptr);
    EXPECT_TRUE(state.TelopBusy);
    EXPECT_TRUE(strip->isVisible());
    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
    // The strip runs from x 0 to the right edge of the available area and is 29 pixels high, with
    // a 27-pixel text box starting one pixel below its top.
    EXPECT_EQ(strip->geometry(), QRect(0, 0, work.x() + work.width(), 29));
    EXPECT_TRUE(strip->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(strip->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(strip->TextColor(), QColor(255, 0, 0));
    EXPECT_EQ(strip->BackgroundColor(), QColor(0, 0, 255));
    EXPECT_EQ(strip->TextBoxPixels().top(), 1);
    EXPECT_EQ(strip->TextBoxPixels().height(), 27);

    // Mid-pass the strip shows text pixels in the text colour on the background colour.
    QImage shot;
    // Grabs the strip at step 150 and stops at 151; the stop takes effect at that same step, so
    // exactly 151 steps are recorded.
    atStep = [&](std::size_t n) {
        if (n == 150)
            shot = strip->grab().toImage();
        if (n == 151)
            state.TelopStop = true;
    };
    ASSERT_TRUE(spinUntil([&] { return finished == 1; }));
    ASSERT_FALSE(shot.isNull());
    int fore = 0, back = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            fore += c == QColor(255, 0, 0);
            back += c == QColor(0, 0, 255);
        }
    EXPECT_GT(fore, 50);
    // More than half of all pixels must be exactly the background colour.
    EXPECT_GT(back, shot.width() * shot.height() / 2);
    EXPECT_EQ(steps.size(), 151u);
    EXPECT_FALSE(state.TelopBusy);
}

TEST_F(DisplayFixture, MakesTheGivenNumberOfPassesThenFadesAndCloses) {
    for (int count : {3, 0}) {
        SCOPED_TRACE(count);
        steps.clear();
        const int before = finished;
        state.params = caption(u"三回"_s, count);
        display->Start();
        ASSERT_TRUE(spinUntil([&] { return finished == before + 1; }));
        // A count of 0 still shows the caption once.
        EXPECT_EQ(passes(), std::max(count, 1));
        EXPECT_FALSE(state.TelopBusy);
        EXPECT_FALSE(display->Strip()->isVisible());
        EXPECT_DOUBLE_EQ(display->Strip()->windowOpacity(), 0.0);
    }
}

TEST_F(DisplayFixture, QueuedCaptionFollowsWithoutFadeAndOnlyTheLastFades) {
    state.params = caption(u"一番目"_s, 1);
    display->Start();
    // Queued right after Start, while the first caption is still showing.
    state.queue.Append(caption(u"二番目"_s, 2), 1);
    ASSERT_TRUE(spinUntil([&] { return finished == 1; }));
    ASSERT_FALSE(textAtStep.empty());
    EXPECT_EQ(textAtStep.front(), u"一番目"_s);
    EXPECT_EQ(textAtStep.back(), u"二番目"_s);
    // Fully opaque at every step: no fade between the two.
    for (double o : opacityAtStep)
        EXPECT_DOUBLE_EQ(o, 1.0);
    // One pass of the first caption and two of the queued one; the queued caption also becomes the
    // current parameters.
    EXPECT_EQ(passes(), 3);
    EXPECT_EQ(state.params.Message, u"二番目"_s);
    EXPECT_TRUE(state.queue.IsEmpty());
}

TEST_F(DisplayFixture, ClearEndsTheCaptionAtTheNextTickAndStaysBusyDuringTheFade) {
    state.params = caption(u"長い長い字幕"_s, 5, 1);
    state.queue.Append(caption(u"消える"_s, 1), 1);
    // Clearing the queue together with the stop ends both the current caption and the one waiting
    // behind it.
    atStep = [&](std::size_t n) {
        if (n == 3) {
            state.queue.Clear();
            state.TelopStop = true;
        }
    };
    // Sampled by a timer during the fade, which runs inside the display's own loop.
    bool busyWhileFading = false;
    // Sampled every 20 ms, and only while the opacity lies strictly between 0 and 1, that is,
    // mid-fade.
    QTimer probe;
    QObject::connect(&probe, &QTimer::timeout, &probe, [&] {
        if (display->Strip() && display->Strip()->windowOpacity() < 1.0 &&
            display->Strip()->windowOpacity() > 0.0)
            busyWhileFading = busyWhileFading || state.TelopBusy;
    });
    probe.start(20);
    display->Start();
    ASSERT_TRUE(spinUntil([&] { return finished == 1; }));
    EXPECT_EQ(steps.size(), 3u); // the tick after Clear ended it
    EXPECT_TRUE(busyWhileFading);
    EXPECT_FALSE(state.TelopBusy);
    EXPECT_EQ(textAtStep.back(), u"長い長い字幕"_s);
    // The next caption starts normally; a Clear while idle left no trace.
    atStep = {};
    // A stop requested while idle must be reset by the next Start, which then runs its single
    // pass.
    state.TelopStop = true;
    steps.clear();
    state.params = caption(u"次"_s, 1);
    display->Start();
    EXPECT_FALSE(state.TelopStop);
    ASSERT_TRUE(spinUntil([&] { return finished == 2; }));
    EXPECT_EQ(passes(), 1);
}

// A second Start while a caption is showing neither restarts it nor picks up the changed message.
TEST_F(DisplayFixture, StartWhileShowingChangesNothingAndZeroSpeedStillMoves) {
    state.params = caption(u"速度ゼロ"_s, 1, 0);
    display->Start();
    state.params.Message = u"other"_s;
    display->Start();
    atStep = [&](std::size_t n) {
        if (n == 2)
            display->Start();
        if (n == 3)
            state.TelopStop = true;
    };
    ASSERT_TRUE(spinUntil([&] { return finished == 1; }));
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(textAtStep.back(), u"速度ゼロ"_s);
    // With speed 0 the text still moves 15 twips, one pixel, at each step.
    EXPECT_EQ(steps[0] - steps[1], 15);
    EXPECT_EQ(steps[1] - steps[2], 15);
}

TEST_F(DisplayFixture, SoundPathFileIsReadAndRecreatedAtEveryStart) {
    const QString file = folder.filePath(u"WaveFilePath.txt"_s);
    // Removed first, so Start has to re-create it with the default chime path.
    ASSERT_TRUE(QFile::remove(file));
    state.params = caption(u"音"_s, 1);
    display->Start();
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_EQ(display->SoundPath(), folder.filePath(u"Telop.wav"_s));
    state.TelopStop = true;
    ASSERT_TRUE(spinUntil([&] { return finished == 1; }));
}

TEST(DovOzuzaWindow, HiddenCaptionedWindowServesTheQueueAndClosesDuringACaption) {
    QTemporaryDir folder;
    telop::DovOzuza window(folder.path(), 0);
    // The window is never shown, yet it must own a native window handle.
    EXPECT_EQ(window.windowTitle(), u"DovOzuza"_s);
    EXPECT_FALSE(window.isVisible());
    EXPECT_NE(window.internalWinId(), WId(0));
    window.Start();
    EXPECT_TRUE(window.QueueCheckActive());
    // A caption queued while idle is picked up by the once-a-second check; closing the
    // window during it, with more queued, ends everything promptly.
    window.State().queue.Append(caption(u"待ち行列"_s, 50, 1), 1);
    window.State().queue.Append(caption(u"残り"_s, 5, 1), 1);
    QElapsedTimer clock;
    clock.start();
    qint64 shownAfter = -1;
    bool checkPausedWhileShowing = false;
    bool closed = false;
    // At the first step this checks that the caption started within 1.5 s of being queued and that
    // the queue check is paused, then schedules the close 200 ms later.
    window.Display().onStep = [&](std::int64_t) {
        if (shownAfter < 0) {
            shownAfter = clock.elapsed();
            checkPausedWhileShowing = !window.QueueCheckActive();
            QTimer::singleShot(200, &window, [&] { closed = window.close(); });
        }
    };
    ASSERT_TRUE(spinUntil([&] { return closed; }, 5000));
    EXPECT_GE(shownAfter, 0);
    EXPECT_LE(shownAfter, 1500);
    EXPECT_TRUE(checkPausedWhileShowing);
    EXPECT_FALSE(window.State().TelopBusy);
    EXPECT_FALSE(tick::IsRunning());
    // Closing ends the 50-pass caption and stops the tick, and the second entry is still waiting.
    EXPECT_EQ(window.State().queue.Count(), 1);
}

TEST_F(DisplayFixture, AMegabyteCaptionStartsAndEndsLikeAnyOther) {
    QString huge;
    // 131072 repeats of an eight-character phrase, 2^20 characters in all, drawn below at the
    // largest 16-bit font size in italic.
    for (int i = 0; i < (1 << 20) / 8; ++i)
        huge += u"長い字幕テキスト"_s;
    state.params = caption(huge, 3, 2);
    state.params.FontSize = 32767;
    state.params.FontItalic = true;
    atStep = [&](std::size_t n) {
        if (n == 3)
            state.TelopStop = true;
    };
    display->Start();
    ASSERT_TRUE(spinUntil([&] { return finished == 1; }, 60000));
    EXPECT_EQ(steps.size(), 3u);
    // Even at size 32767 the strip is no taller than 800 pixels.
    EXPECT_LE(display->Strip()->height(), 800);
}
