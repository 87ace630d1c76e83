// SPDX-License-Identifier: MIT
// The real Lumikio program in a program folder of its own, on an X display of its own.
#include "platform/cp932.h"
#include "platform/desktop/x11_windows.h"
#include "tests/support/private_display.h"
#include "tests/support/shipped_settings.h"
#include "tests/support/wait.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

#include <functional>

namespace {

using test_support::WaitUntil;

using test_support::readFile;
using test_support::writeFile;

// Runs xwininfo on the given display and returns its report on the window named `name`. Callers
// only search this text, so a failed, missing or slow run reads the same as "not there yet".
QString xwininfo(const QString& display, const QString& name) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display);
    p.setProcessEnvironment(env);
    p.start(QStringLiteral("xwininfo"), {QStringLiteral("-name"), name});
    // The 5 s cap keeps one lookup from stalling the WaitUntil polls that call this again and
    // again.
    p.waitForFinished(5000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Each test gets its own private X display and a fresh temporary program folder. The folder holds
// copies of the built program, the Telop helper and the pages, with settings made from the shipped
// ones. Every process started through start() is kept in m_processes so that TearDown can end it.
class LumikioProgram : public ::testing::Test {
protected:
    void SetUp() override {
        // Without Xvfb the test is skipped rather than failed, since the private display depends
        // on it.
        if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty())
            GTEST_SKIP() << "Xvfb is not installed";
        // m_display is a member, so it is built before SetUp runs, and ok() reports whether its
        // server came up.
        ASSERT_TRUE(m_display.ok());
        // Window lookups of this process go to the private display.
        qputenv("DISPLAY", m_display.name().toLocal8Bit());
        // LUMIKIO_DIST_DIR names the build's output folder. The assertion on the program file
        // stops each test early when the variable is unset or wrong.
        m_dist = qEnvironmentVariable("LUMIKIO_DIST_DIR");
        ASSERT_TRUE(QFile::exists(dist(QStringLiteral("Lumikio"))));

        const QDir folder(m_folder.path());
        folder.mkpath(QStringLiteral("html"));
        folder.mkpath(QStringLiteral("log"));
        folder.mkpath(QStringLiteral("run"));
        // Telop and the pages are copied only when the build produced them. Tests that need Telop
        // check telopShipped() and skip without it.
        for (const char* name : {"Lumikio", "Telop", "html/blank.htm", "html/sample.htm"}) {
            const QString rel = QLatin1String(name);
            if (QFile::exists(dist(rel))) {
                ASSERT_TRUE(QFile::copy(dist(rel), file(rel))) << name;
            }
        }
        // The permissions are taken from the originals so that the copied program keeps the
        // build's execute bits.
        QFile::setPermissions(file(QStringLiteral("Lumikio")),
                              QFile::permissions(dist(QStringLiteral("Lumikio"))));
        if (QFile::exists(file(QStringLiteral("Telop"))))
            QFile::setPermissions(file(QStringLiteral("Telop")),
                                  QFile::permissions(dist(QStringLiteral("Telop"))));
        ASSERT_TRUE(writeFile(file(QStringLiteral("WaveFilePath.txt")), QByteArray("\r\n")));
        // Every test starts from valid settings. A test that wants broken ones calls writeSettings
        // again or edits Default.cfg after this.
        writeSettings({});
    }

    // Kills whatever is still running, waiting up to 5 s for each process, then frees every
    // QProcess. This happens before the members, the temporary folder among them, are destroyed.
    void TearDown() override {
        for (QProcess* p : m_processes) {
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished(5000);
            }
            delete p;
        }
        // The test does not start Telop itself, so Telop is not in m_processes. pkill -f matches
        // the full command line against this test's folder path, so it ends only this test's copy.
        QProcess::execute(QStringLiteral("pkill"),
                          {QStringLiteral("-f"), m_folder.path() + QStringLiteral("/Telop")});
    }

    QString dist(const QString& rel) const { return QDir(m_dist).filePath(rel); }
    QString file(const QString& rel) const { return m_folder.filePath(rel); }

    // The shipped settings with this folder's log and start page, and `changes` applied.
    void writeSettings(const QMap<QString, QString>& changes) {
        // `changes` is copied and then LogPath and StartupURL are inserted over it, so a caller
        // can never override those two keys. The keys are passed with their trailing space.
        QMap<QString, QString> values = changes;
        values.insert(QStringLiteral("LogPath "), file(QStringLiteral("log")));
        values.insert(QStringLiteral("StartupURL "),
                      QUrl::fromLocalFile(file(QStringLiteral("html/sample.htm"))).toString());
        // An ASSERT inside this void helper only returns from writeSettings; the calling test
        // carries on after a failure.
        ASSERT_TRUE(test_support::InstallSettings(
            m_folder.path(), test_support::ShippedSettingsWith(m_dist, values)));
    }

    // Starts the copied program on the private display. Its runtime, config and home folders all
    // lie inside the temporary folder. QT_QPA_PLATFORM is removed so an inherited platform choice
    // cannot keep it off X. The QProcess is owned by m_processes and deleted in TearDown.
    QProcess* start(const QStringList& args = {}) {
        auto* p = new QProcess;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), m_display.name());
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), file(QStringLiteral("run")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), file(QStringLiteral("config")));
        env.insert(QStringLiteral("HOME"), m_folder.path());
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        p->setProcessEnvironment(env);
        // The program's stderr is forwarded to the test's own output; stdout stays buffered and
        // unread.
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(file(QStringLiteral("Lumikio")), args);
        // The result of waitForStarted is not checked. A start that failed leaves a process that
        // ends() reports as finished.
        p->waitForStarted(10000);
        m_processes.append(p);
        return p;
    }

    bool telopShipped() const { return QFile::exists(file(QStringLiteral("Telop"))); }
    // Looks up windows on whatever DISPLAY this process has, which SetUp points at the private
    // display.
    static bool exists(const QString& caption) {
        return platform::WindowWithCaptionExists(caption);
    }
    // True at once for a process that has already finished; otherwise waits up to `ms`.
    static bool ends(QProcess* p, int ms) {
        return p->state() == QProcess::NotRunning || p->waitForFinished(ms);
    }

    PrivateDisplay m_display;
    QTemporaryDir m_folder;
    QString m_dist;
    QList<QProcess*> m_processes;
};

