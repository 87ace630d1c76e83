// SPDX-License-Identifier: MIT
// The kiosk window built from a real settings file and the default skin, in this process.
#include "kiosk/window/kiosk_form.h"
#include "platform/cp932.h"
#include "platform/desktop/double_click.h"
#include "tests/support/shipped_settings.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMap>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using test_support::writeFile;

// A program folder of its own for each test: pages, an empty sound path, a settings file
// that uses the default skin of the build and a log folder inside the temporary folder.
class ProgramFolder {
public:
    explicit ProgramFolder(const QMap<QString, QString>& overrides = {}) {
        // Pages come from the folder named by LUMIKIO_DIST_DIR. The sound-path file holds only a
        // line break, and the settings are the shipped ones with the given overrides applied on
        // top.
        const QString dist = qEnvironmentVariable("LUMIKIO_DIST_DIR");
        QDir(path()).mkpath(QStringLiteral("html"));
        QDir(path()).mkpath(QStringLiteral("log"));
        for (const char* page : {"blank.htm", "sample.htm"}) {
            const QString name = QStringLiteral("html/") + QLatin1String(page);
            QFile::copy(QDir(dist).filePath(name), file(name));
        }
        writeFile(file(QStringLiteral("WaveFilePath.txt")), QByteArray("\r\n"));

        // The log path and start URL are inserted after the overrides, so they replace any
        // override with the same key. For example, an override {"LogPath ", x} still ends up
        // pointing at this folder's log directory.
        QMap<QString, QString> values = overrides;
        values.insert(QStringLiteral("LogPath "), file(QStringLiteral("log")));
        values.insert(QStringLiteral("StartupURL "), QStringLiteral("about:blank"));
        test_support::InstallSettings(path(), test_support::ShippedSettingsWith(dist, values));
    }

    QString path() const { return m_dir.path(); }
    QString file(const QString& name) const { return m_dir.filePath(name); }

private:
    // Each ProgramFolder gets a fresh temporary folder, which QTemporaryDir deletes when it is
    // destroyed. Paths from path() and file() are only good while this object lives.
    QTemporaryDir m_dir;
};

// Answers the next message box and remembers its title and text.
struct BoxWatcher {
    QString title;
    QString text;
    // Must be called before the code that opens the box. A modal box runs its own event loop, so
    // this 50 ms timer fires while the caller is still blocked inside Load().
    void arm() {
        QTimer::singleShot(50, qApp, [this] { poll(); });
    }
    // Checks every 50 ms for a modal QMessageBox. The first one found has its title and text
    // recorded and is closed with Ok, which returns control to whoever opened it. Until a box
    // appears, it keeps re-arming.
    void poll() {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            title = box->windowTitle();
            text = box->text();
            box->done(QMessageBox::Ok);
            return;
        }
        arm();
    }
};

// Searches all descendants by object name and returns null when none matches, so callers check the
// pointer before using it.
QWidget* child(KioskForm& form, const char* name) {
    return form.findChild<QWidget*>(QLatin1String(name));
}

} // namespace

TEST(KioskForm, StartsFullScreenWithTheMenuOnTheRight) {
    ProgramFolder folder;
    KioskForm form(folder.path(), QString());
    ASSERT_TRUE(form.Load());
    QWidget* panel = child(form, "frmPallet");
    QWidget* frame = child(form, "lblBack");
    ASSERT_TRUE(panel && frame);
    // The form is expected to cover the whole primary screen.
    EXPECT_EQ(form.geometry(), QGuiApplication::primaryScreen()->geometry());
    EXPECT_EQ(frame->x(), 0);
    // QRect::right() is x + width - 1, so the panel ends on the form's last pixel column.
    EXPECT_EQ(panel->geometry().right(), form.width() - 1);
    // Together with the frame starting at x 0, this checks that frame and panel tile the width
    // with no gap.
    EXPECT_EQ(frame->width() + panel->width(), form.width());
    EXPECT_TRUE(child(form, "imgLogo")->isVisible());
    // With an empty second constructor argument, the maintenance button stays hidden. The next
    // test passes "Setting" and expects it shown.
    EXPECT_FALSE(child(form, "cmdSetting")->isVisible());
    // Buttons 1..8 of the default settings fill the first slots, disabled until a page loads.
    for (int i = 0; i < 8; ++i) {
        // Builds the names imgBtn0 to imgBtn7. The temporary byte array lives until the end of the
        // full expression, which covers the findChild call.
        QWidget* b = child(form, QStringLiteral("imgBtn%1").arg(i).toLatin1().constData());
        EXPECT_TRUE(b->isVisible()) << i;
        EXPECT_FALSE(b->isEnabled()) << i;
    }
    // The ninth slot has no button in the default settings.
    EXPECT_FALSE(child(form, "imgBtn8")->isVisible());
    // While the form is open, the system double-click time is expected to be 1. Closing the form
    // should restore the value the form saved when it started.
    EXPECT_EQ(platform::DoubleClickTime(), 1);
    form.close();
    EXPECT_EQ(platform::DoubleClickTime(), form.savedDoubleClickTime());
}

