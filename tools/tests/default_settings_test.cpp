// SPDX-License-Identifier: MIT
#include "tools/distcfg/default_settings.h"

#include "platform/cp932.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

using namespace distcfg;

namespace {

// Key (with its trailing space) -> value, split as the settings reader splits a line.
QMap<QString, QString> parse(const QStringList& lines) {
    QMap<QString, QString> values;
    for (const QString& line : lines) {
        const int space = line.indexOf(u' ');
        const QString rest = line.mid(space + 1);
        QString key = line.left(space + 1);
        const int colon = rest.indexOf(u':');
        if (key == QStringLiteral("Button ") || key == QStringLiteral("ButtonAction "))
            key += rest.left(colon);
        values.insert(key, rest.mid(colon + 1).trimmed());
    }
    return values;
}

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST(DefaultSettings, HoldsEveryKeyOnceInTheEditorsOrder) {
    const QStringList lines = defaultSettingsLines(QStringLiteral("/opt/kiosk"));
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
    EXPECT_EQ(lines.first(), QStringLiteral("Button 1: True"));
    EXPECT_EQ(lines.last(), QStringLiteral("Html_PrintTimeOut : 60"));
}

TEST(DefaultSettings, ValuesDescribeTheReadyProgramFolder) {
    const QMap<QString, QString> v = parse(defaultSettingsLines(QStringLiteral("/opt/kiosk/")));
    for (int n = 1; n <= 14; ++n)
        EXPECT_EQ(v.value(QStringLiteral("Button %1").arg(n)),
                  n <= 8 ? QStringLiteral("True") : QStringLiteral("False"))
            << n;
    EXPECT_EQ(v.value(QStringLiteral("StartupURL ")),
              QStringLiteral("file:///opt/kiosk/html/sample.htm"));
    EXPECT_EQ(v.value(QStringLiteral("HomeURL ")), v.value(QStringLiteral("StartupURL ")));
    EXPECT_EQ(v.value(QStringLiteral("HelpURL ")),
              QStringLiteral("file:///opt/kiosk/html/help.htm"));
    EXPECT_EQ(v.value(QStringLiteral("LogPath ")), QStringLiteral("/opt/kiosk/log"));
    EXPECT_EQ(v.value(QStringLiteral("LogoFile ")), QStringLiteral("/opt/kiosk/skin/logo.bmp"));
    EXPECT_EQ(v.value(QStringLiteral("KanaBtn ")), QStringLiteral("/opt/kiosk/skin/kana"));
    EXPECT_EQ(v.value(QStringLiteral("MenuPosition ")), QStringLiteral("Right"));
    EXPECT_EQ(v.value(QStringLiteral("LogoView ")), QStringLiteral("True"));
    EXPECT_EQ(v.value(QStringLiteral("LimitSec ")), QStringLiteral("0"));
    // Colours are 0x00BBGGRR: the navy panel 1E3A5F (RGB) is written blue first.
    EXPECT_EQ(v.value(QStringLiteral("BackColor ")), QStringLiteral("5F3A1E"));
    EXPECT_EQ(v.value(QStringLiteral("BorderColor ")), QStringLiteral("008CFF"));
}

TEST(DefaultSettings, FilesAreCp932WithCrLfAndTheLogFolderIsWritable) {
    QTemporaryDir tmp;
    const QString folder = tmp.filePath(QStringLiteral("キオスク"));
    QString error;
    ASSERT_TRUE(writeProgramFolderSettings(folder, &error)) << error.toStdString();

    const QByteArray cfg = readAll(QDir(folder).filePath(QStringLiteral("Default.cfg")));
    ASSERT_TRUE(cfg.endsWith("\r\n"));
    EXPECT_EQ(cfg.count("\r\n"), 54);
    EXPECT_EQ(cfg.count('\n'), 54) << "no bare LF";
    EXPECT_TRUE(platform::isValidCp932(cfg));
    // The folder name is in the file as CP932 bytes, not as UTF-8.
    EXPECT_TRUE(cfg.contains(platform::toCp932(QStringLiteral("キオスク/log"))));
    EXPECT_FALSE(cfg.contains(QStringLiteral("キオスク").toUtf8()));

    const QByteArray pointer = readAll(QDir(folder).filePath(QStringLiteral("cfgPath.dat")));
    EXPECT_EQ(platform::fromCp932(pointer),
              QDir(folder).filePath(QStringLiteral("Default.cfg")) + QStringLiteral("\r\n"));

    const QFileInfo log(QDir(folder).filePath(QStringLiteral("log")));
    EXPECT_TRUE(log.isDir() && log.isWritable());
}

TEST(DefaultSettings, UnwritableFolderIsReportedNotIgnored) {
    QTemporaryDir tmp;
    const QString file = tmp.filePath(QStringLiteral("occupied"));
    QFile(file).open(QIODevice::WriteOnly);
    QString error;
    EXPECT_FALSE(writeProgramFolderSettings(file, &error));
    EXPECT_FALSE(error.isEmpty());
}
