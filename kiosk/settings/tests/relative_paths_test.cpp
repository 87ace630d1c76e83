// SPDX-License-Identifier: MIT
#include "kiosk/settings/relative_paths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(RelativePaths, PathAndPageValuesResolveInTheFolderOthersStayAsWritten) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QDir(dir.path()).mkpath(u"html"_s);
    // The page only has to exist, so it is left empty; the temporary QFile closes it at the end of
    // the statement.
    QFile(dir.filePath(u"html/home.htm"_s)).open(QIODevice::WriteOnly);
    const QString f = dir.path();
    const QString home = u"file://"_s + f + u"/html/home.htm"_s;
    // A relative path is joined to the folder, written with one space after the colon and without
    // its trailing slash, so "MainBtn :skin/main/ " becomes "MainBtn : <f>/skin/main". These come
    // back exactly as written: absolute paths, empty values, values with a scheme, host-like text,
    // missing pages, other keys, lines without a colon and keys in the wrong case.
    const struct {
        QString line;
        QString expected;
    } cases[] = {
        {u"LogPath : log"_s, u"LogPath : "_s + f + u"/log"_s},
        {u"MainBtn :skin/main/ "_s, u"MainBtn : "_s + f + u"/skin/main"_s},
        {u"ButtonAction 10: bin/tool"_s, u"ButtonAction 10: "_s + f + u"/bin/tool"_s},
        {u"LogPath : /var/log/kiosk"_s, u"LogPath : /var/log/kiosk"_s},
        {u"DeadEndPic : "_s, u"DeadEndPic : "_s},
        {u"HomeURL : html/home.htm"_s, u"HomeURL : "_s + home},
        {u"StartupURL : html/missing.htm"_s, u"StartupURL : html/missing.htm"_s},
        {u"HelpURL : www.example.jp"_s, u"HelpURL : www.example.jp"_s},
        {u"HomeURL : http://127.0.0.1/a.htm"_s, u"HomeURL : http://127.0.0.1/a.htm"_s},
        {u"HomeURL : file:///srv/a.htm"_s, u"HomeURL : file:///srv/a.htm"_s},
        {u"HomeURL : /srv/a.htm"_s, u"HomeURL : /srv/a.htm"_s},
        {u"DisContents : a/b;c"_s, u"DisContents : a/b;c"_s},
        {u"FontSize : 2"_s, u"FontSize : 2"_s},
        {u"LogPath"_s, u"LogPath"_s},
        {u"logpath : log"_s, u"logpath : log"_s}, // keys are case-sensitive
    };
    for (const auto& c : cases)
        EXPECT_EQ(settings::ResolveRelativeLine(c.line, f), c.expected) << c.line.toStdString();
}