TEST(KioskForm, MenuSideAndLogoFollowTheSettings) {
    struct Case {
        const char* position;
        const char* logo;
    } cases[] = {{"Left", "False"}, {"None", "True"}};
    for (const Case& c : cases) {
        ProgramFolder folder({{QStringLiteral("MenuPosition "), QLatin1String(c.position)},
                              {QStringLiteral("LogoView "), QLatin1String(c.logo)}});
        KioskForm form(folder.path(), QStringLiteral("Setting"));
        ASSERT_TRUE(form.Load()) << c.position;
        QWidget* panel = child(form, "frmPallet");
        QWidget* frame = child(form, "lblBack");
        // The "None" case expects the browser frame to span the whole form width.
        if (QLatin1String(c.position) == QLatin1String("Left")) {
            EXPECT_EQ(panel->x(), 0);
            EXPECT_EQ(frame->x(), panel->width());
            EXPECT_TRUE(form.menuOnLeft());
        } else {
            EXPECT_EQ(frame->x(), 0);
            EXPECT_EQ(frame->width(), form.width());
        }
        // isVisibleTo checks visibility relative to the form, whether or not the form itself is on
        // screen.
        EXPECT_EQ(child(form, "imgLogo")->isVisibleTo(&form),
                  QLatin1String(c.logo) == QLatin1String("True"));
        // Maintenance buttons sit at the browser frame's left edge.
        EXPECT_TRUE(child(form, "cmdSetting")->isVisibleTo(&form));
        // The maintenance button is placed 8 pixels in from the frame's left edge, so it follows
        // the frame when the menu is on the left.
        EXPECT_EQ(child(form, "cmdSetting")->x(), frame->x() + 8);
        form.close();
    }
}

TEST(KioskForm, BrokenSettingsEndStartupWithTheErrorBox) {
    // A non-numeric value for a numeric key is expected to make Load fail.
    ProgramFolder folder({{QStringLiteral("ButtonSize "), QStringLiteral("abc")}});
    BoxWatcher watcher;
    // Armed before Load, because Load blocks inside the error box until the watcher closes it.
    watcher.arm();
    bool ended = false;
    KioskForm form(folder.path(), QString());
    // The form is expected to emit ended even when startup fails.
    QObject::connect(&form, &KioskForm::ended, &form, [&] { ended = true; });
    EXPECT_FALSE(form.Load());
    EXPECT_EQ(watcher.title, QStringLiteral("起動エラー"));
    EXPECT_EQ(watcher.text, QStringLiteral("データファイルに問題が発生しました。\r\n"
                                           "確認の上、再度実行して下さい。"));
    EXPECT_TRUE(ended);
    EXPECT_EQ(platform::DoubleClickTime(), form.savedDoubleClickTime());
}

TEST(KioskForm, MissingPointerFileFailsOnceThenTheDefaultIsRead) {
    ProgramFolder folder;
    // Without the pointer file, the first Load fails with the startup error box. The test then
    // expects the file to exist again, so that a second form loads.
    QFile::remove(folder.file(QStringLiteral("cfgPath.dat")));
    {
        BoxWatcher watcher;
        watcher.arm();
        KioskForm form(folder.path(), QString());
        EXPECT_FALSE(form.Load());
        EXPECT_EQ(watcher.title, QStringLiteral("起動エラー"));
    }
    ASSERT_TRUE(QFile::exists(folder.file(QStringLiteral("cfgPath.dat"))));
    KioskForm second(folder.path(), QString());
    EXPECT_TRUE(second.Load());
    second.close();
}
