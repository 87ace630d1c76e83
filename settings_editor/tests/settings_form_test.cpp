// SPDX-License-Identifier: MIT
// The settings editor window driven through its controls, on the offscreen platform.
#include "settings_editor/editor_dialogs.h"
#include "settings_editor/settings_form.h"

#include "editor_fixture.h"
#include "platform/cp932.h"
#include "scripted_ui.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using settings_editor::FieldError;

// Declared in Qt's namespace so googletest finds it by argument-dependent lookup and prints
// QString values as text in failure messages.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}
QT_END_NAMESPACE

namespace settings_editor {
// Same for FieldError: a failed comparison prints page and item instead of raw bytes.
inline void PrintTo(const FieldError& e, std::ostream* os) {
    *os << e.page.toStdString() << " / " << e.item.toStdString();
}
} // namespace settings_editor

namespace {

// Returns empty bytes when the file cannot be opened, so a comparison with expected contents fails
// instead of the test stopping.
QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// An ASSERT here returns from this helper only; the failure is still recorded against the running
// test.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QString testData(const QString& name) {
    return qEnvironmentVariable("LUMIKIO_TEST_DATA") + u'/' + name;
}

// Each test starts with no settings file unless it writes one; the host's callbacks record what
// the form asks of the kiosk instead of carrying it out.
class SettingsFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(program.isValid());
        ASSERT_TRUE(fixture.isValid());
        cfgPath = program.filePath(u"Kiosk.cfg"_s);
        // The pointer file holds cfgPath as CP932 bytes ending in CRLF; the finish test checks it
        // still starts with that path after a save.
        writeFile(program.filePath(u"cfgPath.dat"_s), platform::toCp932(cfgPath) + "\r\n");
        host.programFolder = program.path();
        host.commandLine = u"Setting"_s;
        // Two different values, so the expectation can tell the PDF and HTML timeouts apart if
        // they were swapped.
        host.current.PDF_PrintTimeOut = 99;
        host.current.Html_PrintTimeOut = 98;
        host.telopSoundPath = fixture.path(u"media/telop.wav"_s);
        host.callLogFolder = fixture.path(u"calllog"_s);
        host.callTimeLimit = 90;
        host.savedDoubleClickTime = 400;
        // Recorded in call order: opening shows 400 and mode 0, closing adds 1 and 2, as the open,
        // cancel and finish tests expect.
        host.setDoubleClickTime = [this](int ms) { doubleClickTimes << ms; };
        host.setKeyHookMode = [this](int mode) { hookModes << mode; };
        host.resetIdle = [this] { ++idleResets; };
        // Percent-encoded on purpose: the current-page button must show each %20 as a space.
        host.currentPageUrl = [] { return u"http://host/a%20b/c%20.htm"_s; };
        // The post-save steps only append to steps, so tests can check their order, such as
        // register, telop, terminal in the finish test.
        host.post.autorunExists = [this] { return autorun; };
        host.post.registerAutorun = [this] { steps << u"register"_s; };
        host.post.removeAutorun = [this] { steps << u"remove"_s; };
        host.post.saveTelopSoundPath = [this](const QString& p) { steps << u"telop "_s + p; };
        host.post.saveTerminalParameters = [this](const QString& folder, std::int16_t limit) {
            steps << u"terminal %1 %2"_s.arg(folder).arg(limit);
        };
    }

    // The source file of the save test, its paths pointing into the fixture.
    void writeSourceFile(const QString& path) {
        QByteArray bytes = readFile(testData(u"source.cfg"_s));
        ASSERT_FALSE(bytes.isEmpty());
        bytes.replace("@DIR@", platform::toCp932(fixture.root()));
        writeFile(path, bytes);
    }

    SettingsForm& open() {
        form = std::make_unique<SettingsForm>(host, dialogs, writerUi);
        form->prepare();
        form->show();
        return *form;
    }

    // A missing widget is reported with its name; the pointer is still returned as found.
    template <typename T> T* child(const QString& name) {
        T* w = form->findChild<T*>(name);
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }
    QLineEdit* edit(const QString& name) { return child<QLineEdit>(name); }
    void click(const QString& name) { child<QAbstractButton>(name)->click(); }
    // Sends a focus-out event straight to the field, so its correction on leaving runs without
    // moving the focus elsewhere.
    void leave(QLineEdit* field) {
        QFocusEvent out(QEvent::FocusOut);
        QCoreApplication::sendEvent(field, &out);
    }
    // Deletes one character at a time from the end, so the field reacts to each shorter text as it
    // would for an operator, unlike clear().
    void clearByBackspace(QLineEdit* field) {
        field->end(false);
        while (!field->text().isEmpty())
            QTest::keyClick(field, Qt::Key_Backspace);
    }

    QTemporaryDir program;
    EditorFixture fixture;
    QString cfgPath;
    SettingsEditorHost host;
    ScriptedDialogs dialogs;
    ScriptedWriterUi writerUi;
    std::unique_ptr<SettingsForm> form;
    QList<int> doubleClickTimes;
    QList<int> hookModes;
    int idleResets = 0;
    bool autorun = false;
    QStringList steps;
};

