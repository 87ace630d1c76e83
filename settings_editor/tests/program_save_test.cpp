// SPDX-License-Identifier: MIT
// A save through the editor with the real files of a program folder: the settings file, the
// pointer file, the telop sound path, the call values and the autorun entry.
#include "settings_editor/program_host.h"

#include "editor_fixture.h"
#include "kiosk/settings/settings_file.h"
#include "kiosk/system/autorun.h"
#include "platform/cp932.h"
#include "scripted_ui.h"
#include "telop/sound_path_file.h"
#include "videocall/terminal_parameters.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Each test gets a program folder holding Kiosk.cfg and its pointer, and a separate config folder
// for the autostart entry; SetUp writes both before any window opens.
class ProgramSave : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(program.isValid() && config.isValid() && fixture.isValid());
        // The autorun entry goes to this session's autostart folder: keep it in the test's.
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
        cfgPath = program.filePath(u"Kiosk.cfg"_s);
        // Writes the pointer first, so the program folder names cfgPath; the save test later reads
        // it back unchanged.
        ASSERT_TRUE(settings::WriteSettingsPath(program.path(), cfgPath));
        QFile source(qEnvironmentVariable("LUMIKIO_TEST_DATA") + u"/source.cfg"_s);
        ASSERT_TRUE(source.open(QIODevice::ReadOnly));
        QByteArray bytes = source.readAll();
        // The placeholder is swapped for the fixture root as CP932 bytes, the encoding the file is
        // stored in, so its paths point into this test's fixture.
        bytes.replace("@DIR@", platform::toCp932(fixture.root()));
        QFile target(cfgPath);
        ASSERT_TRUE(target.open(QIODevice::WriteOnly));
        target.write(bytes);
    }
    // Dropped again so the variable does not go on naming the config folder once it is removed
    // with the fixture.
    void TearDown() override { qunsetenv("XDG_CONFIG_HOME"); }

    // Builds the host from the program folder's files rather than from fixed values, so a second
    // call shows exactly what the previous save left on disk.
    std::unique_ptr<SettingsForm> open() {
        SettingsEditorHost host;
        settings_editor::ReadProgramFolderValues(program.path(), host);
        host.commandLine = u"Setting"_s;
        auto form = std::make_unique<SettingsForm>(host, dialogs, writerUi);
        form->prepare();
        form->show();
        return form;
    }

    QTemporaryDir program;
    QTemporaryDir config;
    EditorFixture fixture;
    QString cfgPath;
    ScriptedDialogs dialogs;
    ScriptedWriterUi writerUi;
};

TEST_F(ProgramSave, WritesEveryFileTheEditorShows) {
    auto form = open();
    // A program folder without its own files starts from their defaults.
    EXPECT_EQ(form->findChild<QLineEdit*>(u"txtTelopWavePath"_s)->text(),
              telop::DefaultSoundPath(program.path()));
    EXPECT_EQ(form->findChild<QLineEdit*>(u"txtLimitTime"_s)->text(), u"60"_s);
    EXPECT_FALSE(form->findChild<QCheckBox*>(u"chkAutoRun"_s)->isChecked());

    form->findChild<QLineEdit*>(u"txtTelopWavePath"_s)->setText(fixture.path(u"media/telop.wav"_s));
    form->findChild<QLineEdit*>(u"txtsrvFilePath"_s)->setText(fixture.path(u"calllog"_s));
    QLineEdit* limit = form->findChild<QLineEdit*>(u"txtLimitTime"_s);
    limit->clear();
    // Typed key by key, unlike setText, so the field's typing correction runs as it would for an
    // operator; 120 passes it unchanged.
    QTest::keyClicks(limit, u"120"_s);
    form->findChild<QCheckBox*>(u"chkAutoRun"_s)->click();
    // cmdMenu_1 runs the checks and the save; the asserts below read each file back from disk.
    form->findChild<QPushButton*>(u"cmdMenu_1"_s)->click();

    // An error here means nothing was saved, so the file checks below would only add noise.
    ASSERT_TRUE(dialogs.errors.empty());
    EXPECT_FALSE(form->SettingsCancelled());
    EXPECT_EQ(settings::ReadSettingsPath(program.path()), cfgPath);
    EXPECT_EQ(telop::ReadSoundPath(program.path()), fixture.path(u"media/telop.wav"_s));
    TerminalParameters saved;
    ReadTerminalParameters(program.path(), saved);
    EXPECT_EQ(saved.TvLogFolder, fixture.path(u"calllog"_s));
    EXPECT_EQ(saved.IdleLimit, 120);
    // Only the entry's path is checked: it must name ATRX inside the program folder.
    EXPECT_TRUE(kiosk_system::AutorunQuery().contains(program.path() + u"/ATRX"_s));

    // Opened again, the editor shows what was saved; unticking removes the entry.
    form = open();
    EXPECT_EQ(form->findChild<QLineEdit*>(u"txtLimitTime"_s)->text(), u"120"_s);
    EXPECT_EQ(form->findChild<QLineEdit*>(u"txtsrvFilePath"_s)->text(), fixture.path(u"calllog"_s));
    QCheckBox* autorun = form->findChild<QCheckBox*>(u"chkAutoRun"_s);
    EXPECT_TRUE(autorun->isChecked());
    autorun->click();
    form->findChild<QPushButton*>(u"cmdMenu_1"_s)->click();
    EXPECT_FALSE(form->SettingsCancelled());
    // Empty rather than merely missing this entry, so the save left no other autorun entry behind.
    EXPECT_TRUE(kiosk_system::AutorunQuery().isEmpty());
}

} // namespace