const QString Kiosk = QStringLiteral("Lumikio");
// Caption of Telop's window.
const QString Telop = QStringLiteral("DovOzuza");
const QString StartupError = QStringLiteral("起動エラー");

} // namespace

// The first start must map a full-screen window and, when Telop is built, bring up Telop's window.
// A second start must end by itself with code 0 while the first keeps running. Closing the kiosk
// window must end both the kiosk and Telop.
TEST_F(LumikioProgram, OpensFullScreenStartsTelopAndASecondStartEndsAtOnce) {
    QProcess* kiosk = start();
    const QString display = m_display.name();
    // The window exists unmapped while it builds itself; then it covers the whole screen.
    EXPECT_TRUE(WaitUntil([&] {
        const QString info = xwininfo(display, Kiosk);
        // The window must cover the private display's whole screen from the origin, not merely
        // exist.
        return info.contains(QStringLiteral("IsViewable")) &&
               info.contains(QStringLiteral("-geometry 1024x768+0+0"));
    }));
    if (telopShipped()) {
        EXPECT_TRUE(WaitUntil([] { return exists(Telop); }));
    }

    QProcess* second = start();
    // A second instance must quit within 10 s with exit code 0 instead of opening another window.
    EXPECT_TRUE(ends(second, 10000));
    EXPECT_EQ(second->exitCode(), 0);
    EXPECT_EQ(kiosk->state(), QProcess::Running);

    // The close request goes through the window, as another program's would. The kiosk then has 15
    // s to exit.
    ASSERT_TRUE(platform::CloseWindowWithCaption(Kiosk));
    EXPECT_TRUE(ends(kiosk, 15000));
    EXPECT_TRUE(WaitUntil([] { return !exists(Telop); })) << "Telop closes with the kiosk";
}

// A window captioned ATRX is put up before the kiosk starts. While it is present, closing the
// kiosk must leave Telop running.
TEST_F(LumikioProgram, TelopStaysWhileTheAttractScreenRuns) {
    if (!telopShipped())
        GTEST_SKIP() << "Telop is not built";
    QProcess attract;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), m_display.name());
    attract.setProcessEnvironment(env);
    attract.start(QStringLiteral("xmessage"),
                  {QStringLiteral("-title"), QStringLiteral("ATRX"), QStringLiteral("attract")});
    ASSERT_TRUE(WaitUntil([] { return exists(QStringLiteral("ATRX")); }));

    QProcess* kiosk = start();
    ASSERT_TRUE(WaitUntil([] { return exists(Kiosk) && exists(Telop); }));
    ASSERT_TRUE(platform::CloseWindowWithCaption(Kiosk));
    EXPECT_TRUE(ends(kiosk, 15000));
    // Telop gets a full second after the kiosk ends; a late close would still fail the check
    // below.
    QThread::msleep(1000);
    EXPECT_TRUE(exists(Telop));
    // `attract` is not in m_processes, so it is ended here. Telop is left for TearDown's pkill.
    attract.kill();
    attract.waitForFinished(3000);
}

TEST_F(LumikioProgram, BrokenSettingsShowTheStartupErrorAndEnd) {
    // A LimitSec value that is not a number must make the settings unusable.
    writeSettings({{QStringLiteral("LimitSec "), QStringLiteral("ten")}});
    QProcess* kiosk = start();
    ASSERT_TRUE(WaitUntil([] { return exists(StartupError); }));
    // This passes when the kiosk window is absent, and also when it exists but was never mapped.
    EXPECT_FALSE(
        exists(Kiosk) &&
        xwininfo(m_display.name(), Kiosk).contains(QStringLiteral("Map State: IsViewable")));
    ASSERT_TRUE(platform::CloseWindowWithCaption(StartupError));
    EXPECT_TRUE(ends(kiosk, 15000));
    // Closing the startup error ends the program normally, with code 0.
    EXPECT_EQ(kiosk->exitCode(), 0);
}