// The window opens on page 0 with the host's values and no file read.
TEST_F(SettingsFormTest, OpeningWithoutASettingsFileKeepsTheInitialValues) {
    open();
    EXPECT_EQ(
        form->windowTitle(),
        u"Harvelo　設定　(Version %1.%2)"_s.arg(LUMIKIO_VERSION_MAJOR).arg(LUMIKIO_VERSION_MINOR));
    EXPECT_EQ(edit(u"cfgFileName"_s)->text(), cfgPath);
    EXPECT_EQ(form->currentPage(), 0);
    EXPECT_TRUE(child<QGroupBox>(u"frmMenu_0"_s)->isVisible());
    EXPECT_FALSE(child<QGroupBox>(u"frmMenu_1"_s)->isVisible());

    // Starts from default fields and sets only what the host supplies, so any other field that
    // strays from its default fails the comparison.
    EditorFields expected;
    expected.txtTelopWavePath = host.telopSoundPath;
    expected.txtsrvFilePath = host.callLogFolder;
    expected.txtLimitTime = u"90"_s;
    expected.PDF_PrintTimeOut = 99;
    expected.Html_PrintTimeOut = 98;
    EXPECT_EQ(form->fields(), expected);
    EXPECT_TRUE(dialogs.errors.empty());

    // Opening applies the host's saved double-click time, 400, and key hook mode 0, once each.
    EXPECT_EQ(doubleClickTimes, QList<int>{400});
    EXPECT_EQ(hookModes, QList<int>{0});
    // Stays true until a save succeeds.
    EXPECT_TRUE(form->SettingsCancelled());
    EXPECT_TRUE(child<QPushButton>(u"setPage_0"_s)->isEnabled());
}

TEST_F(SettingsFormTest, OpeningLoadsTheActiveFileAndTheAutorunState) {
    writeSourceFile(cfgPath);
    autorun = true;
    open();
    const EditorFields f = form->fields();
    EXPECT_TRUE(f.Check1[0]);
    EXPECT_TRUE(f.Check1[9]);
    EXPECT_EQ(f.ShellTxt[0], fixture.path(u"prog/opt1"_s));
    EXPECT_EQ(f.Slider1, 30); // 'ButtonSize : 20' leaves the slider where it was
    EXPECT_EQ(f.btnPosition, -1);
    EXPECT_EQ(f.prtSel, 1); // 'PrintFrame : no'
    EXPECT_EQ(f.txtHome, u"http://例え.jp/ホーム"_s);
    EXPECT_EQ(f.PDF_PrintTimeOut, 45);
    EXPECT_TRUE(f.chkAutoRun);
    // colorValue holds the swatch's colour as a number; the source file gives 0xFF for both.
    EXPECT_EQ(child<QLabel>(u"lblBackColor"_s)->property("colorValue").toInt(), 0xFF);
    EXPECT_EQ(child<QLabel>(u"lblBorderColor"_s)->property("colorValue").toInt(), 0xFF);
    // Option 9 is ticked in the file, so its field is enabled; option 10 is not.
    EXPECT_TRUE(edit(u"ShellTxt_9"_s)->isEnabled());
    EXPECT_FALSE(edit(u"ShellTxt_10"_s)->isEnabled());
}

