// SPDX-License-Identifier: MIT
#include "kiosk/settings/settings_file.h"
#include "platform/cp932.h"
#include "settings_fixture.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace settings_fixture;

namespace {

// Every test gets a fresh temporary folder with a complete skin, an existing log folder and a
// settings path that the test writes itself. The QTemporaryDir member removes everything when the
// test ends.
class SettingsRead : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        skin = writeFullSkin(dir.filePath(u"skin"_s));
        logFolder = dir.filePath(u"log"_s);
        QDir().mkpath(logFolder);
        cfg = dir.filePath(u"kiosk.cfg"_s);
    }

    // ReadSettings returns false on any failure, including a failed check of the files the
    // settings name.
    bool read(KioskSettings& s, const settings::ReadHooks& hooks = {}) {
        return settings::ReadSettings(cfg, s, hooks, {});
    }

    QTemporaryDir dir;
    SkinTree skin;
    QString logFolder;
    QString cfg;
};

// With no pointer file, the first call returns a null string and writes cfgPath.dat. That file
// holds the Default.cfg path as encoded file-name bytes plus CR LF. The next call returns that
// path.
TEST_F(SettingsRead, PointerFileMissingIsCreatedAndTheSecondStartReadsIt) {
    const QString program = dir.filePath(u"program"_s);
    QDir().mkpath(program);
    EXPECT_EQ(settings::ReadSettingsPath(program), QString());
    EXPECT_EQ(readBytes(program + u"/cfgPath.dat"_s),
              QFile::encodeName(program + u"/Default.cfg"_s) + "\r\n");

    writeBytes(program + u"/Default.cfg"_s, settingsFileFor(skin, logFolder));
    const QString path = settings::ReadSettingsPath(program);
    EXPECT_EQ(path, program + u"/Default.cfg"_s);
    KioskSettings s;
    EXPECT_TRUE(settings::ReadSettings(path, s, {}, {}));
}

// The pointer file is found whatever the case of its name, and only its first line is taken.
// WriteSettingsPath rewrites the existing file under its own spelling rather than adding
// cfgPath.dat beside it.
TEST_F(SettingsRead, PointerFileIsFoundWhateverItsCaseAndOnlyItsFirstLineCounts) {
    const QString program = dir.filePath(u"program"_s);
    writeBytes(program + u"/CFGPATH.DAT"_s,
               platform::toCp932(u"/設定/本番.cfg\r\n/other.cfg\r\n"_s));
    EXPECT_EQ(settings::ReadSettingsPath(program), u"/設定/本番.cfg"_s);
    EXPECT_FALSE(QFile::exists(program + u"/cfgPath.dat"_s)) << "no second pointer file";

    EXPECT_TRUE(settings::WriteSettingsPath(program, u"/new.cfg"_s));
    EXPECT_EQ(readBytes(program + u"/CFGPATH.DAT"_s), QByteArray("/new.cfg\r\n"));
    // A single file in the folder shows that no second pointer file was created.
    EXPECT_EQ(QDir(program).entryList(QDir::Files).size(), 1);
}

// skinPathRead fires once per skin line, in file order, after that line's value is stored.
// pumpEvents runs once per line: LogPath, eight skin keys and two extras make 11.
TEST_F(SettingsRead, FullFileReadsAndRunsTheSkinLoaderAfterEachSkinKeyInFileOrder) {
    writeBytes(cfg, settingsFileFor(skin, logFolder,
                                    {u"MainBtn : "_s + skin.folders[skin_path::MainBtn],
                                     u"StartupURL : http://127.0.0.1:8080/"_s}));
    KioskSettings s;
    std::vector<std::pair<int, QString>> loads;
    int pumps = 0;
    settings::ReadHooks hooks;
    hooks.skinPathRead = [&](int i) { loads.emplace_back(i, s.SkinPaths[i]); };
    hooks.pumpEvents = [&] { ++pumps; };
    ASSERT_TRUE(read(s, hooks));

    // The repeated MainBtn line adds a ninth load at the end.
    const std::vector<int> order = {0, 1, 2, 3, 4, 5, 6, 7, skin_path::MainBtn};
    ASSERT_EQ(loads.size(), order.size());
    for (std::size_t k = 0; k < order.size(); ++k) {
        EXPECT_EQ(loads[k].first, order[k]);
        // The loader sees the value of its own line already stored.
        EXPECT_EQ(loads[k].second, skin.folders[order[k]]);
    }
    EXPECT_EQ(pumps, 11);
    EXPECT_EQ(s.StartupURL, u"http://127.0.0.1:8080/"_s);
}

