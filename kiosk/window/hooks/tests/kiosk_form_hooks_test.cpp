// SPDX-License-Identifier: MIT
// The kiosk window's side of the page hooks: a real KioskForm started from a settings file,
// real (window-system) pointer and key events on its page.
#include "input/key_delivery.h"
#include "kiosk/window/hooks/page_hook.h"
#include "kiosk/window/kiosk_form.h"
#include "platform/cp932.h"
#include "platform/web/browser_pane.h"
#include "platform/web/tests/pane_fixture.h"
#include "tests/support/shipped_settings.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Each test gets a fresh temporary program folder: writeProgramFolder fills it and start runs a
// KioskForm over it.
class KioskFormHooks : public ::testing::Test {
protected:
    // rightClick goes into the rBtnClick setting as written; with helpPage false, HelpURL is left
    // empty so F1 has nowhere to go.
    void writeProgramFolder(const QString& rightClick, bool helpPage = true) {
        const QString dist = qEnvironmentVariable("LUMIKIO_DIST_DIR");
        QDir(m_dir.path()).mkpath(u"html"_s);
        QDir(m_dir.path()).mkpath(u"log"_s);
        for (const char* page : {"blank.htm", "sample.htm"})
            QFile::copy(dist + u"/html/"_s + QLatin1String(page),
                        m_dir.filePath(u"html/"_s + QLatin1String(page)));
        // The start page is a single field with no body margin, so page coordinates match the
        // input widget's own.
        QFile page(m_dir.filePath(u"html/field.htm"_s));
        ASSERT_TRUE(page.open(QIODevice::WriteOnly));
        page.write("<html><body style='margin:0'><input id='f' style='width:300px'></body></html>");
        page.close();
        QFile wave(m_dir.filePath(u"WaveFilePath.txt"_s));
        ASSERT_TRUE(wave.open(QIODevice::WriteOnly));
        wave.write("\r\n");
        wave.close();

        // The keys keep their trailing space, the form in which setting lines begin before their
        // value.
        const QMap<QString, QString> values{
            {u"LogPath "_s, m_dir.filePath(u"log"_s)},
            {u"StartupURL "_s, QUrl::fromLocalFile(m_dir.filePath(u"html/field.htm"_s)).toString()},
            {u"HelpURL "_s,
             helpPage ? QUrl::fromLocalFile(m_dir.filePath(u"html/sample.htm"_s)).toString()
                      : QString()},
            {u"rBtnClick "_s, rightClick},
        };
        ASSERT_TRUE(test_support::InstallSettings(m_dir.path(),
                                                  test_support::ShippedSettingsWith(dist, values)));
    }

    // Starts the kiosk and waits for its start page.
    std::unique_ptr<KioskForm> start(const QString& commandLine = {},
                                     KioskServices services = {}) {
        // The spy is connected before Load so that an early DocumentComplete is still counted. The
        // wait also needs the input widget, because tests send their events to it.
        auto form = std::make_unique<KioskForm>(m_dir.path(), commandLine, std::move(services));
        QSignalSpy loaded(form->mainPane(), &platform::BrowserPane::DocumentComplete);
        EXPECT_TRUE(form->Load());
        EXPECT_TRUE(webtest::waitUntil(
            [&] { return loaded.count() > 0 && form->mainPane()->inputWidget() != nullptr; }));
        return form;
    }

    QTemporaryDir m_dir;
};

// A left click on the input widget passes through PageHook::pageMouse. The press records the page
// window, the release runs pageReleased, which sets logNextNavigation and clears
// suppressPageSound, and any mouse button resets the idle count to 0.
TEST_F(KioskFormHooks, HooksAreOnFromStartAndATouchMarksTheNextNavigation) {
    writeProgramFolder(u"TRUE"_s);
    auto form = start();
    ASSERT_NE(form->pageHook(), nullptr);
    EXPECT_TRUE(form->pageHook()->isOn());
    // The hook's rightClickAllowed check keeps the pane's setting in step, so rBtnClick TRUE shows
    // up here as a forbidden menu.
    EXPECT_FALSE(form->mainPane()->contextMenuAllowed()) << "rBtnClick TRUE forbids it";

    QWidget* page = form->mainPane()->inputWidget();
    form->setSuppressPageSound(true);
    ASSERT_FALSE(form->logNextNavigation());
    QTest::mouseClick(page, Qt::LeftButton, Qt::NoModifier, QPoint(400, 300));
    EXPECT_TRUE(form->logNextNavigation());
    EXPECT_FALSE(form->suppressPageSound());
    EXPECT_EQ(form->keyDelivery().LastPageWindow(), page);
    EXPECT_EQ(form->idleCount(), 0);
    form->close();
}

// QTest sends F1 as a spontaneous key, so hardwareKey treats it as a hardware key and runs the
// help action. That action navigates to HelpURL with the page sound suppressed; the first argument
// of BeforeNavigate2 is the URL.
TEST_F(KioskFormHooks, F1OpensTheHelpPageWithoutItsSound) {
    writeProgramFolder(u"TRUE"_s);
    auto form = start();
    QSignalSpy navigations(form->mainPane(), &platform::BrowserPane::BeforeNavigate2);
    form->setSuppressPageSound(false);
    QTest::keyClick(form->mainPane()->inputWidget(), Qt::Key_F1);
    EXPECT_TRUE(form->suppressPageSound());
    ASSERT_GE(navigations.count(), 1);
    EXPECT_TRUE(navigations.first().first().toString().endsWith(u"html/sample.htm"_s));
    form->close();
}

// With an empty HelpURL there is no navigation, and suppressPageSound keeps the false set just
// before the key.
TEST_F(KioskFormHooks, F1WithoutAHelpPageDoesNothing) {
    writeProgramFolder(u"TRUE"_s, false);
    auto form = start();
    QSignalSpy navigations(form->mainPane(), &platform::BrowserPane::BeforeNavigate2);
    form->setSuppressPageSound(false);
    QTest::keyClick(form->mainPane()->inputWidget(), Qt::Key_F1);
    EXPECT_EQ(navigations.count(), 0);
    EXPECT_FALSE(form->suppressPageSound());
    form->close();
}

TEST_F(KioskFormHooks, RightClickSettingOtherThanTrueAllowsTheMenu) {
    writeProgramFolder(u"FALSE"_s);
    auto form = start();
    EXPECT_TRUE(form->mainPane()->contextMenuAllowed());
    form->close();
}

// The Setting command line makes the cmdSetting button available. The editor callback records the
// key mode while it is open: PassKeys (0) then, and TakeKeys (2) again once it has returned.
TEST_F(KioskFormHooks, SettingsEditorGetsTheKeyboardAndGivesItBack) {
    writeProgramFolder(u"TRUE"_s);
    int modeWhileOpen = -1;
    KioskServices services;
    services.settingsEditor = [&](KioskForm& kiosk) {
        modeWhileOpen = kiosk.pageHook()->keyMode();
        return false;
    };
    auto form = start(u"Setting"_s, std::move(services));
    auto* button = form->findChild<QPushButton*>(u"cmdSetting"_s);
    ASSERT_NE(button, nullptr);
    button->click();
    EXPECT_EQ(modeWhileOpen, 0);
    EXPECT_EQ(form->pageHook()->keyMode(), 2);
    form->close();
}

} // namespace