TEST_F(SettingsFormTest, ASecondFileKeepsTheFieldsItDoesNotName) {
    writeSourceFile(cfgPath);
    open();
    const QString second = program.filePath(u"second.cfg"_s);
    // The second file names only HomeURL and Button 1; Button 1 is Check1_0, and fields it leaves
    // out keep the first file's values, as txtLogFilePath shows.
    writeFile(second, platform::toCp932(u"HomeURL : http://second/\r\nButton 1: False\r\n"_s));
    dialogs.nextFile = second;
    click(u"Command1"_s);
    EXPECT_EQ(edit(u"cfgFileName"_s)->text(), second);
    EXPECT_EQ(edit(u"txtHome"_s)->text(), u"http://second/"_s);
    EXPECT_FALSE(child<QCheckBox>(u"Check1_0"_s)->isChecked());
    EXPECT_EQ(edit(u"txtLogFilePath"_s)->text(), fixture.path(u"log"_s));
    ASSERT_EQ(dialogs.fileStarts.size(), 1u);
    // The dialog opens at the current file: its folder with a trailing slash, its name, and cfg as
    // the suffix.
    EXPECT_EQ(dialogs.fileStarts[0].folder, program.path() + u'/');
    EXPECT_EQ(dialogs.fileStarts[0].fileName, u"Kiosk.cfg"_s);
    EXPECT_EQ(dialogs.fileStarts[0].defaultSuffix, u"cfg"_s);

    // A cancelled dialog changes nothing, and does not reload over the operator's edits.
    edit(u"txtHome"_s)->setText(u"edited"_s);
    dialogs.nextFile.clear();
    click(u"Command1"_s);
    EXPECT_EQ(edit(u"cfgFileName"_s)->text(), second);
    EXPECT_EQ(edit(u"txtHome"_s)->text(), u"edited"_s);
}

TEST_F(SettingsFormTest, EnterInTheFileNameLoadsItAndIsNotTyped) {
    open();
    const QString other = program.filePath(u"other.cfg"_s);
    writeFile(other, "HelpURL : help\r\n");
    QLineEdit* name = edit(u"cfgFileName"_s);
    name->setText(other);
    // Return in the file name field loads the file it names.
    QTest::keyClick(name, Qt::Key_Return);
    EXPECT_EQ(edit(u"txtHelp"_s)->text(), u"help"_s);
    EXPECT_TRUE(form->isVisible()); // Enter never reaches a default button

    // Return in another edit field does not close the window either.
    QTest::keyClick(edit(u"txtKanaBtn"_s), Qt::Key_Return);
    EXPECT_TRUE(form->isVisible());
}

TEST_F(SettingsFormTest, TypingIntoTheIdleLimitCorrectsIt) {
    open();
    QLineEdit* sec = edit(u"txtLimitSec"_s);
    // Typing that would pass 36000 is replaced with 36000: 4000 then 9 makes 40009, and 3600 then
    // 4 makes 36004, both shown as 36000.
    sec->setText(u"4000"_s);
    sec->end(false);
    QTest::keyClicks(sec, u"9"_s);
    EXPECT_EQ(sec->text(), u"36000"_s);

    sec->setText(u"3600"_s);
    sec->end(false);
    QTest::keyClicks(sec, u"4"_s);
    EXPECT_EQ(sec->text(), u"36000"_s);

    clearByBackspace(sec);
    EXPECT_EQ(sec->text(), QString()); // blank while it has the focus
    leave(sec);
    // A field left blank becomes 0 once it loses focus.
    EXPECT_EQ(sec->text(), u"0"_s);

    sec->clear();
    // Only digits and the point stay: 1a2-b.5x keeps 1, 2, the point and 5, giving 12.5; the minus
    // sign is dropped as well.
    QTest::keyClicks(sec, u"1a2-b.5x"_s);
    EXPECT_EQ(sec->text(), u"12.5"_s);
    QTest::keyClick(sec, Qt::Key_Left); // not a character: never filtered
    // Left puts the cursor before the 5, so the 9 goes in between, giving 12.95.
    QTest::keyClicks(sec, u"9"_s);
    EXPECT_EQ(sec->text(), u"12.95"_s);
}

