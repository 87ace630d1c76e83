// SPDX-License-Identifier: MIT
#include "kiosk/settings/file_errors.h"
#include "kiosk/settings/settings_file.h"
#include "kiosk/settings/settings_line.h"
#include "kiosk/settings/settings_writer.h"
#include "platform/cp932.h"
#include "settings_fixture.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <deque>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>

using namespace Qt::StringLiterals;
using namespace settings_fixture;

namespace {

// Answers scripted by the test; records what the writer asked.
class ScriptedUi : public settings::SettingsWriterUi {
public:
    // What confirmOverwrite returns: false makes the writer stop before writing, leaving the old
    // file, the active path and the post steps untouched.
    bool overwriteAnswer = true;
    // Each callback receives the error number and may change the disk before it returns the writer
    // code, as the retry tests do when they create the folder or lift the size limit.
    std::deque<std::function<int(int)>> errorAnswers; // consumed one per dialog
    QStringList overwriteQuestions;
    // Error numbers in the order the writer asked for dialogs, including those answered from an
    // empty queue.
    std::vector<int> errorDialogs;
    // Keys as the writer passes them, with any trailing spaces kept, for example "LogPath ".
    QStringList unwritableKeys;

    bool confirmOverwrite(const QString& fileName) override {
        overwriteQuestions << fileName;
        return overwriteAnswer;
    }
    int fileErrorDialog(int errorNumber) override {
        // The number is logged before an answer is taken, so a test sees every dialog even after
        // the script has run out.
        errorDialogs.push_back(errorNumber);
        // With nothing scripted the dialog counts as ended without a dialog; the missing-folder
        // test shows this makes the write fail.
        if (errorAnswers.empty())
            return settings::kEndNoDialog;
        // The callback is copied before pop_front destroys the stored function.
        const auto answer = errorAnswers.front();
        errorAnswers.pop_front();
        return answer(errorNumber);
    }
    void valueNotWritable(const QString& key) override { unwritableKeys << key; }
};

// Builds post-save steps that record each call as text, so tests can check which steps ran and in
// what order.
struct PostLog {
    // What autorunExists reports: with AutoRun ticked, register runs only when this is false.
    bool autorunPresent = false;
    QStringList calls;
    // The lambdas capture this, so the steps point at the fixture's member; write builds new steps
    // on every call, and assigning a fresh PostLog to that member keeps its address.
    settings::PostSaveSteps steps() {
        settings::PostSaveSteps p;
        p.autorunExists = [this] { return autorunPresent; };
        p.registerAutorun = [this] { calls << u"register"_s; };
        p.removeAutorun = [this] { calls << u"remove"_s; };
        p.saveTelopSoundPath = [this](const QString& path) { calls << u"telop "_s + path; };
        // For example, folder /var/log/calls and limit 120 record "terminal /var/log/calls 120".
        p.saveTerminalParameters = [this](const QString& folder, std::int16_t limit) {
            calls << u"terminal %1 %2"_s.arg(folder).arg(limit);
        };
        return p;
    }
};

// The editor's fields of the expected file in tests/data.
settings::SettingsFileValues sampleValues() {
    settings::SettingsFileValues v;
    // The numbers are 1-based, so index n-1 ticks buttons 1, 2, 5, 9, 10 and 14; the read-back
    // test expects Button[0] and Button[13] to be true and Button[2] to be false.
    for (int n : {1, 2, 5, 9, 10, 14})
        v.Button[n - 1] = true;
    // Non-ASCII text checks the CP932 encoding of the file; each character here must exist in
    // CP932, or the writer refuses the value, as the last fixture test shows.
    v.ButtonAction[0] = u"/opt/kiosk/メール"_s;
    v.ButtonAction[2] = u"/usr/bin/xcalc"_s;
    v.ButtonSize = 80;
    v.FontSize = 2;
    v.StartupURL = u"http://127.0.0.1:8080/index.htm"_s;
    v.HomeURL = u"file:///srv/kiosk/ホーム.htm"_s;
    v.LogData = true;
    v.LogPath = u"/var/log/lumikio"_s;
    v.MenuPosition = 1;
    v.DeadEndPic = u"/srv/pic/禁止.bmp"_s;
    v.DeadEndSnd = u"/srv/snd/dead.wav"_s;
    // The space before .lzh survives the round trip: the read-back test expects " .lzh" as the
    // third entry.
    v.DisContents = u".exe;.zip; .lzh"_s;
    v.BtnClickSnd = u"/srv/snd/click.wav"_s;
    // The read-back test expects RightClickAllowed to be kFalse from this ticked flag.
    v.rBtnClick = true;
    v.PrintFrame = true;
    // The hex texts read back as numbers: "C0C0C0" gives 0xC0C0C0, and "0000FF" gives 0xFF.
    v.BackColor = u"C0C0C0"_s;
    v.BorderColor = u"0000FF"_s;
    v.LogoView = false;
    const QString skins[8] = {u"/srv/skin/logo.bmp"_s, u"/srv/skin/loading"_s, u"/srv/skin/main"_s,
                              u"/srv/skin/url"_s,      u"/srv/skin/kbd"_s,     u"/srv/skin/alpha"_s,
                              u"/srv/skin/mark"_s,     u"/srv/skin/kana"_s};
    for (int i = 0; i < 8; ++i)
        v.SkinPaths[static_cast<std::size_t>(i)] = skins[i];
    // The leading space and the trailing text are dropped when the file is read back, which gives
    // LimitSec 120.
    v.LimitSec = u" 120秒"_s;
    v.TimeOut = 2;
    v.TimeOutExec = u"/usr/bin/xscreensaver-command"_s;
    v.ATRX_Wait = u"/srv/atrx/wait.bmp"_s;
    v.ATRX_Wait2 = u"/srv/atrx/wait2.bmp"_s;
    // Full-width letters, which CP932 can hold.
    v.ATRX_Wav = u"/srv/atrx/ｔｏｕｃｈ.wav"_s;
    v.AutoRun = true;
    v.TelopSoundPath = u"/srv/telop/Telop.wav"_s;
    v.CallLogFolder = u"/var/log/calls"_s;
    v.CallTimeLimit = 120;
    return v;
}

// Fields that the editor does not hold come from the current settings: PDF_PrintTimeOut 90 reaches
// the file and reads back as 90.
KioskSettings sampleCurrent() {
    KioskSettings s;
    s.PDF_PrintTimeOut = 90;
    s.Html_PrintTimeOut = 60;
    return s;
}

QByteArray expectedFile() {
    // When the variable is unset, the path becomes "/written_settings.cfg"; SetUp refuses to run
    // when the bytes come back empty.
    return readBytes(qEnvironmentVariable("LUMIKIO_TEST_DATA") + u"/written_settings.cfg"_s);
}

class SettingsWriter : public ::testing::Test {
protected:
    // Each test gets a fresh temporary folder with a program folder, which is passed to the writer
    // and to Read/WriteSettingsPath, and a kiosk.cfg path that does not exist yet.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        program = dir.filePath(u"program"_s);
        QDir().mkpath(program);
        cfg = dir.filePath(u"kiosk.cfg"_s);
        ASSERT_FALSE(expectedFile().isEmpty()) << "LUMIKIO_TEST_DATA not set";
    }

