// SPDX-License-Identifier: MIT
// Printing in the real Lumikio on an X display of its own, with a cupsd of its own: the
// print button, the confirmation touch, the helper confirming the browser's dialogs, the
// job in the queue, the printed page's text, and the window closing when the queue empties.
#include "platform/cp932.h"
#include "platform/desktop/x11_windows.h"
#include "tests/support/cups_fixture.h"
#include "tests/support/files.h"
#include "tests/support/private_display.h"
#include "tests/support/shipped_settings.h"

#include <QDate>
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

const QString testPage = uR"(<!DOCTYPE html><html><head><meta charset="UTF-8"><style>
body { margin: 0; background: #ffffff; font-size: 28px; }
</style></head><body><p>Lumikio print check 4711</p></body></html>)"_s;

// Only the print button is configured: it takes the first slot of the menu on the right.
const QPoint printButton{947, 112};
// The default print window (480 x 320) is centred on the 1024 x 768 screen.
const QPoint printZone{272 + 130, 224 + 256};
const QPoint acknowledgeZone{272 + 240, 224 + 260};
// The blue title band of every picture, left of its centred words.
const QPoint printWindowBand{300, 245};

class PrintProgram : public test_support::CupsTest {
protected:
    void SetUp() override {
        for (const char* tool : {"Xvfb", "xdotool", "import", "pdftotext"}) {
            if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
                GTEST_SKIP() << tool << " is not installed";
        }
        CupsTest::SetUp();
        if (IsSkipped())
            return;
        ASSERT_TRUE(m_display.ok());
        const QString dist = qEnvironmentVariable("LUMIKIO_DIST_DIR");
        const QDir folder(m_folder.path());
        for (const char* sub : {"html", "log", "run", "sound", "Prt"})
            folder.mkpath(QLatin1String(sub));
        QStringList files{u"Lumikio"_s,         u"Kestrup"_s,         u"html/blank.htm"_s,
                          u"html/sample.pdf"_s, u"sound/click.wav"_s, u"sound/page.wav"_s};
        for (int n = 0; n <= 5; ++n)
            files << u"Prt/印刷確認%1.bmp"_s.arg(n, 2, 10, QLatin1Char('0'));
        for (const QString& name : files) {
            ASSERT_TRUE(QFile::copy(QDir(dist).filePath(name), file(name))) << name.toStdString();
            QFile::setPermissions(file(name), QFile::permissions(QDir(dist).filePath(name)));
        }
        ASSERT_TRUE(test_support::writeFile(file(u"html/test.htm"_s), testPage.toUtf8()));
        ASSERT_TRUE(test_support::writeFile(file(u"WaveFilePath.txt"_s), QByteArray("\r\n")));
        qputenv("DISPLAY", m_display.name().toLocal8Bit());
    }

