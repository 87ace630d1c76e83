// SPDX-License-Identifier: MIT
#include "platform/desktop/programs.h"
#include "tests/support/wait.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using test_support::WaitUntil;

// Writes the body under a /bin/sh line and makes the file executable for its owner, then returns
// its path; open and write results are not checked here, so a failed write only shows up later in
// the test using the script.
QString writeScript(const QTemporaryDir& dir, const QString& name, const QByteArray& body) {
    const QString path = dir.filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write("#!/bin/sh\n" + body + "\n");
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

} // namespace

TEST(Programs, StartsADetachedProgramAndSeesItEnd) {
    QTemporaryDir dir;
    const QString gate = dir.filePath(QStringLiteral("gate"));
    const QString marker = dir.filePath(QStringLiteral("argument"));
    // The script writes its first argument into the file named by the second, then loops until the
    // third path exists, so the test decides when the process ends.
    const QString script =
        writeScript(dir, QStringLiteral("waits.sh"),
                    "echo \"$1\" > \"$2\"\nwhile [ ! -e \"$3\" ]; do sleep 0.05; done");
    // A non-ASCII argument checks that arguments reach the program unchanged as UTF-8.
    const qint64 pid = platform::StartProgram(script, {QStringLiteral("ひらがな"), marker, gate});
    ASSERT_GT(pid, 0);
    EXPECT_TRUE(platform::IsProcessAlive(pid));
    // The gate is created only after the marker appears, so the script has surely run its echo
    // before it is told to end.
    ASSERT_TRUE(WaitUntil([&] { return QFile::exists(marker); }));
    // Creating the empty gate file ends the script's wait loop.
    QFile(gate).open(QIODevice::WriteOnly);
    EXPECT_TRUE(WaitUntil([&] { return !platform::IsProcessAlive(pid); }));
    QFile arg(marker);
    ASSERT_TRUE(arg.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(arg.readAll()).trimmed(), QStringLiteral("ひらがな"));
}

TEST(Programs, StartFailuresGiveNoProcess) {
    QTemporaryDir dir;
    // A missing file, an empty path and a directory are each expected to give process id 0.
    EXPECT_EQ(platform::StartProgram(dir.filePath(QStringLiteral("missing"))), 0);
    EXPECT_EQ(platform::StartProgram(QString()), 0);
    EXPECT_EQ(platform::StartProgram(dir.path()), 0);
}

TEST(Programs, AliveOnlyForRunningProcesses) {
    EXPECT_TRUE(platform::IsProcessAlive(qint64(getpid())));
    EXPECT_FALSE(platform::IsProcessAlive(0));
    EXPECT_FALSE(platform::IsProcessAlive(-1));
    // A value far beyond any pid in use is expected to count as not alive.
    EXPECT_FALSE(platform::IsProcessAlive(qint64(1) << 40));

    // An ended child nobody has reaped yet is a zombie: it has ended.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
        _exit(0);
    // The child has exited but is not yet reaped, so it is a zombie here and must already be
    // reported as not alive.
    EXPECT_TRUE(WaitUntil([&] { return !platform::IsProcessAlive(child); }));
    siginfo_t info{};
    // WNOWAIT looks at the exit without reaping it, which shows the child was still a zombie when
    // it was judged ended.
    EXPECT_EQ(waitid(P_PID, id_t(child), &info, WEXITED | WNOWAIT), 0); // it was still there
    // Reaping the child leaves no zombie behind, and afterwards the pid names no process at all.
    waitpid(child, nullptr, 0);
    EXPECT_FALSE(platform::IsProcessAlive(child));
}

TEST(Programs, OpenWithShellStartsExecutablesAndRefusesMissingFiles) {
    QTemporaryDir dir;
    const QString marker = dir.filePath(QStringLiteral("ran"));
    // The script touches a file beside itself through dirname of $0, so its run can be seen
    // without passing it arguments.
    const QString script =
        writeScript(dir, QStringLiteral("opens.sh"), "touch \"$(dirname \"$0\")/ran\"");
    EXPECT_TRUE(platform::OpenWithShell(script));
    EXPECT_TRUE(WaitUntil([&] { return QFile::exists(marker); }));

    // A missing path is expected to be refused with false, even with a document suffix.
    EXPECT_FALSE(platform::OpenWithShell(dir.filePath(QStringLiteral("missing.htm"))));
    EXPECT_FALSE(platform::OpenWithShell(QString()));
}

