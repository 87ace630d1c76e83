// SPDX-License-Identifier: MIT
#include "platform/desktop/autorun.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Points XDG_CONFIG_HOME at a fresh folder for one test and puts the old value back.
class TempConfigHome {
public:
    // m_dir is declared first, so it exists before the body reads its path. m_had tells an unset
    // variable from an empty one, so the destructor restores exactly what was there.
    TempConfigHome()
        : m_saved(qgetenv("XDG_CONFIG_HOME")), m_had(qEnvironmentVariableIsSet("XDG_CONFIG_HOME")) {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir.path()));
    }
    ~TempConfigHome() {
        if (m_had)
            qputenv("XDG_CONFIG_HOME", m_saved);
        else
            qunsetenv("XDG_CONFIG_HOME");
    }
    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    QByteArray m_saved;
    bool m_had;
};

// ASSERT_TRUE in a void helper returns only from this helper, so a failed open still lets the
// calling test run on to its own checks.
void writeEntry(const QByteArray& text) {
    QDir().mkpath(QFileInfo(platform::AutorunEntryPath()).absolutePath());
    QFile f(platform::AutorunEntryPath());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

} // namespace

TEST(Autorun, EntryLivesInTheConfigHomeOrInDotConfig) {
    TempConfigHome home;
    EXPECT_EQ(platform::AutorunEntryPath(),
              home.path() + QStringLiteral("/autostart/PellaroWeb.desktop"));
    // This is set while home is alive, so its destructor still restores the caller's value.
    qputenv("XDG_CONFIG_HOME", "relative/ignored");
    EXPECT_EQ(platform::AutorunEntryPath(),
              QDir::homePath() + QStringLiteral("/.config/autostart/PellaroWeb.desktop"));
    qunsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(platform::AutorunEntryPath(),
              QDir::homePath() + QStringLiteral("/.config/autostart/PellaroWeb.desktop"));
}

TEST(Autorun, RegisterQueryRemove) {
    TempConfigHome home;
    EXPECT_EQ(platform::QueryAutorun(), QString());
    // Removing when nothing is registered must report true.
    EXPECT_TRUE(platform::RemoveAutorun()); // nothing to remove is no failure

    ASSERT_TRUE(platform::RegisterAutorun(QStringLiteral("/opt/kiosk")));
    EXPECT_EQ(platform::QueryAutorun(), QStringLiteral("/opt/kiosk/ATRX"));
    QFile f(platform::AutorunEntryPath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    EXPECT_TRUE(text.startsWith("[Desktop Entry]\n"));
    EXPECT_TRUE(text.contains("\nType=Application\n"));
    EXPECT_TRUE(text.contains("\nExec=/opt/kiosk/ATRX\n"));
    f.close();

    // Registering again replaces the entry rather than adding a second one.
    ASSERT_TRUE(platform::RegisterAutorun(QStringLiteral("/srv/別の フォルダ/")));
    EXPECT_EQ(platform::QueryAutorun(), QStringLiteral("/srv/別の フォルダ/ATRX"));

    EXPECT_TRUE(platform::RemoveAutorun());
    EXPECT_FALSE(QFile::exists(platform::AutorunEntryPath()));
    EXPECT_EQ(platform::QueryAutorun(), QString());
}

TEST(Autorun, RegisterFailsWhenTheFolderCannotBeMade) {
    TempConfigHome home;
    // A file where the autostart folder should be.
    QFile blocker(home.path() + QStringLiteral("/autostart"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The blocker makes mkpath fail. An empty folder fails on its own, and nothing is left for
    // QueryAutorun to find.
    EXPECT_FALSE(platform::RegisterAutorun(QStringLiteral("/opt/kiosk")));
    EXPECT_FALSE(platform::RegisterAutorun(QString()));
    EXPECT_EQ(platform::QueryAutorun(), QString());
}

// Folders with characters the entry format gives meaning to must come back unchanged.
TEST(Autorun, ExecValueRoundTrips) {
    // Each folder exercises one kind of input: plain, non-ASCII, a space, the four quote-escaped
    // characters with a percent sign, the other reserved characters, and a tab, which becomes \t.
    const QStringList folders = {
        QStringLiteral("/opt/kiosk"),
        QStringLiteral("/home/ユーザー/キオスク"),
        QStringLiteral("/opt/my kiosk"),
        QStringLiteral("/opt/100% \"real\" $HOME `x` back\\slash"),
        QStringLiteral("/opt/a;b&c|d(e)#f*g?h~i'j<k>l"),
        QStringLiteral("/opt/tab\there"),
    };
    for (const QString& folder : folders) {
        SCOPED_TRACE(folder.toStdString());
        // Each case gets a fresh config home, so every registration starts with no entry.
        TempConfigHome home;
        ASSERT_TRUE(platform::RegisterAutorun(folder));
        EXPECT_EQ(platform::QueryAutorun(), folder + QStringLiteral("/ATRX"));
        EXPECT_EQ(platform::DecodeExecValue(platform::EncodeExecValue({folder})),
                  QStringList{folder});
    }
}

TEST(Autorun, ExecValueEncoding) {
    struct Case {
        QStringList arguments;
        QString value;
    };
    // Each value is the exact text after Exec=. For example, /a"b is quoted as "/a\"b", and
    // escapeString then doubles the backslash.
    const Case cases[] = {
        {{QStringLiteral("/opt/k/ATRX")}, QStringLiteral("/opt/k/ATRX")},
        {{QStringLiteral("/opt/my k/ATRX")}, QStringLiteral("\"/opt/my k/ATRX\"")},
        {{QStringLiteral("/a\"b")}, QStringLiteral("\"/a\\\\\"b\"")},
        // Quoting doubles the backslash, the general string escape doubles it again.
        {{QStringLiteral("/a\\b")}, QStringLiteral("\"/a\\\\\\\\b\"")},
        {{QStringLiteral("/50%")}, QStringLiteral("/50%%")},
        {{QStringLiteral("/x"), QStringLiteral("-y")}, QStringLiteral("/x -y")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.toStdString());
        EXPECT_EQ(platform::EncodeExecValue(c.arguments), c.value);
        // Decoding the same value checks the other direction for every case.
        EXPECT_EQ(platform::DecodeExecValue(c.value), c.arguments);
    }
}

// Entries written by hand or by a desktop's settings tool.
TEST(Autorun, QueryReadsForeignEntries) {
    struct Case {
        QByteArray text;
        QString expected;
    };
    // The cases cover spaces around the key and value, CRLF lines, a quoted argument followed by
    // another, Hidden=true, Exec only in an action group, commented and localised keys, and an
    // empty file.
    const Case cases[] = {
        {"[Desktop Entry]\nExec =   /opt/k/ATRX  \n", QStringLiteral("/opt/k/ATRX")},
        {"[Desktop Entry]\r\nName=x\r\nExec=/opt/k/ATRX\r\n", QStringLiteral("/opt/k/ATRX")},
        {"[Desktop Entry]\nExec=\"/opt/k k/ATRX\" --full\n",
         QStringLiteral("/opt/k k/ATRX --full")},
        {"[Desktop Entry]\nExec=/opt/k/ATRX\nHidden=true\n", QString()},
        {"[Desktop Entry]\nName=x\n[Desktop Action go]\nExec=/elsewhere\n", QString()},
        {"# comment\n[Desktop Entry]\n#Exec=/commented\nExec[ja]=/localised\n", QString()},
        {"", QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        TempConfigHome home;
        writeEntry(c.text);
        EXPECT_EQ(platform::QueryAutorun(), c.expected);
    }
}