// The malformed "Button 2 True" ends the read with false. HomeURL before it is kept, HelpURL after
// it keeps its old value, and the later MarkBtn line is never applied. The skin lines all come
// before HomeURL, so no load sees HomeURL set.
TEST_F(SettingsRead, ConversionErrorEndsTheReadKeepingEarlierValuesOnly) {
    writeBytes(cfg, settingsFileFor(skin, logFolder,
                                    {u"HomeURL : http://before/"_s, u"Button 2 True"_s,
                                     u"HelpURL : http://after/"_s, u"MarkBtn : /never/read"_s}));
    KioskSettings s;
    s.HelpURL = u"old help"_s;
    int loadsAfterError = 0;
    settings::ReadHooks hooks;
    hooks.skinPathRead = [&](int) {
        if (s.HomeURL == u"http://before/"_s)
            ++loadsAfterError;
    };
    EXPECT_FALSE(read(s, hooks));
    EXPECT_EQ(s.HomeURL, u"http://before/"_s);
    EXPECT_EQ(s.HelpURL, u"old help"_s);
    EXPECT_EQ(s.SkinPaths[skin_path::MarkBtn], skin.folders[skin_path::MarkBtn]);
    EXPECT_EQ(loadsAfterError, 0);
}

// A reread starts from the caller's record. Keys absent from the file keep their values, a
// repeated key takes its last value, and with no ButtonSize line ButtonScale stays at 0.
TEST_F(SettingsRead, RereadKeepsValuesOfMissingKeysAndTheLastLineWins) {
    KioskSettings s;
    s.HomeURL = u"http://kept/"_s;
    writeBytes(cfg, settingsFileFor(skin, logFolder, {u"LimitSec : 10"_s, u"LimitSec : 20"_s}));
    ASSERT_TRUE(read(s));
    EXPECT_EQ(s.HomeURL, u"http://kept/"_s);
    EXPECT_EQ(s.LimitSec, 20);
    EXPECT_EQ(s.ButtonScale, 0.0) << "no ButtonSize line leaves the factor at 0";
}

// LF, CR and CR LF all end a line, and the final line needs no terminator.
TEST_F(SettingsRead, LineEndsOfAnyKindAndCodePage932Text) {
    const QByteArray head = settingsFileFor(skin, logFolder);
    const QByteArray bodies[] = {
        platform::toCp932(u"HomeURL : file:///ホーム.htm\nHelpURL : h\n"_s),
        platform::toCp932(u"HomeURL : file:///ホーム.htm\rHelpURL : h\r"_s),
        platform::toCp932(u"HomeURL : file:///ホーム.htm\r\nHelpURL : h"_s),
    };
    for (const QByteArray& body : bodies) {
        writeBytes(cfg, head + body);
        KioskSettings s;
        ASSERT_TRUE(read(s));
        EXPECT_EQ(s.HomeURL, u"file:///ホーム.htm"_s);
        EXPECT_EQ(s.HelpURL, u"h"_s);
    }
}

// Bytes that do not decode become U+FFFD rather than failing the read, and the text around them
// survives.
TEST_F(SettingsRead, BytesThatDoNotDecodeAreKeptAsReplacementCharacters) {
    writeBytes(cfg, settingsFileFor(skin, logFolder) + "HomeURL : a\x81\xff"
                                                       "b\r\n");
    KioskSettings s;
    ASSERT_TRUE(read(s));
    EXPECT_TRUE(s.HomeURL.startsWith(u'a'));
    EXPECT_TRUE(s.HomeURL.endsWith(u'b'));
    EXPECT_TRUE(s.HomeURL.contains(QChar(0xFFFD)));
}

// 100000 items of five characters plus 99999 separators make a 599999-character value. It is read
// whole, and the FontSize line after it is still applied.
TEST_F(SettingsRead, MegabyteLineIsReadWhole) {
    const QString patterns = QStringList(100000, u".ext0"_s).join(u';');
    ASSERT_GT(patterns.size(), 500000);
    writeBytes(cfg,
               settingsFileFor(skin, logFolder) +
                   platform::toCp932(u"DisContents : "_s + patterns + u"\r\nFontSize : 2\r\n"_s));
    KioskSettings s;
    ASSERT_TRUE(read(s));
    EXPECT_EQ(s.DisContents.size(), 100000);
    EXPECT_EQ(s.FontSize, 2);
}