// Other programs reach the kiosk through its window (a close request, say). A window replaced
// when the start page draws its first picture would lose what they sent the first one.
TEST_F(LumikioProgram, TheKioskKeepsOneWindowFromItsCreationOn) {
    // Telop's window is the sign that the start page has loaded. Without it the test cannot tell
    // when to stop watching.
    if (!telopShipped())
        GTEST_SKIP() << "Telop, started once the start page has loaded, is not built";
    start();
    QSet<quint64> windows;
    // Each poll records the id of the window captioned as the kiosk. A window replaced during
    // startup would leave a second id in the set.
    ASSERT_TRUE(WaitUntil([&] {
        if (const quint64 w = platform::FindWindowWithCaption(Kiosk))
            windows.insert(w);
        return exists(Telop);
    }));
    // One last lookup after Telop appears. A 0 returned for a missing window would also add a
    // second entry and fail the check.
    windows.insert(platform::FindWindowWithCaption(Kiosk));
    EXPECT_EQ(windows.size(), 1);
}

TEST_F(LumikioProgram, MissingPointerFileIsCreatedAndTheNextStartWorks) {
    // With no cfgPath.dat, the first start must show the startup error and write the file. The
    // file must be CP932, naming Default.cfg in the program folder followed by CRLF. The second
    // start must then open normally.
    QFile::remove(file(QStringLiteral("cfgPath.dat")));
    QProcess* first = start();
    ASSERT_TRUE(WaitUntil([] { return exists(StartupError); }));
    // The result is not checked here; the ends() assertion below catches an error window that did
    // not close.
    platform::CloseWindowWithCaption(StartupError);
    ASSERT_TRUE(ends(first, 15000));
    EXPECT_EQ(platform::fromCp932(readFile(file(QStringLiteral("cfgPath.dat")))),
              file(QStringLiteral("Default.cfg")) + QStringLiteral("\r\n"));

    QProcess* second = start();
    const QString display = m_display.name();
    EXPECT_TRUE(
        WaitUntil([&] { return xwininfo(display, Kiosk).contains(QStringLiteral("IsViewable")); }));
    EXPECT_FALSE(exists(StartupError));
    platform::CloseWindowWithCaption(Kiosk);
    EXPECT_TRUE(ends(second, 15000));
}

TEST_F(LumikioProgram, MaintenanceStartOnBrokenSettingsOpensTheEditorWhoseSaveMendsThem) {
    // xdotool is needed to press the editor's buttons by screen position.
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        GTEST_SKIP() << "xdotool is not installed";
    // A bad value after every good line: the kiosk's reader fails, the editor's loader keeps
    // everything before it, and saving writes the file without it.
    const QString cfg = file(QStringLiteral("Default.cfg"));
    QFile broken(cfg);
    // Opening in append mode keeps every shipped line intact and puts the bad value after them.
    ASSERT_TRUE(broken.open(QIODevice::Append));
    broken.write("\r\nFontSize : x\r\n");
    broken.close();

    // With the "Setting" argument the editor opens even though the settings are broken, so no
    // startup error may appear.
    QProcess* kiosk = start({QStringLiteral("Setting")});
    // The caption carries the build's version numbers and its exact full-width spaces, so the
    // lookup follows version changes.
    const QString editor = QStringLiteral("Harvelo　設定　(Version %1.%2)")
                               .arg(LUMIKIO_VERSION_MAJOR)
                               .arg(LUMIKIO_VERSION_MINOR);
    ASSERT_TRUE(WaitUntil([&] { return exists(editor); }));
    EXPECT_FALSE(exists(StartupError));

    // The editor stands alone at the screen's top-left corner; press its finish button, then
    // answer the overwrite question with Yes.
    const QString display = m_display.name();
    // Moves the pointer on the private display and presses button 1 there, waiting up to 5 s for
    // xdotool.
    auto click = [&](int x, int y) {
        QProcess tool;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), display);
        tool.setProcessEnvironment(env);
        tool.start(QStringLiteral("xdotool"),
                   {QStringLiteral("mousemove"), QString::number(x), QString::number(y),
                    QStringLiteral("click"), QStringLiteral("1")});
        tool.waitForFinished(5000);
    };
    // The pauses give the editor time to draw and the overwrite question time to appear. The
    // positions are fixed, so a change to the editor's layout or the screen size breaks them.
    QThread::msleep(1000);
    click(768, 619);
    QThread::msleep(1500);
    click(484, 298);
    // Saving ends the whole process within 20 s, and the file must no longer hold the bad line.
    EXPECT_TRUE(ends(kiosk, 20000));
    EXPECT_FALSE(readFile(cfg).contains("FontSize : x"));

    // The mended file must let a plain start open the kiosk with no startup error.
    QProcess* next = start();
    EXPECT_TRUE(
        WaitUntil([&] { return xwininfo(display, Kiosk).contains(QStringLiteral("IsViewable")); }));
    EXPECT_FALSE(exists(StartupError));
    platform::CloseWindowWithCaption(Kiosk);
    EXPECT_TRUE(ends(next, 15000));
}
