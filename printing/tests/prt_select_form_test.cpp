// SPDX-License-Identifier: MIT
#include "printing/prt_select_form.h"
#include "printing/tests/fake_print_desk.h"
#include "tests/support/wait.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;
using platform::JobState;
using printing::PrtSelectForm;
using State = PrtSelectForm::State;

namespace {

using test_support::WaitUntil;

// Picture NN is filled with grey level 10 * (NN + 1), so a test can tell which one shows.
QRgb colourOf(int n) {
    // Pictures 0 to 5 get levels 10 to 60, each distinct, so the pixel read by shownColour tells
    // which index is showing.
    return qRgb(10 * (n + 1), 10 * (n + 1), 10 * (n + 1));
}

// The desk's log callback appends to the host's log, so one list holds every line that either of
// them logs, in the order they were written.
class PrtSelectFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        QDir(m_dir.path()).mkpath(u"Prt"_s);
        for (int n = 0; n <= 5; ++n)
            writePicture(n);
        // The two limits differ so a test can tell which one was used from the ",30" or ",60" in
        // the helper's argument.
        m_host.settings().Html_PrintTimeOut = 30;
        m_host.settings().PDF_PrintTimeOut = 60;
    }
    void writePicture(int n) {
        QImage image(480, 320, QImage::Format_RGB32);
        image.fill(colourOf(n));
        // Numbers are zero-padded to two digits, so n = 3 writes "印刷確認03.bmp".
        image.save(m_dir.filePath(u"Prt/印刷確認%1.bmp"_s.arg(n, 2, 10, QLatin1Char('0'))), "BMP");
    }
    PrtSelectForm& open() {
        // The form is kept in m_form so it lives until the fixture ends; a second call would
        // replace it.
        m_form = std::make_unique<PrtSelectForm>(m_host, m_desk);
        m_form->show();
        return *m_form;
    }
    void queueJob(const QString& name, JobState state = JobState::Processing,
                  QStringList reasons = {}) {
        // Job ids count up from 1 in the order the jobs were queued.
        m_desk.queue.snapshot.jobs.append(
            {int(m_desk.queue.snapshot.jobs.size()) + 1, name, state, reasons});
    }
    QRgb shownColour(PrtSelectForm& form) { return form.ilPrtSel().at(form.picture()).pixel(5, 5); }

    QTemporaryDir m_dir;
    FakePrintHost m_host{m_dir.path()};
    FakePrintDesk m_desk{[this](const QString& line) { m_host.log.append(line); }};
    std::unique_ptr<PrtSelectForm> m_form;
};

TEST_F(PrtSelectFormTest, OpensOnTheConfirmationScreen) {
    PrtSelectForm& form = open();
    EXPECT_EQ(form.state(), State::Confirm);
    EXPECT_EQ(form.ilPrtSel().count(), 6);
    EXPECT_EQ(shownColour(form), colourOf(0));
    EXPECT_TRUE(form.zoneVisible(0));
    EXPECT_TRUE(form.zoneVisible(1));
    EXPECT_FALSE(form.zoneVisible(2));
    // Scaled by the screen against the designed 1024 x 768.
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect area = screen->availableGeometry();
    // Width scales by the right edge of the available area over 1024, and height by the full
    // screen height over 768; on a 1024 x 768 screen at x 0 this gives 480 x 320.
    EXPECT_EQ(form.size(), QSize(qRound(480 * (area.x() + area.width()) / 1024.0),
                                 qRound(320 * screen->geometry().height() / 768.0)));
}

TEST_F(PrtSelectFormTest, MissingPicturesLetTheLaterOnesMoveUp) {
    // With 01 and 02 gone the list holds 00, 03, 04 and 05, so index 2 is picture 03.
    QFile::remove(m_dir.filePath(u"Prt/印刷確認01.bmp"_s));
    QFile::remove(m_dir.filePath(u"Prt/印刷確認02.bmp"_s));
    PrtSelectForm& form = open();
    EXPECT_EQ(form.ilPrtSel().count(), 4);
    EXPECT_EQ(form.ilPrtSel().at(2).pixel(5, 5), colourOf(3));
}