// A line longer than kMaxLineBytes fails the read, and nothing from it is stored.
TEST_F(SettingsRead, LineBeyondTheLimitFailsInsteadOfFillingMemory) {
    QByteArray huge = "HomeURL : ";
    huge += QByteArray(settings::kMaxLineBytes + 10, 'x');
    writeBytes(cfg, settingsFileFor(skin, logFolder) + huge + "\r\n");
    KioskSettings s;
    EXPECT_FALSE(read(s));
    EXPECT_TRUE(s.HomeURL.isEmpty());
}

// A null path, a missing file, a folder, and /dev/zero, which yields bytes without end, all fail.
TEST_F(SettingsRead, FileThatCannotBeReadFails) {
    KioskSettings s;
    const QString paths[] = {QString(), dir.filePath(u"missing.cfg"_s), dir.path(), u"/dev/zero"_s};
    for (const QString& p : paths) {
        SCOPED_TRACE(p.toStdString());
        EXPECT_FALSE(settings::ReadSettings(p, s, {}, {}));
    }
}

// The settings file name is matched whatever its case.
TEST_F(SettingsRead, SettingsFileNameIsMatchedWhateverItsCase) {
    writeBytes(dir.filePath(u"Kiosk.CFG"_s), settingsFileFor(skin, logFolder));
    KioskSettings s;
    EXPECT_TRUE(settings::ReadSettings(dir.filePath(u"KIOSK.cfg"_s), s, {}, {}));
}

// The check of named files decides the result. The report gives the failing step and the offending
// path: here a missing DeadEndPic gives MediaFile and that path.
TEST_F(SettingsRead, ResultIsTheDataFileCheck) {
    writeBytes(cfg, settingsFileFor(skin, logFolder, {u"DeadEndPic : /no/such.bmp"_s}));
    KioskSettings s;
    settings::CheckReport report;
    EXPECT_FALSE(settings::ReadSettings(cfg, s, {}, {}, &report));
    EXPECT_EQ(report.step, settings::CheckStep::MediaFile);
    EXPECT_EQ(report.detail, u"/no/such.bmp"_s);
}

// The program folder of the build holds the default settings and skin; they must pass the
// start-up check as they are shipped.
TEST(DefaultProgramFolder, ShippedSettingsPassTheStartupCheck) {
    // The program folder comes from LUMIKIO_DIST_DIR. Without it, or without its pointer file, the
    // test is skipped.
    const QString dist = qEnvironmentVariable("LUMIKIO_DIST_DIR");
    // Never create a pointer file in a shared folder: only read one that is there.
    if (dist.isEmpty() || !QFile::exists(dist + u"/cfgPath.dat"_s))
        GTEST_SKIP() << "no program folder built (target dist_folder)";
    const QString path = settings::ReadSettingsPath(dist);
    KioskSettings s;
    settings::CheckReport report;
    // On failure, the check step and its detail are printed.
    EXPECT_TRUE(settings::ReadSettings(path, s, {}, {}, &report))
        << static_cast<int>(report.step) << " " << report.detail.toStdString();
}

// A copy of the program folder in another place reads its own files, not the original's.
TEST(DefaultProgramFolder, CopiedFolderReadsItsOwnFiles) {
    const QString dist = qEnvironmentVariable("LUMIKIO_DIST_DIR");
    if (dist.isEmpty() || !QFile::exists(dist + u"/cfgPath.dat"_s))
        GTEST_SKIP() << "no program folder built (target dist_folder)";
    QTemporaryDir tmp;
    const QString copy = tmp.filePath(u"コピー"_s);
    // The copy goes into a folder with a Japanese name, so paths with non-ASCII text must resolve
    // too.
    ASSERT_EQ(QProcess::execute(u"cp"_s, {u"-r"_s, dist, copy}), 0);
    const QString path = settings::ReadSettingsPath(copy);
    // The pointer file read from the copy must lead to the copy's own Default.cfg.
    EXPECT_EQ(path, copy + u"/Default.cfg"_s);
    KioskSettings s;
    settings::CheckReport report;
    EXPECT_TRUE(settings::ReadSettings(path, s, {}, {}, &report))
        << static_cast<int>(report.step) << " " << report.detail.toStdString();
    // Relative values resolve against the copy. LogPath and the MainBtn folder become paths under
    // it, and the home page becomes a file URL.
    EXPECT_EQ(s.LogPath, copy + u"/log"_s);
    EXPECT_EQ(s.SkinPaths[2], copy + u"/skin/main"_s);
    EXPECT_EQ(s.HomeURL, QUrl::fromLocalFile(copy + u"/html/sample.htm"_s).toString());
    EXPECT_EQ(s.LimitSec, 120);
}

} // namespace
