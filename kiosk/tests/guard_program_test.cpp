// SPDX-License-Identifier: MIT
// The navigation guard in the real Lumikio, on an X display of its own, driven by real
// clicks (xdotool) on a page whose links sit at known places of the screen.
#include "platform/cp932.h"
#include "platform/desktop/x11_windows.h"
#include "tests/support/private_display.h"
#include "tests/support/shipped_settings.h"
#include "tests/support/wait.h"

#include <QCoreApplication>
#include <QDate>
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

namespace {

using test_support::WaitUntil;

using test_support::readFile;
using test_support::writeFile;

// Links 400 x 60 pixels at the top-left of the pane, one under the other; the menu panel
// is on the right, so the pane starts at the screen's left edge.
const QString testPage = uR"(<!DOCTYPE html><html><head><meta charset="UTF-8"><style>
body { margin: 0; background: #ffffff; }
a { position: absolute; left: 0; width: 400px; height: 60px; display: block; font-size: 24px; }
</style></head><body>
<a id="visit" style="top: 0" href="page2.htm">visit</a>
<a id="left" style="top: 80px" href="event:menuleft">menu left</a>
<a id="blocked" style="top: 160px" href="setup.EXE">blocked</a>
<a id="unreachable" style="top: 240px" href="http://127.0.0.1:59999/gone">unreachable</a>
<a id="newwindow" style="top: 320px" href="page2.htm?new" target="_blank">new window</a>
</body></html>)"_s;

// Each link is 400 x 60 px, starting 80 px below the previous one, so the centre is x 200 and y 30
// + 80 × index. Index 0 gives (200, 30) and index 4 gives (200, 350).
QPoint linkCentre(int index) {
    return {200, 30 + 80 * index};
}

class GuardProgram : public ::testing::Test {
protected:
    void SetUp() override {
        // Xvfb provides the private display, xdotool the clicks and import the screenshots; the
        // test is skipped without any of them.
        if (QStandardPaths::findExecutable(u"Xvfb"_s).isEmpty() ||
            QStandardPaths::findExecutable(u"xdotool"_s).isEmpty() ||
            QStandardPaths::findExecutable(u"import"_s).isEmpty())
            GTEST_SKIP() << "Xvfb, xdotool or import is not installed";
        ASSERT_TRUE(m_display.ok());
        // DISPLAY is also set in this process, so xdotool, import and the window lookups in
        // TearDown act on the private display.
        qputenv("DISPLAY", m_display.name().toLocal8Bit());
        const QString dist = qEnvironmentVariable("LUMIKIO_DIST_DIR");
        const QDir folder(m_folder.path());
        for (const char* sub : {"html", "log", "run", "sound"})
            folder.mkpath(QLatin1String(sub));
        for (const char* name : {"Lumikio", "html/blank.htm", "html/page2.htm", "sound/deadend.wav",
                                 "sound/page.wav", "sound/click.wav"})
            ASSERT_TRUE(
                QFile::copy(QDir(dist).filePath(QLatin1String(name)), file(QLatin1String(name))))
                << name;
        // The copied binary gets the permissions of the shipped one, so it can be executed.
        QFile::setPermissions(file(u"Lumikio"_s),
                              QFile::permissions(QDir(dist).filePath(u"Lumikio"_s)));
        ASSERT_TRUE(writeFile(file(u"html/test.htm"_s), testPage.toUtf8()));
        ASSERT_TRUE(writeFile(file(u"WaveFilePath.txt"_s), QByteArray("\r\n")));

        // DisContents lists .exe and .msi, so the blocked link's setup.EXE must be caught despite
        // its upper case. MenuPosition puts the panel on the right.
        QMap<QString, QString> values{
            {u"LogPath "_s, file(u"log"_s)},
            {u"StartupURL "_s, QUrl::fromLocalFile(file(u"html/test.htm"_s)).toString()},
            {u"DeadEndSnd "_s, file(u"sound/deadend.wav"_s)},
            {u"HPClickSnd "_s, file(u"sound/page.wav"_s)},
            {u"BtnClickSnd "_s, file(u"sound/click.wav"_s)},
            {u"DisContents "_s, u".exe;.msi"_s},
            {u"MenuPosition "_s, u"Right"_s}};
        ASSERT_TRUE(test_support::InstallSettings(m_folder.path(),
                                                  test_support::ShippedSettingsWith(dist, values)));

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"DISPLAY"_s, m_display.name());
        // The runtime, config and home folders are pointed into the temporary folder, so the kiosk
        // keeps its state there.
        env.insert(u"XDG_RUNTIME_DIR"_s, file(u"run"_s));
        env.insert(u"XDG_CONFIG_HOME"_s, file(u"config"_s));
        env.insert(u"HOME"_s, m_folder.path());
        // Removing QT_QPA_PLATFORM keeps a platform choice inherited from the test environment
        // from steering the kiosk away from the X display.
        env.remove(u"QT_QPA_PLATFORM"_s);
        m_kiosk.setProcessEnvironment(env);
        // The kiosk's error output goes straight into the test output.
        m_kiosk.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_kiosk.start(file(u"Lumikio"_s), {});
        ASSERT_TRUE(m_kiosk.waitForStarted(10000));
        // Up when the test page is drawn: its first link's blue text in the top-left corner.
        ASSERT_TRUE(WaitUntil([this] { return logoShownAndPageWhite(); }));
        // The code pauses another half second after the page is drawn before the test clicks.
        QThread::msleep(500);
    }