    // Tests change values, current or ui before calling; the post steps are rebuilt each time.
    bool write(const QString& path) {
        return settings::WriteSettings(program, path, values, current, ui, post.steps());
    }
    QStringList filesIn(const QString& folder) const {
        // Hidden files are listed too, so a dot-named temporary file left behind would break the
        // equality checks.
        return QDir(folder).entryList(QDir::Files | QDir::Hidden);
    }

    QTemporaryDir dir;
    QString program;
    QString cfg;
    settings::SettingsFileValues values = sampleValues();
    KioskSettings current = sampleCurrent();
    ScriptedUi ui;
    PostLog post;
};

// The sample gives 54 lines, and the written file must equal the reference bytes exactly; because
// the file is new, no overwrite question is asked.
TEST_F(SettingsWriter, WritesTheFiftyFourLinesByteForByte) {
    EXPECT_EQ(settings::SettingsFileLines(values, current).size(), 54);
    ASSERT_TRUE(write(cfg));
    EXPECT_EQ(readBytes(cfg), expectedFile());
    EXPECT_TRUE(ui.overwriteQuestions.isEmpty()) << "a new file needs no question";
    EXPECT_TRUE(ui.errorDialogs.empty());
    EXPECT_EQ(filesIn(dir.path()), QStringList{u"kiosk.cfg"_s}) << "no temporary file left";
}