    // Starts the kiosk on this page with this time limit for printing.
    void start(int limit, const QString& page = u"html/test.htm"_s) {
        const QString dist = qEnvironmentVariable("LUMIKIO_DIST_DIR");

        QMap<QString, QString> values{
            {u"LogPath "_s, file(u"log"_s)},
            {u"StartupURL "_s, QUrl::fromLocalFile(file(page)).toString()},
            {u"HPClickSnd "_s, file(u"sound/page.wav"_s)},
            {u"BtnClickSnd "_s, file(u"sound/click.wav"_s)},
            {u"MenuPosition "_s, u"Right"_s},
            {u"Html_PrintTimeOut "_s, QString::number(limit)},
            {u"PDF_PrintTimeOut "_s, QString::number(limit)}};
        for (int n = 1; n <= 14; ++n)
            values.insert(u"Button %1"_s.arg(n), n == 8 ? u"TRUE"_s : u"False"_s);
        ASSERT_TRUE(test_support::InstallSettings(m_folder.path(),
                                                  test_support::ShippedSettingsWith(dist, values)));

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"DISPLAY"_s, m_display.name());
        env.insert(u"XDG_RUNTIME_DIR"_s, file(u"run"_s));
        env.insert(u"XDG_CONFIG_HOME"_s, file(u"config"_s));
        env.insert(u"HOME"_s, m_folder.path());
        env.insert(u"CUPS_SERVER"_s, cups().socket());
        env.remove(u"QT_QPA_PLATFORM"_s);
        env.remove(u"PRINTER"_s);
        env.remove(u"LPDEST"_s);
        m_kiosk.setProcessEnvironment(env);
        m_kiosk.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_kiosk.start(file(u"Lumikio"_s), {});
        ASSERT_TRUE(m_kiosk.waitForStarted(10000));
        ASSERT_TRUE(PrivateCups::waitFor([this] {
            const QImage s = screen();
            return !s.isNull() && s.pixelColor(600, 500) == QColor(Qt::white);
        })) << "display "
            << m_display.name().toStdString() << " running " << m_display.running()
            << ", kiosk running " << (m_kiosk.state() != QProcess::NotRunning);
    }

    // The text of the one job the printer took, once it has let it go.
    QString printedText() {
        cups().release();
        if (!PrivateCups::waitFor([&] { return !cups().outputs().isEmpty(); }))
            return {};
        return test_support::PdfText(
            cups().output(cups().outputs().first().section(u'-', 1).section(u'.', 0, 0).toInt()));
    }

    // Prints the page shown on a printer that holds the job until the test lets it go: the
    // window waits while the job is held and closes once it has left the queue, the printed
    // document holds the words, and the access log the printing lines in order.
    void printHeldJob(const QString& page, const QString& words) {
        cups().setMode("hold");
        ASSERT_TRUE(openPrintWindow()) << "no print window";
        click(printZone);
        ASSERT_TRUE(PrivateCups::waitFor([] { return PrivateCups::queueLength() == 1; }))
            << logText().toStdString();
        // A dialog may still be closing over it: the window shows again once it has gone.
        EXPECT_TRUE(PrivateCups::waitFor([&] { return printWindowShown(); }))
            << "the window waits while the job is queued";
        EXPECT_FALSE(logText().contains(u"印刷終了"_s));
        EXPECT_TRUE(printedText().contains(words));
        ASSERT_TRUE(PrivateCups::waitFor([&] { return logText().contains(u"印刷終了"_s); }))
            << logText().toStdString();
        EXPECT_TRUE(PrivateCups::waitFor([&] { return !printWindowShown(); }));
        const QString url = QUrl::fromLocalFile(file(page)).toString();
        EXPECT_EQ(printLogLines(),
                  (QStringList{u"印刷ボタン押下    URL= "_s + url, u"印刷開始"_s, u"印刷終了"_s}));
    }

    // The printing lines of today's access log, without their date and time.
    QStringList printLogLines() const {
        QStringList texts;
        for (const QString& line : logText().split(u"\r\n"_s, Qt::SkipEmptyParts))
            texts << line.section(u',', 2);
        return texts.filter(u"印刷"_s);
    }

    void TearDown() override {
        if (m_kiosk.state() != QProcess::NotRunning) {
            qputenv("DISPLAY", m_display.name().toLocal8Bit());
            platform::CloseWindowWithCaption(u"Lumikio"_s);
            if (!m_kiosk.waitForFinished(10000)) {
                m_kiosk.kill();
                m_kiosk.waitForFinished(5000);
            }
        }
        CupsTest::TearDown();
    }

    QString file(const QString& rel) const { return m_folder.filePath(rel); }

    void click(QPoint at) {
        QProcess xdotool;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"DISPLAY"_s, m_display.name());
        xdotool.setProcessEnvironment(env);
        xdotool.start(u"xdotool"_s, {u"mousemove"_s, QString::number(at.x()),
                                     QString::number(at.y()), u"click"_s, u"1"_s});
        xdotool.waitForFinished(10000);
    }

    QImage screen() {
        const QString shot = file(u"screen.png"_s);
        QFile::remove(shot);
        QProcess import;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"DISPLAY"_s, m_display.name());
        import.setProcessEnvironment(env);
        import.start(u"import"_s, {u"-window"_s, u"root"_s, shot});
        import.waitForFinished(10000);
        return QImage(shot);
    }

    // The menu buttons come alive once the start page has loaded; a touch before that does
    // nothing, so the button is touched until the window shows (the modal window then takes
    // the kiosk's input, so a further touch does nothing either).
    bool openPrintWindow() {
        return PrivateCups::waitFor([&] {
            if (printWindowShown())
                return true;
            click(printButton);
            return false;
        });
    }

    bool printWindowShown() {
        const QColor c = screen().pixelColor(printWindowBand);
        return c.blue() > 150 && c.red() < 80;
    }
    // The error screen's title band is red.
    bool errorScreenShown() {
        const QColor c = screen().pixelColor(printWindowBand);
        return c.red() > 150 && c.blue() < 80;
    }

    QString logText() const {
        return platform::fromCp932(test_support::readFile(
            QDir(file(u"log"_s))
                .filePath(u"KL"_s + QDate::currentDate().toString(u"yyMMdd"_s) + u".log"_s)));
    }

    PrivateDisplay m_display;
    QTemporaryDir m_folder;
    QProcess m_kiosk;
};

} // namespace