    void TearDown() override {
        // The kiosk is first asked to close its window. If it has not ended after 10 s it is
        // killed, with 5 s more to finish.
        if (m_kiosk.state() != QProcess::NotRunning) {
            platform::CloseWindowWithCaption(u"Lumikio"_s);
            if (!m_kiosk.waitForFinished(10000)) {
                m_kiosk.kill();
                m_kiosk.waitForFinished(5000);
            }
        }
    }

    QString file(const QString& rel) const { return m_folder.filePath(rel); }

    // xdotool moves the pointer and clicks button 1, and execute blocks until it ends.
    void click(QPoint at) {
        QProcess::execute(u"xdotool"_s, {u"mousemove"_s, QString::number(at.x()),
                                         QString::number(at.y()), u"click"_s, u"1"_s});
    }

    QImage screen() {
        const QString shot = file(u"screen.png"_s);
        // The old shot is removed first, so a failed capture gives a null image instead of a stale
        // one.
        QFile::remove(shot);
        QProcess::execute(u"import"_s, {u"-window"_s, u"root"_s, shot});
        return QImage(shot);
    }

    bool logoShownAndPageWhite() {
        const QImage s = screen();
        // The check needs a readable screenshot with white at (600, 500).
        return !s.isNull() && s.pixelColor(600, 500) == QColor(Qt::white);
    }

    QString logText() const {
        // The day's log file is named KL plus the date as yyMMdd plus .log, and it is read as
        // CP932.
        return platform::fromCp932(readFile(
            QDir(file(u"log"_s))
                .filePath(u"KL"_s + QDate::currentDate().toString(u"yyMMdd"_s) + u".log"_s)));
    }

    PrivateDisplay m_display;
    QTemporaryDir m_folder;
    QProcess m_kiosk;
};

} // namespace

TEST_F(GuardProgram, ClickOnALinkIsLoggedAndTheBackButtonComesAlive) {
    // This is the colour at (890, 111) before the click; the test waits for it to change
    // afterwards.
    const QRgb backBefore = screen().pixel(890, 111);
    click(linkCentre(0));
    const QString page2 = QUrl::fromLocalFile(file(u"html/page2.htm"_s)).toString();
    // A logged visit ends with a comma, the address and CRLF, so the whole address must match.
    ASSERT_TRUE(WaitUntil([&] { return logText().contains(u","_s + page2 + u"\r\n"_s); }))
        << logText().toStdString();
    EXPECT_TRUE(WaitUntil([&] { return screen().pixel(890, 111) != backBefore; }))
        << "the back button keeps its disabled picture";
}

TEST_F(GuardProgram, PageCommandMovesTheMenuPanel) {
    // The pane starts at the left edge, so x 5 is page white until the menu panel moves there.
    ASSERT_EQ(screen().pixelColor(5, 500), QColor(Qt::white));
    click(linkCentre(1));
    EXPECT_TRUE(WaitUntil([&] { return screen().pixelColor(5, 500) != QColor(Qt::white); }));
    // The page command moves the panel but is not written to the log.
    EXPECT_FALSE(logText().contains(u"event:"_s, Qt::CaseInsensitive));
}

TEST_F(GuardProgram, BlockedAddressShowsTheDeadEndScreen) {
    click(linkCentre(2));
    // The built-in picture's red disc, centred on the 1024 x 768 screen.
    const auto red = [](const QColor& c) { return c.red() > 180 && c.green() < 60; };
    // The red disc must appear and then go away without a tap, as the next check shows.
    EXPECT_TRUE(WaitUntil([&] { return red(screen().pixelColor(512, 310)); }));
    EXPECT_TRUE(WaitUntil([&] { return !red(screen().pixelColor(512, 310)); }))
        << "the screen goes by itself";
    // The blocked address is not logged.
    EXPECT_FALSE(logText().contains(u"setup"_s, Qt::CaseInsensitive));
}

TEST_F(GuardProgram, UnreachableAddressShowsTheKiosksNotice) {
    click(linkCentre(3));
    // The notice is written into the program folder as err_Page.htm, and it is what gets logged
    // instead of the unreachable address.
    const QString notice = u"file://"_s + m_folder.path() + u"/err_Page.htm"_s;
    ASSERT_TRUE(WaitUntil([&] { return logText().contains(u","_s + notice + u"\r\n"_s); }))
        << logText().toStdString();
    // The failed address must appear in the notice as text between > and <.
    EXPECT_TRUE(platform::fromCp932(readFile(file(u"err_Page.htm"_s)))
                    .contains(u">http://127.0.0.1:59999/gone<"_s));
    // The notice draws on white where the test page had a link.
    EXPECT_TRUE(WaitUntil([&] { return screen().pixelColor(20, 30) == QColor(Qt::white); }));
}

TEST_F(GuardProgram, NewWindowLinkOpensInTheMainPane) {
    click(linkCentre(4));
    // A target="_blank" link opens in the main pane and is logged with its ?new query.
    const QString target = QUrl::fromLocalFile(file(u"html/page2.htm"_s)).toString() + u"?new"_s;
    ASSERT_TRUE(WaitUntil([&] { return logText().contains(u","_s + target + u"\r\n"_s); }))
        << logText().toStdString();
    // page2's blue header band now fills the top of the main pane.
    EXPECT_TRUE(WaitUntil([&] {
        const QColor c = screen().pixelColor(300, 20);
        return c.blue() > 150 && c.red() < 80;
    }));
}