TEST_F(SettingsFormTest, TypingIntoTheCallTimeLimitCorrectsIt) {
    open();
    QLineEdit* time = edit(u"txtLimitTime"_s);
    // Each case gives the keys typed, the text while the field has focus, and the text after it is
    // left.
    const struct {
        const char16_t* keys;
        const char16_t* typed;
        const char16_t* left;
    } cases[] = {
        {u"0123", u"123", u"123"}, {u"1234", u"600", u"600"}, {u"45", u"45", u"60"},
        {u"7.5", u"75", u"75"},    {u"", u"", u"60"},
    };
    for (const auto& c : cases) {
        time->clear();
        QTest::keyClicks(time, QString::fromUtf16(c.keys));
        EXPECT_EQ(time->text(), QString::fromUtf16(c.typed))
            << QString::fromUtf16(c.keys).toStdString();
        leave(time);
        EXPECT_EQ(time->text(), QString::fromUtf16(c.left))
            << QString::fromUtf16(c.keys).toStdString();
    }
}

TEST_F(SettingsFormTest, TypingAColourUpdatesItsSwatch) {
    open();
    QLineEdit* back = edit(u"txtBackColor"_s);
    QLabel* swatch = child<QLabel>(u"lblBackColor"_s);
    // A new form's back colour is white, 0xFFFFFF.
    EXPECT_EQ(swatch->property("colorValue").toInt(), 0xFFFFFF);

    clearByBackspace(back);
    EXPECT_EQ(swatch->property("colorValue").toInt(), 0); // empty is black
    QTest::keyClicks(back, u"abc123"_s);
    EXPECT_EQ(back->text(), u"abc123"_s);
    // The swatch follows each key: the six hex digits abc123 give 0xABC123, and the text keeps the
    // case typed.
    EXPECT_EQ(swatch->property("colorValue").toInt(), 0xABC123);
    QTest::keyClicks(back, u"4"_s);
    // A seventh digit is refused, so the text stays at six.
    EXPECT_EQ(back->text(), u"abc123"_s);

    back->clear();
    QTest::keyClicks(back, u"g0x-F"_s);
    // Characters that are not hex digits are dropped: g, x and the minus go, leaving 0F.
    EXPECT_EQ(back->text(), u"0F"_s);

    back->clear();
    QTest::keyClick(back, Qt::Key_Return);
    // Return on an empty colour field writes 0 and does not close the window.
    EXPECT_EQ(back->text(), u"0"_s);
    EXPECT_TRUE(form->isVisible());

    // Pasted text that is not hexadecimal leaves the swatch as it was.
    QTest::keyClicks(back, u"12"_s);
    back->setText(u"blue"_s);
    EXPECT_EQ(swatch->property("colorValue").toInt(), 0x12);
    back->setText(u"00ABCDEF"_s);
    // The longer text is trimmed to ABCDEF.
    EXPECT_EQ(back->text(), u"ABCDEF"_s);
}