TEST_F(PrintProgram, PrintButtonPrintsThePageAndTheWindowClosesWhenTheQueueEmpties) {
    ASSERT_NO_FATAL_FAILURE(start(120));
    // The helper confirms the page setup and the preview.
    printHeldJob(u"html/test.htm"_s, u"Lumikio print check 4711"_s);
}

// The shipped PDF document shows in the kiosk and prints through the print dialog.
TEST_F(PrintProgram, ThePdfDocumentPrintsFromThePrintDialog) {
    ASSERT_NO_FATAL_FAILURE(start(120, u"html/sample.pdf"_s));
    printHeldJob(u"html/sample.pdf"_s, u"Lumikio sample document"_s);
}

// Paper runs out while the job prints: the error screen with the printer's words, logged,
// until the visitor acknowledges it.
TEST_F(PrintProgram, PaperOutShowsTheErrorScreenUntilAcknowledged) {
    ASSERT_NO_FATAL_FAILURE(start(120));
    cups().setMode("media-empty");
    ASSERT_TRUE(openPrintWindow()) << "no print window";
    click(printZone);
    ASSERT_TRUE(PrivateCups::waitFor([&] { return logText().contains(u"MSG= "_s); }))
        << logText().toStdString();
    // The printer's words first, then the job's.
    EXPECT_TRUE(logText().contains(u"印刷エラー        MSG= 用紙切れ_"_s))
        << logText().toStdString();
    ASSERT_TRUE(PrivateCups::waitFor([&] { return errorScreenShown(); }));
    click(acknowledgeZone);
    EXPECT_TRUE(PrivateCups::waitFor([&] { return logText().contains(u"印刷エラー確認"_s); }));
    EXPECT_TRUE(PrivateCups::waitFor([&] { return !errorScreenShown(); }));
    EXPECT_FALSE(logText().contains(u"印刷終了"_s));
}

// A missing helper leaves the page setup dialog unanswered; the time limit still closes the
// window, and the dialog goes with it.
TEST_F(PrintProgram, WithoutTheHelperTheWindowClosesAtItsLimitAndLeavesNoDialog) {
    QFile::remove(file(u"Kestrup"_s));
    ASSERT_NO_FATAL_FAILURE(start(4));
    ASSERT_TRUE(openPrintWindow());
    click(printZone);
    ASSERT_TRUE(PrivateCups::waitFor([] {
        return platform::WindowWithCaptionExists(u"ページ設定"_s);
    })) << "the page setup dialog opens";
    ASSERT_TRUE(PrivateCups::waitFor([&] { return logText().contains(u"Html印刷ﾀｲﾑｱｳﾄ"_s); }))
        << logText().toStdString();
    EXPECT_TRUE(PrivateCups::waitFor([] {
        return !platform::FindViewableWindowWithCaption(u"ページ設定"_s) &&
               !platform::FindViewableWindowWithCaption(u"印刷プレビュー"_s);
    }));
    EXPECT_TRUE(PrivateCups::waitFor([&] { return !printWindowShown(); }));
    EXPECT_EQ(PrivateCups::queueLength(), 0);
}
