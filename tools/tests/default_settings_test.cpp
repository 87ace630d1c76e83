// SPDX-License-Identifier: MIT
#include "tools/distcfg/default_settings.h"

#include "platform/cp932.h"
#include "tools/distcfg/sounds.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>
#include <QtEndian>
#include <gtest/gtest.h>

using namespace distcfg;

namespace {

// Key (with its trailing space) -> value, split as the settings reader splits a line.
QMap<QString, QString> parse(const QStringList& lines) {
    // A line's key is everything up to and including its first space. For "Button" and
    // "ButtonAction" the text before the colon is appended, so "Button 1: True" gives key "Button
    // 1" and value "True". "Html_PrintTimeOut : 60" gives key "Html_PrintTimeOut " and value "60".
    QMap<QString, QString> values;
    for (const QString& line : lines) {
        const int space = line.indexOf(u' ');
        const QString rest = line.mid(space + 1);
        QString key = line.left(space + 1);
        const int colon = rest.indexOf(u':');
        if (key == QStringLiteral("Button ") || key == QStringLiteral("ButtonAction "))
            key += rest.left(colon);
        // insert overwrites an existing key, so a repeated key leaves the map smaller than the
        // line list.
        values.insert(key, rest.mid(colon + 1).trimmed());
    }
    return values;
}

// Returns an empty array when the file cannot be opened, so a missing file fails the later
// comparisons instead of stopping the test.
QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// The named list does not cover all 54 lines; the equal counts of lines and distinct keys are what
// catch a repeat.
TEST(DefaultSettings, HoldsEveryKeyOnceInTheEditorsOrder) {
    const QStringList lines = defaultSettingsLines();
    ASSERT_EQ(lines.size(), 54);
    const QMap<QString, QString> values = parse(lines);
    EXPECT_EQ(values.size(), 54) << "no key twice";
    for (const char* key :
         {"ButtonSize ",  "FontSize ",         "StartupURL ",       "HomeURL ",
          "HelpURL ",     "LogData ",          "LogPath ",          "MenuPosition ",
          "DeadEndPic ",  "DeadEndSnd ",       "MouseCursor ",      "DisContents ",
          "BtnClickSnd ", "HPClickSnd ",       "rBtnClick ",        "PrintFrame ",
          "BackColor ",   "BorderColor ",      "LogoView ",         "LogoFile ",
          "LogoAC ",      "MainBtn ",          "UrlBtn ",           "KbdBtn ",
          "AlphaNumBtn ", "MarkBtn ",          "KanaBtn ",          "LimitSec ",
          "TimeOut ",     "TimeOutExec ",      "ATRX_Wait ",        "ATRX_Wait2 ",
          "ATRX_Wav ",    "PDF_PrintTimeOut ", "Html_PrintTimeOut "})
        EXPECT_TRUE(values.contains(QString::fromLatin1(key))) << key;
    // Pinning the first and last lines fixes where the order starts and ends.
    EXPECT_EQ(lines.first(), QStringLiteral("Button 1: True"));
    EXPECT_EQ(lines.last(), QStringLiteral("Html_PrintTimeOut : 60"));
}

TEST(DefaultSettings, ValuesDescribeTheReadyProgramFolderRelativeToIt) {
    const QMap<QString, QString> v = parse(defaultSettingsLines());
    // Buttons 1 to 8 are enabled and 9 to 14 are disabled.
    for (int n = 1; n <= 14; ++n)
        EXPECT_EQ(v.value(QStringLiteral("Button %1").arg(n)),
                  n <= 8 ? QStringLiteral("True") : QStringLiteral("False"))
            << n;
    EXPECT_EQ(v.value(QStringLiteral("StartupURL ")), QStringLiteral("html/sample.htm"));
    EXPECT_EQ(v.value(QStringLiteral("HomeURL ")), v.value(QStringLiteral("StartupURL ")));
    EXPECT_EQ(v.value(QStringLiteral("HelpURL ")), QStringLiteral("html/help.htm"));
    EXPECT_EQ(v.value(QStringLiteral("LogPath ")), QStringLiteral("log"));
    EXPECT_EQ(v.value(QStringLiteral("LogoFile ")), QStringLiteral("skin/logo.bmp"));
    EXPECT_EQ(v.value(QStringLiteral("KanaBtn ")), QStringLiteral("skin/kana"));
    // Nothing names a place outside the folder.
    for (auto it = v.cbegin(); it != v.cend(); ++it)
        EXPECT_FALSE(it.value().startsWith(u'/') || it.value().contains(QStringLiteral("..")))
            << it.key().toStdString();
    EXPECT_EQ(v.value(QStringLiteral("MenuPosition ")), QStringLiteral("Right"));
    EXPECT_EQ(v.value(QStringLiteral("LogoView ")), QStringLiteral("True"));
    // A visitor who walks away leaves the next one the home page after two minutes.
    EXPECT_EQ(v.value(QStringLiteral("LimitSec ")), QStringLiteral("120"));
    EXPECT_EQ(v.value(QStringLiteral("TimeOut ")), QStringLiteral("0"));
    EXPECT_EQ(v.value(QStringLiteral("BtnClickSnd ")), QStringLiteral("sound/click.wav"));
    EXPECT_EQ(v.value(QStringLiteral("DeadEndPic ")), QString()) << "the built-in picture";
    // Colours are 0x00BBGGRR: the navy panel 1E3A5F (RGB) is written blue first.
    EXPECT_EQ(v.value(QStringLiteral("BackColor ")), QStringLiteral("5F3A1E"));
    // By the same blue-first rule, 008CFF holds the RGB colour FF8C00.
    EXPECT_EQ(v.value(QStringLiteral("BorderColor ")), QStringLiteral("008CFF"));
}

TEST(DefaultSettings, FilesAreCp932WithCrLfAndTheLogFolderIsWritable) {
    QTemporaryDir tmp;
    // A non-ASCII folder name exercises path handling and lets the test check that the name is
    // never written into the file.
    const QString folder = tmp.filePath(QStringLiteral("キオスク"));
    QString error;
    ASSERT_TRUE(writeProgramFolderSettings(folder, &error)) << error.toStdString();

    const QByteArray cfg = readAll(QDir(folder).filePath(QStringLiteral("Default.cfg")));
    ASSERT_TRUE(cfg.endsWith("\r\n"));
    // With equal counts of CRLF and LF, every line break in the file is a CRLF.
    EXPECT_EQ(cfg.count("\r\n"), 54);
    EXPECT_EQ(cfg.count('\n'), 54) << "no bare LF";
    EXPECT_TRUE(platform::isValidCp932(cfg));
    // The folder's own name is nowhere in it: the folder may move.
    EXPECT_FALSE(cfg.contains(platform::toCp932(QStringLiteral("キオスク"))));

    const QByteArray pointer = readAll(QDir(folder).filePath(QStringLiteral("cfgPath.dat")));
    // The pointer file names the settings file relatively and ends with its own CRLF.
    EXPECT_EQ(pointer, QByteArrayLiteral("Default.cfg\r\n"));

    const QFileInfo log(QDir(folder).filePath(QStringLiteral("log")));
    EXPECT_TRUE(log.isDir() && log.isWritable());
}

TEST(DefaultSettings, EveryFileTheStartUpCheckLooksForExists) {
    QTemporaryDir tmp;
    QString error;
    ASSERT_TRUE(writeProgramFolderSettings(tmp.path(), &error)) << error.toStdString();
    const QDir dir(tmp.path());

    // Sounds named by the settings file.
    const QStringList lines =
        platform::fromCp932(readAll(dir.filePath(QStringLiteral("Default.cfg"))))
            .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    // The file is read back through CP932 decoding; SkipEmptyParts drops the empty piece after the
    // final CRLF, so parse sees only real lines.
    const QMap<QString, QString> v = parse(lines);
    for (const char* key : {"DeadEndSnd ", "BtnClickSnd ", "HPClickSnd "}) {
        const QString file = dir.filePath(v.value(QString::fromLatin1(key)));
        EXPECT_TRUE(QFileInfo(file).isFile()) << key;
        // Only the RIFF signature is checked, not the full header.
        EXPECT_TRUE(readAll(file).startsWith("RIFF")) << key;
    }
    // The telop sound path file names an existing chime, and the call log goes to log/.
    const QString soundPath =
        platform::fromCp932(readAll(dir.filePath(QStringLiteral("WaveFilePath.txt"))));
    EXPECT_EQ(soundPath, QStringLiteral("Telop.wav\r\n"));
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("Telop.wav"))).isFile());
    // Parameter.txt holds two CRLF lines: the log folder and 60.
    EXPECT_EQ(platform::fromCp932(readAll(dir.filePath(QStringLiteral("Parameter.txt")))),
              QStringLiteral("log\r\n60\r\n"));
}