TEST_F(SettingsFormTest, TheColourDialogWritesUpperCaseHex) {
    open();
    dialogs.nextColour = 0xFFFFFF;
    edit(u"txtBorderColor"_s)->setText(u"ff"_s);
    click(u"cmdBdColor"_s);
    EXPECT_EQ(dialogs.colourTitles, QStringList{u"境界色指定"_s});
    // The dialog opens at the field's value: ff is 0xFF.
    EXPECT_EQ(dialogs.colourInitial, 0xFF);
    EXPECT_EQ(edit(u"txtBorderColor"_s)->text(), u"FFFFFF"_s);

    dialogs.nextColour = 0x0000FF;
    click(u"cmdBkColor"_s);
    EXPECT_EQ(dialogs.colourTitles.last(), u"背景色指定"_s);
    // Written without leading zeros: 0x0000FF becomes FF, and the swatch follows the dialog's
    // choice.
    EXPECT_EQ(edit(u"txtBackColor"_s)->text(), u"FF"_s);
    EXPECT_EQ(child<QLabel>(u"lblBackColor"_s)->property("colorValue").toInt(), 0xFF);

    dialogs.nextColour.reset();
    click(u"cmdBkColor"_s);
    // An empty optional, standing for a dismissed dialog, leaves the field as it was.
    EXPECT_EQ(edit(u"txtBackColor"_s)->text(), u"FF"_s);
}

TEST_F(SettingsFormTest, DependentFieldsFollowTheirSwitches) {
    open();
    QCheckBox* option = child<QCheckBox>(u"Check1_11"_s);
    EXPECT_FALSE(edit(u"ShellTxt_11"_s)->isEnabled());
    // Ticking an option enables its path field and browse button; unticking disables the button
    // again.
    option->click();
    EXPECT_TRUE(edit(u"ShellTxt_11"_s)->isEnabled());
    EXPECT_TRUE(child<QPushButton>(u"Command2_11"_s)->isEnabled());
    option->click();
    EXPECT_FALSE(child<QPushButton>(u"Command2_11"_s)->isEnabled());

    // LogEnb_0 turns the log path and its button off, LogEnb_1 turns the path back on.
    click(u"LogEnb_0"_s);
    EXPECT_FALSE(edit(u"txtLogFilePath"_s)->isEnabled());
    EXPECT_FALSE(child<QPushButton>(u"Command11"_s)->isEnabled());
    click(u"LogEnb_1"_s);
    EXPECT_TRUE(edit(u"txtLogFilePath"_s)->isEnabled());

    auto* timeout = child<QComboBox>(u"cboTimeout"_s);
    QLineEdit* program = edit(u"txtTimeOut"_s);
    // Index 2 enables the program field and its button; index 1 disables them but keeps the text,
    // which fields() still returns.
    timeout->setCurrentIndex(2);
    EXPECT_TRUE(program->isEnabled());
    EXPECT_TRUE(child<QPushButton>(u"cmdSelFile"_s)->isEnabled());
    program->setText(u"/opt/prog"_s);
    timeout->setCurrentIndex(1);
    EXPECT_FALSE(program->isEnabled());
    EXPECT_FALSE(child<QPushButton>(u"cmdSelFile"_s)->isEnabled());
    // The disabled field shows a grey base of 0xE0E0E0.
    EXPECT_EQ(program->palette().color(QPalette::Disabled, QPalette::Base), QColor(0xE0E0E0));
    EXPECT_EQ(form->fields().txtTimeOut, u"/opt/prog"_s);
}

TEST_F(SettingsFormTest, TheButtonPreviewFollowsTheSizeSlider) {
    open();
    auto* slider = child<QSlider>(u"Slider1"_s);
    QLabel* preview = child<QLabel>(u"imgBtn"_s);
    slider->setValue(100);
    // At 100 the preview is 150 by 56.
    EXPECT_EQ(preview->size(), QSize(150, 56));
    slider->setValue(30); // 65 %
    // 150 × 0.65 = 97.5 shows as 98, and 56 × 0.65 = 36.4 as 36.
    EXPECT_EQ(preview->size(), QSize(98, 36));
}

TEST_F(SettingsFormTest, CurrentPageCopiesTheAddressWithSpaces) {
    open();
    click(u"setPage_1"_s);
    // The address's %20 sequences are decoded; setPage_1 fills txtHome and leaves txtStartup
    // empty.
    EXPECT_EQ(edit(u"txtHome"_s)->text(), u"http://host/a b/c .htm"_s);
    EXPECT_EQ(edit(u"txtStartup"_s)->text(), QString());

    host.commandLine.clear();
    open();
    // Without the Setting command line the set-page buttons are disabled.
    EXPECT_FALSE(child<QPushButton>(u"setPage_0"_s)->isEnabled());
    EXPECT_FALSE(child<QPushButton>(u"setPage_2"_s)->isEnabled());
}