TEST(Programs, DescendantsIncludeChildrenOfAWrapperScript) {
    QTemporaryDir dir;
    const QString gate = dir.filePath(QStringLiteral("gate"));
    const QString ready = dir.filePath(QStringLiteral("ready"));
    const QString script = writeScript(
        dir, QStringLiteral("wrapper.sh"),
        "sh -c 'touch \"$1\"; while [ ! -e \"$2\" ]; do sleep 0.05; done' inner \"$1\" \"$2\" &\n"
        "wait");
    const qint64 pid = platform::StartProgram(script, {ready, gate});
    ASSERT_GT(pid, 0);
    // Waiting for ready makes sure the inner shell exists before the tree is read.
    ASSERT_TRUE(WaitUntil([&] { return QFile::exists(ready); }));
    const QList<qint64> tree = platform::ProcessWithDescendants(pid);
    // The started process itself is expected at the head of the list.
    EXPECT_EQ(tree.value(0), pid);
    EXPECT_GE(tree.size(), 2);
    // The test process is the parent, not a descendant, so it must not appear in the tree.
    EXPECT_FALSE(tree.contains(qint64(getpid())));
    QFile(gate).open(QIODevice::WriteOnly);
    EXPECT_TRUE(WaitUntil([&] { return !platform::IsProcessAlive(pid); }));
    // Once the wrapper has ended, its pid is expected to yield an empty tree.
    EXPECT_TRUE(platform::ProcessWithDescendants(pid).isEmpty());
}

// Documents and addresses go to the desktop's opener; a stand-in opener on PATH records them.
TEST(Programs, OpenWithShellHandsDocumentsAndAddressesToTheOpener) {
    QTemporaryDir dir;
    const QString bin = dir.filePath(QStringLiteral("bin"));
    ASSERT_TRUE(QDir().mkpath(bin));
    const QString record = dir.filePath(QStringLiteral("opened"));
    // The fake xdg-open appends its argument to the file named opened, one directory up, one line
    // per call.
    writeScript(dir, QStringLiteral("bin/xdg-open"),
                "echo \"$1\" >> \"$(dirname \"$0\")/../opened\"");
    const QString document = dir.filePath(QStringLiteral("案内 page.htm"));
    QFile(document).open(QIODevice::WriteOnly); // not executable

    const QByteArray savedPath = qgetenv("PATH");
    // Putting the fake bin directory first makes it found before any real opener.
    qputenv("PATH", QFile::encodeName(bin) + ":" + savedPath);
    EXPECT_TRUE(platform::OpenWithShell(document));
    // The first record is awaited before the next call, so the lines arrive in a known order for
    // the final comparison.
    ASSERT_TRUE(WaitUntil([&] { return QFile(record).size() > 0; }));
    EXPECT_TRUE(platform::OpenWithShell(QStringLiteral("http://127.0.0.1:59999/")));
    ASSERT_TRUE(WaitUntil([&] {
        QFile f(record);
        return f.open(QIODevice::ReadOnly) && f.readAll().count('\n') == 2;
    }));
    // A page with the execute bit (as every file on a FAT stick has) is still a document.
    const QString marked = dir.filePath(QStringLiteral("marked.htm"));
    {
        QFile page(marked);
        ASSERT_TRUE(page.open(QIODevice::WriteOnly));
        page.write("<html></html>");
        page.close();
        // The page has the owner execute bit, yet it must still go to the opener rather than be
        // run.
        page.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    EXPECT_TRUE(platform::OpenWithShell(marked));
    ASSERT_TRUE(WaitUntil([&] {
        QFile f(record);
        return f.open(QIODevice::ReadOnly) && f.readAll().count('\n') == 3;
    }));
    qputenv("PATH", savedPath);

    QFile f(record);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Expected order is the document, the address, then the marked page, each on its own line as
    // echo wrote it.
    EXPECT_EQ(QString::fromUtf8(f.readAll()),
              document + QStringLiteral("\nhttp://127.0.0.1:59999/\n") + marked + u'\n');
}