TEST(DefaultSettings, SynthesisedWavHeaderMatchesItsSamples) {
    // 2 x 100 ms at 22050 Hz, mono, 16 bit: 4410 samples of 2 bytes after a 44-byte header.
    const QByteArray wav = synthesiseWav({{1000, 100}, {0, 100}});
    // 100 ms at 22050 Hz is 2205 samples, and two segments make 4410. At two bytes each that is
    // 8820 bytes of data after the 44-byte header.
    ASSERT_EQ(wav.size(), 44 + 2 * 4410);
    const auto le32 = [&](int at) { return qFromLittleEndian<quint32>(wav.constData() + at); };
    const auto le16 = [&](int at) { return qFromLittleEndian<quint16>(wav.constData() + at); };
    EXPECT_EQ(wav.left(4), "RIFF");
    // The RIFF size field counts everything after its own 8 bytes (tag and size).
    EXPECT_EQ(le32(4), quint32(wav.size() - 8));
    EXPECT_EQ(wav.mid(8, 8), "WAVEfmt ");
    // The offsets follow the standard layout: format at 20, channels at 22, sample rate at 24,
    // bits per sample at 34, and data size at 40.
    EXPECT_EQ(le16(20), 1); // PCM
    EXPECT_EQ(le16(22), 1); // mono
    EXPECT_EQ(le32(24), 22050u);
    EXPECT_EQ(le16(34), 16);
    EXPECT_EQ(wav.mid(36, 4), "data");
    EXPECT_EQ(le32(40), quint32(2 * 4410));
    // The tone is audible, the pause silent.
    const auto sample = [&](int i) { return qint16(le16(44 + 2 * i)); };
    int loudest = 0;
    for (int i = 0; i < 2205; ++i)
        loudest = qMax(loudest, qAbs(int(sample(i))));
    // Samples 0 to 2204 are the first segment; a peak above 8000 of the 16-bit range is clearly
    // audible.
    EXPECT_GT(loudest, 8000);
    for (int i = 2205; i < 4410; ++i)
        ASSERT_EQ(sample(i), 0) << i;
}

TEST(DefaultSettings, UnwritableFolderIsReportedNotIgnored) {
    QTemporaryDir tmp;
    const QString file = tmp.filePath(QStringLiteral("occupied"));
    // Creates an empty file where the folder should go; the temporary QFile closes it at the end
    // of the statement.
    QFile(file).open(QIODevice::WriteOnly);
    QString error;
    // The target path is an existing file, so making the folder there has to fail and say why.
    EXPECT_FALSE(writeProgramFolderSettings(file, &error));
    EXPECT_FALSE(error.isEmpty());
}