TEST_F(SettingsFormTest, PageSelectorsShowOnePage) {
    open();
    // Pages are visited out of order; after each click exactly one of the seven frames is visible.
    for (int i : {3, 6, 0, 5}) {
        click(u"MenuSelect_%1"_s.arg(i));
        for (int k = 0; k < 7; ++k)
            EXPECT_EQ(child<QGroupBox>(u"frmMenu_%1"_s.arg(k))->isVisible(), k == i) << i << k;
    }
    EXPECT_EQ(child<QGroupBox>(u"frmMenu_5"_s)->title(), u"TV会議"_s);
}

TEST_F(SettingsFormTest, FolderButtonsAskWithTheirTitles) {
    open();
    dialogs.nextFolder = fixture.path(u"main"_s);
    click(u"Command5"_s);
    EXPECT_EQ(edit(u"txtMainBtn"_s)->text(), fixture.path(u"main"_s));
    click(u"Command13"_s);
    EXPECT_EQ(edit(u"txtsrvFilePath"_s)->text(), fixture.path(u"main"_s));
    dialogs.nextFolder.clear();
    click(u"Command10"_s);
    // An empty answer, standing for a cancelled dialog, leaves the field unchanged, but its title
    // is still recorded.
    EXPECT_EQ(edit(u"txtKanaBtn"_s)->text(), QString());
    EXPECT_EQ(dialogs.folderTitles, (QStringList{u"メインボタンのフォルダを選択してください。"_s,
                                                 u"ログファイルのフォルダを選択してください。"_s,
                                                 u"かなボタンのフォルダを選択してください。"_s}));
}

TEST_F(SettingsFormTest, TheLoadingPreviewAnimatesAndKeepsTheKioskAwake) {
    EditorFixture::touch(fixture.path(u"ac2/loading01.bmp"_s));
    QImage frame(4, 4, QImage::Format_RGB32);
    frame.fill(Qt::red);
    ASSERT_TRUE(frame.save(fixture.path(u"ac2/loading01.bmp"_s), "BMP"));
    // The upper-case name is found too, so frames are matched without regard to case.
    ASSERT_TRUE(frame.save(fixture.path(u"ac2/LOADING03.BMP"_s), "BMP"));
    writeFile(cfgPath, platform::toCp932(u"LogoAC : "_s + fixture.path(u"ac2"_s) + u"\r\n"_s));
    open();
    EXPECT_EQ(form->previewFrameCount(), 3); // replacement logo, frames 01 and 03
    EXPECT_TRUE(form->previewRunning());
    // The running preview calls resetIdle; two calls within ten seconds show that it repeats.
    EXPECT_TRUE(QTest::qWaitFor([&] { return idleResets >= 2; }, 10000));
    EXPECT_FALSE(child<QLabel>(u"imgAC"_s)->pixmap().isNull());

    form->reject();
    // Rejecting the window stops the animation.
    EXPECT_FALSE(form->previewRunning());
}