// A successful save makes cfg the active settings path; with AutoRun ticked and no autorun
// present, register runs first, then telop, then terminal.
TEST_F(SettingsWriter, SavedFileBecomesActiveAndPostStepsRunInOrder) {
    ASSERT_TRUE(write(cfg));
    EXPECT_EQ(settings::ReadSettingsPath(program), cfg);
    EXPECT_EQ(post.calls, (QStringList{u"register"_s, u"telop /srv/telop/Telop.wav"_s,
                                       u"terminal /var/log/calls 120"_s}));
}

TEST_F(SettingsWriter, AutorunIsRegisteredOnlyWhenMissingAndRemovedWhenNotTicked) {
    struct Case {
        bool ticked;
        bool present;
        QString call;
    };
    // Ticked and absent registers; ticked and present does nothing; unticked removes even when
    // absent. Telop and terminal always follow, which gives 2 or 3 calls.
    const Case cases[] = {{true, false, u"register"_s},
                          {true, true, QString()},
                          {false, true, u"remove"_s},
                          {false, false, u"remove"_s}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.ticked) + std::to_string(c.present));
        values.AutoRun = c.ticked;
        post = PostLog();
        post.autorunPresent = c.present;
        ASSERT_TRUE(write(cfg));
        // Only the autorun step varies, so the call count alone shows whether it ran.
        EXPECT_EQ(post.calls.size(), c.call.isEmpty() ? 2 : 3);
        if (!c.call.isEmpty()) {
            EXPECT_EQ(post.calls.first(), c.call);
        }
    }
}

// The file is read back through the line parser: every piece split on CRLF, including an empty one
// after a final CRLF, must parse without a conversion error.
TEST_F(SettingsWriter, WrittenFileReadsBackToTheEditorsValues) {
    ASSERT_TRUE(write(cfg));
    KioskSettings s;
    for (const QString& line : platform::fromCp932(readBytes(cfg)).split(u"\r\n"_s))
        ASSERT_NE(settings::ApplySettingsLine(line, s).outcome,
                  settings::LineOutcome::ConversionError)
            << line.toStdString();
    EXPECT_EQ(s.Button[0], kTrue);
    EXPECT_EQ(s.Button[2], kFalse);
    EXPECT_EQ(s.Button[13], kTrue);
    EXPECT_EQ(s.ButtonAction[0], u"/opt/kiosk/メール"_s);
    // ButtonSize 80 in the editor reads back as a scale of 0.9.
    EXPECT_DOUBLE_EQ(s.ButtonScale, 0.9);
    EXPECT_EQ(s.HomeURL, u"file:///srv/kiosk/ホーム.htm"_s);
    EXPECT_EQ(s.MenuPosition, 1);
    EXPECT_EQ(s.DisContents, (QStringList{u".exe"_s, u".zip"_s, u" .lzh"_s}));
    EXPECT_EQ(s.RightClickAllowed, kFalse);
    EXPECT_EQ(s.PrintFrame, kTrue);
    EXPECT_EQ(s.BackColor, 0xC0C0C0);
    EXPECT_EQ(s.BorderColor, 0xFF);
    EXPECT_EQ(s.LimitSec, 120);
    EXPECT_EQ(s.TimeOut, 2);
    EXPECT_EQ(s.PDF_PrintTimeOut, 90);
}

TEST_F(SettingsWriter, OverwriteAnsweredNoWritesNothing) {
    writeBytes(cfg, "HomeURL : old\r\n");
    // A different active path is stored first, so the test can see that it is not switched.
    settings::WriteSettingsPath(program, u"/previous.cfg"_s);
    ui.overwriteAnswer = false;
    EXPECT_FALSE(write(cfg));
    EXPECT_EQ(ui.overwriteQuestions, QStringList{cfg});
    EXPECT_EQ(readBytes(cfg), QByteArray("HomeURL : old\r\n"));
    EXPECT_EQ(settings::ReadSettingsPath(program), u"/previous.cfg"_s);
    EXPECT_TRUE(post.calls.isEmpty());
}

// The writer is given kiosk.cfg while only KIOSK.CFG exists: it asks about the given name, writes
// into the upper-case file and creates no second file.
TEST_F(SettingsWriter, OverwriteAnsweredYesReplacesTheFileFoundWhateverItsCase) {
    const QString onDisk = dir.filePath(u"KIOSK.CFG"_s);
    writeBytes(onDisk, "HomeURL : old\r\n");
    ::chmod(QFile::encodeName(onDisk).constData(), 0640);
    ASSERT_TRUE(write(cfg));
    EXPECT_EQ(ui.overwriteQuestions, QStringList{cfg});
    EXPECT_EQ(readBytes(onDisk), expectedFile());
    EXPECT_EQ(filesIn(dir.path()), QStringList{u"KIOSK.CFG"_s});
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(onDisk).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u) << "the file keeps its permissions";
}

