// SPDX-License-Identifier: MIT
#include "kiosk/settings/data_file_check.h"
#include "settings_fixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;
using namespace settings_fixture;
using settings::CheckStep;

namespace {

class DataFileCheck : public ::testing::Test {
public: // the case tables below reach in through a reference
    void SetUp() override {
        root = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(root->isValid());
        skin = writeFullSkin(root->filePath(u"skin"_s));
        logFolder = root->filePath(u"log"_s);
        QDir().mkpath(logFolder);
        program = root->filePath(u"bin/run"_s);
        touch(program);
        sound = root->filePath(u"snd/Click.wav"_s);
        touch(sound);
        s = settingsFor(skin, logFolder);
    }

    // Each test checks both results of CheckDataFiles this way: the returned bool must be true
    // exactly when the report's step is None, so a case cannot pass with a failing step and a true
    // return.
    CheckStep check(const settings::DataFileContext& ctx = {}) {
        settings::CheckReport report;
        const bool ok = settings::CheckDataFiles(s, ctx, &report);
        EXPECT_EQ(ok, report.step == CheckStep::None);
        return report.step;
    }

    // The assertion makes a misspelt picture name fail the test, instead of letting a case pass
    // with nothing removed.
    void remove(int skinIndex, const QString& name) {
        ASSERT_TRUE(QFile::remove(skin.folders[skinIndex] + u'/' + name)) << name.toStdString();
    }