TEST_F(PrtSelectFormTest, ZonesShowTheirPressedPicturesWithTheClickSound) {
    PrtSelectForm& form = open();
    // Pressing zone 0 shows picture 2, moving off it shows 1 again, and zone 1 pressed shows 3;
    // each press on a visible zone plays one click sound.
    form.ZonePress(0);
    EXPECT_EQ(form.picture(), 2);
    EXPECT_EQ(m_host.sounds, 1);
    form.ZoneMove(0);
    EXPECT_EQ(form.picture(), 1);
    form.ZonePress(1);
    EXPECT_EQ(form.picture(), 3);
    form.ZonePress(2);
    EXPECT_EQ(m_host.sounds, 2) << "zone 2 is hidden on the confirmation screen";
}

TEST_F(PrtSelectFormTest, CancelClosesAndLogs) {
    PrtSelectForm& form = open();
    // Zone 1 on the confirmation screen cancels.
    form.ZoneClick(1);
    EXPECT_EQ(form.state(), State::Closed);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(m_host.log, QStringList{u"印刷キャンセル"_s});
}

TEST_F(PrtSelectFormTest, PaperOutAtOpeningShowsTheErrorAndZoneTwoCloses) {
    // A printer reason present when the form opens goes straight to the error screen (picture 3).
    // The logged line joins the printer's words and the job's state with "_".
    queueJob(u"old"_s, JobState::Processing, {});
    m_desk.queue.snapshot.printerReasons = {u"media-empty-error"_s};
    PrtSelectForm& form = open();
    EXPECT_EQ(form.state(), State::Error);
    EXPECT_EQ(shownColour(form), colourOf(3));
    EXPECT_TRUE(form.statusText().contains(u"用紙切れ"_s));
    EXPECT_TRUE(form.zoneVisible(2));
    EXPECT_FALSE(form.zoneVisible(0));
    form.ZonePress(2);
    EXPECT_EQ(form.picture(), 5);
    form.ZoneClick(2);
    EXPECT_EQ(form.state(), State::Closed);
    EXPECT_EQ(m_host.log,
              (QStringList{u"印刷エラー        MSG= 用紙切れ_印刷中"_s, u"印刷エラー確認"_s}));
    EXPECT_EQ(m_desk.queue.snapshot.jobs.size(), 1) << "the queue is not touched";
}

TEST_F(PrtSelectFormTest, HtmlPrintRunsTheHelperThenWaitsForTheQueueToEmpty) {
    // The fake queues the job only when the preview starts, so the form sees the queue fill after
    // the page setup step and empty once the test clears it.
    m_desk.onHelperStart = [this](const QString& argument) {
        if (argument.startsWith(u"印刷プレビュー"_s))
            queueJob(u"page.htm"_s);
    };
    PrtSelectForm& form = open();
    form.ZoneClick(0);
    EXPECT_EQ(m_desk.helperStarts, (QStringList{u"ページ設定"_s, u"印刷プレビュー,30"_s}));
    EXPECT_EQ(form.state(), State::Printing);
    EXPECT_EQ(form.picture(), 6);
    EXPECT_FALSE(form.zoneVisible(0));
    ASSERT_TRUE(WaitUntil([&] { return form.lampColour(0).rgb() == PrtSelectForm::LampBlue; }));
    m_desk.queue.snapshot.jobs.clear();
    ASSERT_TRUE(WaitUntil([&] { return form.state() == State::Closed; }));
    EXPECT_EQ(m_host.log, (QStringList{u"印刷開始"_s, u"印刷終了"_s}));
}

TEST_F(PrtSelectFormTest, PrintFrameUsesTheFrameVerb) {
    // PrintFrame -1 replaces the preview verb with the frame verb in the second helper call.
    m_host.settings().PrintFrame = -1;
    queueJob(u"unrelated"_s, JobState::Pending);
    PrtSelectForm& form = open();
    form.ZoneClick(0);
    EXPECT_EQ(m_desk.helperStarts.value(1), u"フレーム印刷,30"_s);
    // An unrelated job already queued ends the wait at once; the window then stays until
    // the queue is empty.
    EXPECT_EQ(form.state(), State::Printing);
}