// Missing parent folder: with no scripted answer, the dialog for 76 ends the write; nothing is
// created and /previous.cfg stays active.
TEST_F(SettingsWriter, MissingFolderShowsPathErrorAndEndsWithoutSwitchingTheActiveFile) {
    settings::WriteSettingsPath(program, u"/previous.cfg"_s);
    const QString path = dir.filePath(u"nofolder/kiosk.cfg"_s);
    EXPECT_FALSE(write(path));
    EXPECT_EQ(ui.errorDialogs, std::vector<int>{76});
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_EQ(settings::ReadSettingsPath(program), u"/previous.cfg"_s);
    EXPECT_TRUE(post.calls.isEmpty());
}

TEST_F(SettingsWriter, PathsThatCannotBeWrittenShowTheirErrorAndLeaveNothingBehind) {
    touch(dir.filePath(u"plainfile"_s));
    QDir().mkpath(dir.filePath(u"folder.cfg"_s));
    // A folder named like the target and an empty path give 64; a missing folder and a path
    // through a plain file give 76.
    const std::pair<QString, int> cases[] = {
        {dir.filePath(u"nofolder/kiosk.cfg"_s), 76},
        {dir.filePath(u"plainfile/kiosk.cfg"_s), 76},
        {dir.filePath(u"folder.cfg"_s), 64},
        {QString(), 64},
    };
    // Each case must leave this listing unchanged, so no temporary file may remain beside the
    // target either.
    const QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    for (const auto& [path, number] : cases) {
        SCOPED_TRACE(path.toStdString());
        // A fresh UI for each case, so each case's dialogs are counted on their own.
        ui = ScriptedUi();
        EXPECT_FALSE(write(path));
        EXPECT_EQ(ui.errorDialogs, std::vector<int>{number});
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
        EXPECT_TRUE(QDir(dir.filePath(u"folder.cfg"_s)).isEmpty());
    }
}

// Writing through a symbolic link puts the new content into the link's target, and cfg stays a
// link rather than becoming a regular file.
TEST_F(SettingsWriter, SymbolicLinkStaysALinkToTheNewContent) {
    const QString real = dir.filePath(u"real.cfg"_s);
    writeBytes(real, "HomeURL : old\r\n");
    ASSERT_TRUE(QFile::link(real, cfg));
    ASSERT_TRUE(write(cfg));
    EXPECT_TRUE(QFileInfo(cfg).isSymLink());
    EXPECT_EQ(readBytes(real), expectedFile());
}

// The first dialog creates the missing folder and asks for a retry; the failed statement then
// succeeds, so only one dialog appears.
TEST_F(SettingsWriter, RetryRunsTheFailedStatementAgain) {
    const QString folder = dir.filePath(u"stick"_s);
    ui.errorAnswers.push_back([&](int) {
        QDir().mkpath(folder); // the operator plugs the stick in
        return settings::kRetryStatement;
    });
    ASSERT_TRUE(write(folder + u"/kiosk.cfg"_s));
    EXPECT_EQ(ui.errorDialogs, std::vector<int>{76});
    EXPECT_EQ(readBytes(folder + u"/kiosk.cfg"_s), expectedFile());
}

// Continuing after a failure still makes WriteSettings return false and skips the post steps.
TEST_F(SettingsWriter, ContinuingPastAFailureNeverReportsSuccess) {
    ui.errorAnswers.push_back([](int) { return settings::kContinueStatement; });
    EXPECT_FALSE(write(dir.filePath(u"nofolder/kiosk.cfg"_s)));
    EXPECT_TRUE(post.calls.isEmpty());
}