TEST_F(SettingsFormTest, TheLogoPreviewShowsTheFileOrTheReplacement) {
    open();
    QLabel* logo = child<QLabel>(u"imgLogo"_s);
    EXPECT_TRUE(logo->pixmap().isNull()); // no logo path: an empty picture

    QImage picture(30, 20, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    ASSERT_TRUE(picture.save(fixture.path(u"media/real.bmp"_s), "BMP"));
    QLineEdit* field = edit(u"txtLogoFile"_s);
    // The typed name differs in case from the file written; it still loads, and the field keeps
    // the typed case.
    field->setText(fixture.path(u"media/REAL.BMP"_s));
    EXPECT_TRUE(logo->pixmap().isNull()); // typing alone does not preview
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(logo->pixmap().size(), QSize(30, 20));
    EXPECT_EQ(field->text(), fixture.path(u"media/REAL.BMP"_s));

    dialogs.nextFile = fixture.path(u"media/missing.bmp"_s);
    click(u"Command3"_s);
    EXPECT_EQ(logo->pixmap().size(), QSize(150, 80)); // the kiosk's replacement logo
    // Command3's file dialog offers three filters.
    EXPECT_EQ(dialogs.fileStarts.back().nameFilters.size(), 3);
}

TEST_F(SettingsFormTest, CancelWritesNothingAndRestoresTheKiosk) {
    writeSourceFile(cfgPath);
    const QByteArray before = readFile(cfgPath);
    open();
    edit(u"txtHome"_s)->setText(u"changed"_s);
    // cmdMenu_0 closes without saving: the file bytes are unchanged, no post-save step runs, and
    // the kiosk gets double-click time 1 and hook mode 2.
    click(u"cmdMenu_0"_s);
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(form->SettingsCancelled());
    EXPECT_EQ(readFile(cfgPath), before);
    EXPECT_TRUE(steps.isEmpty());
    EXPECT_EQ(doubleClickTimes, (QList<int>{400, 1}));
    EXPECT_EQ(hookModes, (QList<int>{0, 2}));
}

TEST_F(SettingsFormTest, EscapeKeepsTheEditsAndTheWindowOpen) {
    writeSourceFile(cfgPath);
    open();
    QLineEdit* home = edit(u"txtHome"_s);
    home->setText(u"changed"_s);
    // One Escape in the field and one on the window; neither closes it, rejects it or changes the
    // hook mode.
    QTest::keyClick(home, Qt::Key_Escape);
    QTest::keyClick(form.get(), Qt::Key_Escape);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->result(), 0);
    EXPECT_EQ(home->text(), u"changed"_s);
    EXPECT_EQ(hookModes, QList<int>{0});
    click(u"cmdMenu_0"_s);
    EXPECT_FALSE(form->isVisible());
}

TEST_F(SettingsFormTest, FinishSavesTheFileByteForByte) {
    writeSourceFile(cfgPath);
    open();
    QLineEdit* sec = edit(u"txtLimitSec"_s);
    clearByBackspace(sec);
    // 40009 is typed and corrected to 36000 before the save.
    QTest::keyClicks(sec, u"40009"_s);
    dialogs.nextColour = 0xFFFFFF;
    click(u"cmdBkColor"_s);
    QLineEdit* border = edit(u"txtBorderColor"_s);
    clearByBackspace(border);
    QTest::keyClicks(border, u"abc123"_s);
    // Ticking option 13 enables Command2_13, whose file dialog supplies the program path.
    click(u"Check1_13"_s);
    dialogs.nextFile = fixture.path(u"prog/opt5"_s);
    click(u"Command2_13"_s);
    // The autorun hook reports no entry, so ticking the box makes the save register one.
    click(u"chkAutoRun"_s);
    EXPECT_EQ(dialogs.fileStarts.back().nameFilters,
              QStringList{u"実行ﾌｧｲﾙ(*.exe) (*.exe *.EXE)"_s});

    click(u"cmdMenu_1"_s);

    EXPECT_TRUE(dialogs.errors.empty());
    // The overwrite question is asked once, for the file being saved.
    EXPECT_EQ(writerUi.overwriteQuestions, QStringList{cfgPath});
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(form->SettingsCancelled());

    QByteArray expected = readFile(testData(u"expected_save.cfg"_s));
    expected.replace("@DIR@", platform::toCp932(fixture.root()));
    // The whole file must match expected_save.cfg once its placeholder is set to the fixture root.
    EXPECT_EQ(readFile(cfgPath), expected);
    EXPECT_TRUE(
        readFile(program.filePath(u"cfgPath.dat"_s)).startsWith(platform::toCp932(cfgPath)));
    // The telop and terminal steps carry the host's values, since those fields were not edited: 90
    // is host.callTimeLimit.
    EXPECT_EQ(steps, (QStringList{u"register"_s, u"telop "_s + fixture.path(u"media/telop.wav"_s),
                                  u"terminal %1 90"_s.arg(fixture.path(u"calllog"_s))}));
    EXPECT_EQ(doubleClickTimes, (QList<int>{400, 1}));
    EXPECT_EQ(hookModes, (QList<int>{0, 2}));
}