TEST_F(PrtSelectFormTest, PdfInAnyCaseTakesThePrintDialogPath) {
    // A PDF address skips page setup and preview: only the print verb runs, with the PDF limit of
    // 60, and the desk is asked to look for the "印刷" window.
    m_host.url = u"http://127.0.0.1/files/Guide.pdf"_s;
    m_desk.onHelperStart = [this](const QString&) { queueJob(u"Guide.pdf"_s); };
    PrtSelectForm& form = open();
    form.ZoneClick(0);
    EXPECT_EQ(m_desk.helperStarts, QStringList{u"印刷,60"_s});
    EXPECT_TRUE(m_desk.lookedFor.contains(u"印刷"_s));
    EXPECT_EQ(form.state(), State::Printing);
}

TEST_F(PrtSelectFormTest, ErrorWhilePrintingSwitchesToTheErrorScreen) {
    m_desk.onHelperStart = [this](const QString& argument) {
        if (argument.startsWith(u"印刷プレビュー"_s))
            queueJob(u"page.htm"_s);
    };
    PrtSelectForm& form = open();
    form.ZoneClick(0);
    // A jam reason that appears while printing switches the form to the error screen, with the
    // job's state after the "_".
    m_desk.queue.snapshot.printerReasons = {u"media-jam-error"_s};
    ASSERT_TRUE(WaitUntil([&] { return form.state() == State::Error; }));
    EXPECT_EQ(form.statusText(), u"機器不良_印刷中"_s);
    EXPECT_TRUE(form.zoneVisible(2));
}

TEST_F(PrtSelectFormTest, TimeLimitEndsTheWindowOnThe31stTick) {
    PrtSelectForm& form = open();
    // Thirty ticks leave the confirmation screen open; the 31st closes it and logs the time-out
    // text with the host's default address.
    for (int i = 0; i < 30; ++i)
        form.tmrLimitTick();
    EXPECT_EQ(form.state(), State::Confirm);
    form.tmrLimitTick();
    EXPECT_EQ(form.state(), State::Closed);
    EXPECT_EQ(m_host.log, QStringList{u"Html印刷ﾀｲﾑｱｳﾄ    URL= http://127.0.0.1/page.htm"_s});
}

TEST_F(PrtSelectFormTest, LimitZeroNeverTimesOut) {
    // With a limit of 0, even 200 ticks neither close the window nor log anything.
    m_host.settings().Html_PrintTimeOut = 0;
    PrtSelectForm& form = open();
    for (int i = 0; i < 200; ++i)
        form.tmrLimitTick();
    EXPECT_EQ(form.state(), State::Confirm);
    EXPECT_TRUE(m_host.log.isEmpty());
}

TEST_F(PrtSelectFormTest, TheLimitEndsAStartThatHangs) {
    // With a one-second limit and no print dialog, ZoneClick blocks inside the start until the
    // limit closes the window, so only the start line and the time-out line are logged.
    m_host.settings().PDF_PrintTimeOut = 1;
    m_host.url = u"http://127.0.0.1/a.PDF"_s;
    m_desk.printDialogShown = false; // the print dialog never comes
    PrtSelectForm& form = open();
    form.ZoneClick(0); // returns once the window has closed at its limit
    EXPECT_EQ(form.state(), State::Closed);
    EXPECT_TRUE(m_desk.helperStarts.isEmpty()) << "no step of the start runs after the close";
    EXPECT_EQ(m_host.log,
              (QStringList{u"印刷開始"_s, u"PDF印刷ﾀｲﾑｱｳﾄ    URL= http://127.0.0.1/a.PDF"_s}));
}

TEST_F(PrtSelectFormTest, RunSuspendsTheIdleClockWhileOpen) {
    auto form = std::make_unique<PrtSelectForm>(m_host, m_desk);
    // The single shot runs inside Run's event loop, so it sees the suspend before cancelling ends
    // Run, and the resume is checked after Run returns.
    QTimer::singleShot(0, form.get(), [&] {
        EXPECT_EQ(m_host.suspends, 1);
        EXPECT_EQ(m_host.resumes, 0);
        form->ZoneClick(1);
    });
    form->Run();
    EXPECT_EQ(m_host.resumes, 1);
}

} // namespace