// A write that fails half-way (the file size limit stands in for a full disk) must leave the
// previous settings file whole.
TEST_F(SettingsWriter, FailedWriteKeepsThePreviousFileIntact) {
    // QByteArray::replace changes every "80" to "55", so the old content differs from the
    // reference and a partial overwrite would show.
    const QByteArray old = expectedFile().replace("80", "55");
    writeBytes(cfg, old);
    // With SIGXFSZ ignored, a write past the limit fails with an error instead of killing the
    // process; the limit and the handler are restored right after the write, before the checks.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    // A 100-byte soft limit, far below the size of the 54-line file.
    small.rlim_cur = 100;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool ok = write(cfg);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(ok);
    EXPECT_EQ(ui.errorDialogs, std::vector<int>{61});
    EXPECT_EQ(readBytes(cfg), old);
    // Only the old file remains: no temporary file is left after the failure.
    EXPECT_EQ(filesIn(dir.path()), QStringList{u"kiosk.cfg"_s});
}

TEST_F(SettingsWriter, FullDiskRetriedAfterSpaceWasFreedSucceeds) {
    writeBytes(cfg, "HomeURL : old\r\n");
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    small.rlim_cur = 100;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // The dialog's answer restores the saved limit, then asks for a retry of the failed statement,
    // which now writes the whole file.
    ui.errorAnswers.push_back([&](int) {
        ::setrlimit(RLIMIT_FSIZE, &saved);
        return settings::kRetryStatement;
    });
    const bool ok = write(cfg);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_TRUE(ok);
    EXPECT_EQ(readBytes(cfg), expectedFile());
}

// Each case puts a line break, or a character outside CP932, into one field; the writer must
// report that field's key and stop before asking about overwriting or touching the file.
TEST_F(SettingsWriter, ValuesTheFileCannotHoldAreRefusedBeforeAnythingIsWritten) {
    struct Case {
        std::function<void(settings::SettingsFileValues&)> set;
        QString key;
    };
    const Case cases[] = {
        {[](auto& v) { v.DisContents = u".exe\r\nButton 1: True"_s; }, u"DisContents "_s},
        {[](auto& v) { v.LogPath = u"/var/log/café"_s; }, u"LogPath "_s},
        {[](auto& v) { v.ButtonAction[1] = u"/bin/\n"_s; }, u"ButtonAction 11"_s},
        {[](auto& v) { v.ATRX_Wav = u"/srv/😀.wav"_s; }, u"ATRX_Wav "_s},
    };
    writeBytes(cfg, "HomeURL : old\r\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key.toStdString());
        ui = ScriptedUi();
        // Fresh values for each case, so only that case's field is unwritable.
        values = sampleValues();
        c.set(values);
        EXPECT_FALSE(write(cfg));
        EXPECT_EQ(ui.unwritableKeys, QStringList{c.key});
        EXPECT_TRUE(ui.overwriteQuestions.isEmpty());
        EXPECT_EQ(readBytes(cfg), QByteArray("HomeURL : old\r\n"));
    }
}

// Default values: a false flag writes False, an unset menu position writes an empty value,
// LimitSec writes 0 and TimeOut writes -1; the line count stays 54.
TEST(SettingsWriterValues, EmptyChoicesAndFalseFlags) {
    settings::SettingsFileValues v;
    const QStringList lines = settings::SettingsFileLines(v, KioskSettings{});
    ASSERT_EQ(lines.size(), 54);
    EXPECT_EQ(lines[0], u"Button 1: False"_s);
    EXPECT_EQ(lines[26], u"MenuPosition : "_s);
    EXPECT_EQ(lines[34], u"PrintFrame : False"_s);
    EXPECT_EQ(lines[46], u"LimitSec : 0"_s);
    EXPECT_EQ(lines[47], u"TimeOut : -1"_s);
    EXPECT_EQ(lines[53], u"Html_PrintTimeOut : 0"_s);
}

TEST(SettingsWriterValues, NumericValueOfATextField) {
    // Spaces around the text are dropped, and the leading number is kept while the rest is cut
    // ("12abc" gives "12", "2.0s" gives "2"). Leading zeros go ("007" gives "7"), a decimal such
    // as "1.5" stays, and text with no digits gives "0".
    const std::pair<QString, QString> cases[] = {
        {u"300"_s, u"300"_s}, {u"  45 "_s, u"45"_s}, {u"12abc"_s, u"12"_s}, {u"abc"_s, u"0"_s},
        {u""_s, u"0"_s},      {u"-5"_s, u"-5"_s},    {u"1.5"_s, u"1.5"_s},  {u"007"_s, u"7"_s},
        {u"."_s, u"0"_s},     {u"+"_s, u"0"_s},      {u"2.0s"_s, u"2"_s},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(settings::NumericValueText(text), expected) << text.toStdString();
}

} // namespace
