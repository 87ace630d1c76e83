// SPDX-License-Identifier: MIT
// The pane's print dialogs on a real cupsd of the test's own, confirmed with the Enter key
// as the print helper does.
#include "pane_fixture.h"
#include "tests/support/cups_fixture.h"

#include <QApplication>
#include <QDialog>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QUrl>

using namespace Qt::StringLiterals;
using platform::BrowserPane;
using test_support::WaitUntil;

namespace {

using test_support::PdfText;

// Every test in this file shares one cupsd from the support code; outputs() lists the files it has
// captured and output() reads one job by its number.
PrivateCups& cups() {
    return test_support::SharedCups();
}

// Returns null when no visible top-level window has exactly this title, and also when the matching
// window is not a QDialog, because qobject_cast yields null then.
QDialog* dialogTitled(const QString& title) {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && w->windowTitle() == title)
            return qobject_cast<QDialog*>(w);
    }
    return nullptr;
}

class PanePrintDialogs : public webtest::PaneTest {
protected:
    // When UseSharedCups marks the test skipped, the pane fixture is never set up, so the test
    // body must not run.
    void SetUp() override {
        test_support::UseSharedCups();
        if (IsSkipped())
            return;
        webtest::PaneTest::SetUp();
    }

    // Presses Enter on the dialog with this title once it shows, as the helper would (which
    // presses again while the dialog stays).
    void confirmWhenShown(const QString& title, int presses = 1) {
        // The timer is parented to the pane, so it goes with the pane even if the dialog never
        // shows; it polls every 50 ms.
        auto* timer = new QTimer(m_pane.get());
        QObject::connect(timer, &QTimer::timeout, timer, [timer, title, presses] {
            if (QDialog* d = dialogTitled(title)) {
                // The timer is stopped before the keys are pressed, so a dialog that stays visible
                // gets no further round of presses from a later tick.
                timer->stop();
                timer->deleteLater();
                // All presses reach the same dialog within one tick; with presses 3 the dialog
                // receives Enter three times in a row.
                for (int i = 0; i < presses; ++i)
                    QTest::keyClick(d->focusWidget() ? d->focusWidget() : d, Qt::Key_Return);
            }
        });
        // The polling runs inside whatever blocking call the test makes next, which is why
        // confirmWhenShown is called before that call.
        timer->start(50);
    }

    QByteArray capturedJob() {
        QByteArray job;
        WaitUntil(
            [&] {
                const QStringList files = cups().outputs();
                if (files.isEmpty())
                    return false;
                // The job number is the part of the first output file's name after the first '-'
                // and before the next '.', so "job-7.pdf" gives 7; a name without a number gives
                // 0.
                job = cups().output(files.first().section(u'-', 1).section(u'.', 0, 0).toInt());
                // An empty read keeps the wait going; if the limit of 30000 passes first, the
                // empty job is returned and the caller's check fails.
                return !job.isEmpty();
            },
            30000);
        return job;
    }
};

TEST_F(PanePrintDialogs, PageSetupThenPreviewPrintsThePage) {
    ASSERT_TRUE(
        load(*m_pane, page(u"p.htm"_s, u"<html><body><h1>Kiosk page text</h1></body></html>"_s)));
    confirmWhenShown(u"ページ設定"_s);
    EXPECT_TRUE(m_pane->ExecPageSetup(m_pane.get()));
    confirmWhenShown(u"印刷プレビュー"_s);
    EXPECT_TRUE(m_pane->ExecPrintPreview(m_pane.get()));
    // Once the preview is confirmed and the call has returned, the pane reports no print dialog
    // open.
    EXPECT_FALSE(m_pane->printDialogOpen());
    const QByteArray job = capturedJob();
    EXPECT_TRUE(PdfText(job).contains(u"Kiosk page text"_s))
        << job.left(200).toStdString() << " in " << cups().outFolder().toStdString();
}

TEST_F(PanePrintDialogs, EnterPressedAgainWhileThePreviewPrintsMakesNoSecondJob) {
    ASSERT_TRUE(load(*m_pane, page(u"p.htm"_s, u"<html><body><h1>Once</h1></body></html>"_s)));
    // In "hold" mode the job stays in the queue, so queueLength counts every job that was sent.
    cups().setMode("hold");
    confirmWhenShown(u"印刷プレビュー"_s, 3);
    EXPECT_TRUE(m_pane->ExecPrintPreview(m_pane.get()));
    ASSERT_TRUE(WaitUntil([] { return PrivateCups::queueLength() > 0; }));
    // Whatever the dialog had still planned has run once its window is gone.
    ASSERT_TRUE(WaitUntil([] { return dialogTitled(u"印刷プレビュー"_s) == nullptr; }));
    // Runs events still posted by the closed dialog, so a late second job would already be queued
    // before the count is checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(PrivateCups::queueLength(), 1);
}

TEST_F(PanePrintDialogs, PdfDocumentPrintsFromThePrintDialog) {
    ASSERT_TRUE(
        load(*m_pane, page(u"p.htm"_s, u"<html><body><h1>Words of the PDF</h1></body></html>"_s)));
    const QString pdf = m_dir.filePath(u"doc.pdf"_s);
    ASSERT_TRUE(m_pane->printToPdf(pdf));
    m_pane->setPdfViewerEnabled(true);
    QSignalSpy complete(m_pane.get(), &BrowserPane::DocumentComplete);
    // The viewer is on, so the PDF is shown as a document rather than offered as a download.
    m_pane->Navigate(QUrl::fromLocalFile(pdf).toString());
    ASSERT_TRUE(WaitUntil([&] { return complete.count() > 0; }));

    m_pane->ExecPrint(m_pane.get());
    // For a PDF document ExecPrint returns before its dialog exists, so the confirmer is armed
    // only after the dialog has appeared.
    EXPECT_EQ(dialogTitled(u"印刷"_s), nullptr) << "the dialog shows up after the command returns";
    ASSERT_TRUE(WaitUntil([] { return dialogTitled(u"印刷"_s) != nullptr; }));
    confirmWhenShown(u"印刷"_s);
    EXPECT_TRUE(PdfText(capturedJob()).contains(u"Words of the PDF"_s));
}

TEST_F(PanePrintDialogs, ClosingTheDialogsEndsTheWait) {
    ASSERT_TRUE(load(*m_pane, page(u"p.htm"_s, u"<html><body>p</body></html>"_s)));
    // The zero-delay timer runs inside ExecPageSetup's wait, which has not yet returned; it waits
    // for the dialog there and then closes it.
    QTimer::singleShot(0, m_pane.get(), [this] {
        WaitUntil([] { return dialogTitled(u"ページ設定"_s) != nullptr; });
        m_pane->ClosePrintDialogs();
    });
    // Closing the dialogs makes ExecPageSetup return false and leaves no job in the cupsd.
    EXPECT_FALSE(m_pane->ExecPageSetup(m_pane.get()));
    EXPECT_EQ(dialogTitled(u"ページ設定"_s), nullptr);
    EXPECT_TRUE(cups().outputs().isEmpty());
}

} // namespace