    std::unique_ptr<QTemporaryDir> root;
    SkinTree skin;
    QString logFolder;
    QString program;
    QString sound;
    KioskSettings s;
};

TEST_F(DataFileCheck, CompleteSkinPasses) {
    EXPECT_EQ(check(), CheckStep::None);
}

// Each case starts from a fresh tree, breaks exactly one thing and expects the step that names it,
// so the table documents which step covers which file.
TEST_F(DataFileCheck, EachFaultIsReportedByItsStep) {
    struct Case {
        const char* what;
        std::function<void(DataFileCheck&)> breakIt;
        CheckStep step;
    };
    const Case cases[] = {
        {"missing button program",
         [](auto& t) { t.s.ButtonAction[2] = t.root->filePath(u"bin/none"_s); },
         CheckStep::ButtonAction},
        {"log folder missing, logging off",
         [](auto& t) {
             t.s.LogData = kFalse;
             t.s.LogPath = t.root->filePath(u"nolog"_s);
         },
         CheckStep::LogFolder},
        {"log path is a file", [](auto& t) { t.s.LogPath = t.program; }, CheckStep::LogFolder},
        {"dead-end picture",
         [](auto& t) { t.s.MediaPaths[media_path::DeadEndPic] = u"/none.bmp"_s; },
         CheckStep::MediaFile},
        {"time-out program is a folder",
         [](auto& t) { t.s.MediaPaths[media_path::TimeOutExec] = t.logFolder; },
         CheckStep::MediaFile},
        {"logo file", [](auto& t) { t.s.SkinPaths[skin_path::LogoFile] = u"/none.bmp"_s; },
         CheckStep::MediaFile},
        {"no loading frame",
         [](auto& t) { QFile::remove(t.skin.loadingFolder + u"/Loading01.bmp"_s); },
         CheckStep::LoadingFrames},
        {"loading frame 31 does not count",
         [](auto& t) {
             // After the rename the folder holds Loading31 but no Loading01, and the step still
             // fails, so frame 31 does not stand in for a missing frame.
             QFile::rename(t.skin.loadingFolder + u"/Loading01.bmp"_s,
                           t.skin.loadingFolder + u"/Loading31.bmp"_s);
         },
         CheckStep::LoadingFrames},
        {"main button", [](auto& t) { t.remove(skin_path::MainBtn, u"btnDEnb16.bmp"_s); },
         CheckStep::ImageSets},
        {"url button", [](auto& t) { t.remove(skin_path::UrlBtn, u"UrlBtnLL02.bmp"_s); },
         CheckStep::ImageSets},
        {"keyboard button", [](auto& t) { t.remove(skin_path::KbdBtn, u"kbdBtnSS01.bmp"_s); },
         CheckStep::ImageSets},
        {"three-digit alphanumeric key",
         [](auto& t) { t.remove(skin_path::AlphaNumBtn, u"BtnSA252.bmp"_s); },
         CheckStep::ImageSets},
        {"two-digit alphanumeric key",
         [](auto& t) { t.remove(skin_path::AlphaNumBtn, u"BtnSA52.bmp"_s); }, CheckStep::ImageSets},
        {"one kana key", [](auto& t) { t.remove(skin_path::KanaBtn, u"BtnKeyZ10.bmp"_s); },
         CheckStep::ImageSets},
        {"symbol key", [](auto& t) { t.remove(skin_path::MarkBtn, u"BtnSK64.bmp"_s); },
         CheckStep::ImageSets},
        {"skin folder missing",
         [](auto& t) { t.s.SkinPaths[skin_path::KanaBtn] = t.root->filePath(u"none"_s); },
         CheckStep::ImageSets},
        {"skin picture replaced by a folder",
         [](auto& t) {
             // A folder carrying the picture's name must not count as the picture.
             t.remove(skin_path::MarkBtn, u"BtnSK01.bmp"_s);
             QDir().mkpath(t.skin.folders[skin_path::MarkBtn] + u"/BtnSK01.bmp"_s);
         },
         CheckStep::ImageSets},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Google Test runs SetUp only once per test, so the loop calls it again; the new
        // QTemporaryDir replaces the old one and its tree, and each case starts complete.
        SetUp();
        c.breakIt(*this);
        EXPECT_EQ(check(), c.step);
    }
}

TEST_F(DataFileCheck, ContextValuesAreCheckedLastAndMayBeEmpty) {
    // Empty context values are skipped. A set value is checked: the first must name an existing
    // folder (CallLogFolder step) and the second an existing file (TelopSound step).
    EXPECT_EQ(check({QString(), QString(), QString()}), CheckStep::None);
    EXPECT_EQ(check({logFolder, sound, QString()}), CheckStep::None);
    EXPECT_EQ(check({root->filePath(u"nocalls"_s), sound, QString()}), CheckStep::CallLogFolder);
    EXPECT_EQ(check({logFolder, root->filePath(u"Telop.wav"_s), QString()}), CheckStep::TelopSound);
}

// The access log of an empty LogPath goes to the program folder, so that is the folder that
// must take a file (not the root folder, which only root may write).
TEST_F(DataFileCheck, AnEmptyLogPathIsCheckedInTheProgramFolder) {
    // With the access log in the program folder, that folder must exist: a missing one fails the
    // LogFolder step, the existing log folder passes.
    s.LogPath.clear();
    settings::DataFileContext ctx;
    ctx.programFolder = root->filePath(u"noprogram"_s);
    EXPECT_EQ(check(ctx), CheckStep::LogFolder);
    ctx.programFolder = logFolder;
    EXPECT_EQ(check(ctx), CheckStep::None);
}

// The order this proves is ButtonAction, LogFolder, MediaFile, LoadingFrames, ImageSets,
// CallLogFolder. TelopSound comes after CallLogFolder, since "/none.wav" is also wrong in ctx and
// never reported.
TEST_F(DataFileCheck, FirstFailingStepInOrderDecides) {
    // Faults planted from the last step backwards: each one added must take over.
    const settings::DataFileContext ctx{root->filePath(u"nocalls"_s), u"/none.wav"_s, QString()};
    EXPECT_EQ(check(ctx), CheckStep::CallLogFolder);
    remove(skin_path::MarkBtn, u"BtnSK10.bmp"_s);
    EXPECT_EQ(check(ctx), CheckStep::ImageSets);
    QFile::remove(skin.loadingFolder + u"/Loading01.bmp"_s);
    EXPECT_EQ(check(ctx), CheckStep::LoadingFrames);
    s.MediaPaths[media_path::HPClickSnd] = u"/none.wav"_s;
    EXPECT_EQ(check(ctx), CheckStep::MediaFile);
    s.LogPath = root->filePath(u"nolog"_s);
    EXPECT_EQ(check(ctx), CheckStep::LogFolder);
    s.ButtonAction[4] = u"/none"_s;
    EXPECT_EQ(check(ctx), CheckStep::ButtonAction);
}

TEST_F(DataFileCheck, MediaFilesAreReportedInTheirOrder) {
    // TimeOutExec is broken first, yet the report names the dead-end sound, so the detail holds
    // the first failing path in media order, not in the order the paths were set.
    s.MediaPaths[media_path::TimeOutExec] = u"/none/exec"_s;
    s.MediaPaths[media_path::DeadEndSnd] = u"/none/dead.wav"_s;
    settings::CheckReport report;
    EXPECT_FALSE(settings::CheckDataFiles(s, {}, &report));
    EXPECT_EQ(report.detail, u"/none/dead.wav"_s);
}

TEST_F(DataFileCheck, NamesAreMatchedWhateverTheirCase) {
    // Every name below differs from the file on disk only in letter case; all of them must still
    // be found, including "loading05.BMP" as a loading frame.
    s.ButtonAction[0] = root->filePath(u"BIN/Run"_s);
    const QString main = skin.folders[skin_path::MainBtn];
    for (const QString& name : QDir(main).entryList(QDir::Files))
        QFile::rename(main + u'/' + name, main + u'/' + name.toUpper());
    QFile::rename(skin.loadingFolder + u"/Loading01.bmp"_s,
                  skin.loadingFolder + u"/loading05.BMP"_s);
    s.MediaPaths[media_path::BtnClickSnd] = root->filePath(u"SND/click.WAV"_s);
    s.SkinPaths[skin_path::UrlBtn] = root->filePath(u"SKIN/URL"_s);
    EXPECT_EQ(check(), CheckStep::None);
}

// The number width comes from the last number's digits, at least two. "a" 1..2 looks for a01 and
// a02; "b" 98..100 uses three digits, so b098..b100; "c" 1..2 wants c01, so c1 and c2 do not
// count. D07.PNG matches "d" and "png" whatever the case. "a" 3..2 is an empty range and complete.
TEST(ImageSetComplete, NumbersTakeTheDigitsOfTheLastButAtLeastTwo) {
    QTemporaryDir dir;
    for (const QString& name : {u"a01.bmp"_s, u"a02.bmp"_s, u"b098.bmp"_s, u"b099.bmp"_s,
                                u"b100.bmp"_s, u"c1.bmp"_s, u"c2.bmp"_s, u"D07.PNG"_s})
        touch(dir.filePath(name));
    struct Case {
        QString prefix;
        int first;
        int last;
        QString ext;
        bool complete;
    };
    const Case cases[] = {
        {u"a"_s, 1, 2, u"bmp"_s, true},    {u"a"_s, 1, 3, u"bmp"_s, false},
        {u"b"_s, 98, 100, u"bmp"_s, true}, {u"c"_s, 1, 2, u"bmp"_s, false},
        {u"d"_s, 7, 7, u"png"_s, true},    {u"a"_s, 1, 2, u"png"_s, false},
        {u"a"_s, 3, 2, u"bmp"_s, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prefix.toStdString() + " " + std::to_string(c.last));
        EXPECT_EQ(settings::ImageSetComplete(dir.path(), c.prefix, c.first, c.last, c.ext),
                  c.complete);
    }
    // A missing folder is incomplete even for a range whose files exist elsewhere.
    EXPECT_FALSE(settings::ImageSetComplete(dir.filePath(u"none"_s), u"a"_s, 1, 2, u"bmp"_s));
}

// FileExists trims surrounding spaces and ignores letter case ("F.WAV" finds f.wav). Empty or
// blank text, a folder and a missing name all give false.
TEST(FileExists, TrimsAndWantsARegularFile) {
    QTemporaryDir dir;
    touch(dir.filePath(u"f.wav"_s));
    EXPECT_TRUE(settings::FileExists(dir.filePath(u"f.wav"_s)));
    EXPECT_TRUE(settings::FileExists(u"  "_s + dir.filePath(u"F.WAV"_s) + u"  "_s));
    EXPECT_FALSE(settings::FileExists(QString()));
    EXPECT_FALSE(settings::FileExists(u"   "_s));
    EXPECT_FALSE(settings::FileExists(dir.path()));
    EXPECT_FALSE(settings::FileExists(dir.filePath(u"g.wav"_s)));
}

// A "test.txt" already in the folder must keep its bytes, and nothing else may remain after the
// check, with or without a trailing slash on the path.
TEST(FolderWritable, LeavesAnExistingTestFileAndNothingElseBehind) {
    QTemporaryDir dir;
    writeBytes(dir.filePath(u"test.txt"_s), "operator's notes\r\n");
    EXPECT_TRUE(settings::FolderWritable(dir.path()));
    EXPECT_TRUE(settings::FolderWritable(dir.path() + u'/'));
    EXPECT_EQ(readBytes(dir.filePath(u"test.txt"_s)), QByteArray("operator's notes\r\n"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{u"test.txt"_s});
}

// "LOGS" finds the folder Logs by case-insensitive match. A missing name, a regular file and /proc
// all fail, the last because it cannot take a new file.
TEST(FolderWritable, FailsForWhatCannotTakeAFile) {
    QTemporaryDir dir;
    touch(dir.filePath(u"file"_s));
    QDir().mkpath(dir.filePath(u"Logs"_s));
    EXPECT_TRUE(settings::FolderWritable(dir.filePath(u"LOGS"_s)));
    EXPECT_FALSE(settings::FolderWritable(dir.filePath(u"missing"_s)));
    EXPECT_FALSE(settings::FolderWritable(dir.filePath(u"file"_s)));
    EXPECT_FALSE(settings::FolderWritable(u"/proc"_s));
}

} // namespace