TEST_F(SettingsFormTest, AFailedCheckShowsItsMessageAndKeepsTheWindowOpen) {
    writeSourceFile(cfgPath);
    const QByteArray before = readFile(cfgPath);
    open();
    edit(u"txtLogoFile"_s)->setText(fixture.path(u"media/none.bmp"_s));
    click(u"cmdMenu_1"_s);
    ASSERT_EQ(dialogs.errors.size(), 1u);
    // The error names the page and the item of the failing field; the save stops before the
    // overwrite question.
    EXPECT_EQ(dialogs.errors[0], (FieldError{u"設定４"_s, u"ロゴ画像"_s}));
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(form->SettingsCancelled());
    EXPECT_EQ(readFile(cfgPath), before);
    EXPECT_TRUE(writerUi.overwriteQuestions.isEmpty());
    EXPECT_EQ(edit(u"txtLogoFile"_s)->text(), fixture.path(u"media/none.bmp"_s));

    // A blank touch-wait picture can never be saved.
    edit(u"txtLogoFile"_s)->clear();
    edit(u"txtATRX_Wait"_s)->clear();
    click(u"cmdMenu_1"_s);
    EXPECT_EQ(dialogs.errors.back(), (FieldError{u"ＡＴＲＸ設定"_s, u"タッチ待画像"_s}));
    EXPECT_TRUE(form->isVisible());
}

TEST_F(SettingsFormTest, DecliningTheOverwriteKeepsFileAndWindow) {
    writeSourceFile(cfgPath);
    const QByteArray before = readFile(cfgPath);
    open();
    edit(u"txtHome"_s)->setText(u"changed"_s);
    writerUi.overwrite = false;
    click(u"cmdMenu_1"_s);
    // Declining keeps the file bytes and the window, runs no post-save step and leaves the edit in
    // place.
    EXPECT_EQ(writerUi.overwriteQuestions.size(), 1);
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(form->SettingsCancelled());
    EXPECT_EQ(readFile(cfgPath), before);
    EXPECT_TRUE(steps.isEmpty());
    EXPECT_EQ(edit(u"txtHome"_s)->text(), u"changed"_s);
}

TEST(FileDialogStart, SplitsThePathAndTheFilter) {
    const auto start = settings_editor::fileDialogStart(
        u"/srv/skin.v2/logo.BMP"_s, u"bmpﾌｧｲﾙ(*.bmp)|*.bmp|全てのﾌｧｲﾙ(*.*)|*.*"_s);
    // The path is split after its last slash, which the folder keeps; the suffix comes from the
    // file name.
    EXPECT_EQ(start.folder, u"/srv/skin.v2/"_s);
    EXPECT_EQ(start.fileName, u"logo.BMP"_s);
    EXPECT_EQ(start.defaultSuffix, u"BMP"_s);
    // Each description|pattern pair becomes one filter; a lower-case pattern gets an upper-case
    // twin, *.bmp *.BMP, while *.* stays alone.
    EXPECT_EQ(start.nameFilters,
              (QStringList{u"bmpﾌｧｲﾙ(*.bmp) (*.bmp *.BMP)"_s, u"全てのﾌｧｲﾙ(*.*) (*.*)"_s}));

    const auto bare = settings_editor::fileDialogStart(u"program"_s, u"x|*.exe"_s);
    // No slash gives no folder, and no dot in the name gives no suffix.
    EXPECT_EQ(bare.folder, QString());
    EXPECT_EQ(bare.fileName, u"program"_s);
    EXPECT_EQ(bare.defaultSuffix, QString());
    const auto dottedFolder = settings_editor::fileDialogStart(u"/a.b/prog"_s, u"x|*.exe"_s);
    // The dot in the folder a.b is not taken as a suffix.
    EXPECT_EQ(dottedFolder.defaultSuffix, QString());
}

} // namespace
