// SPDX-License-Identifier: MIT
// The idle time-out of the real Lumikio program, on an X display of its own.
#include "platform/cp932.h"
#include "platform/desktop/programs.h"
#include "tests/support/private_display.h"
#include "tests/support/shipped_settings.h"
#include "tests/support/wait.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

#include <csignal>

namespace {

using test_support::writeFile;

// Answers every request with a small page and counts the requests for each path.
class PageServer : public QObject {
public:
    // Listens on a free loopback port, and url() reads that port back.
    PageServer() {
        m_server.listen(QHostAddress::LocalHost);
        QObject::connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = m_server.nextPendingConnection()) {
                // Treats one read as the whole request and counts its second space-separated word.
                // "GET /home HTTP/1.1" counts under "/home", and a query string stays part of the
                // key.
                QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] {
                    const QByteArray request = s->readAll();
                    const QList<QByteArray> words = request.split(' ');
                    if (words.size() > 1)
                        ++requests[QString::fromLatin1(words[1])];
                    const QByteArray body = "<html><body>home</body></html>";
                    s->write("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nConnection: close\r\n"
                             "Content-Length: " +
                             QByteArray::number(body.size()) + "\r\n\r\n" + body);
                    // The response says Connection: close and the socket is closed once it is
                    // written. Each socket deletes itself when it disconnects.
                    s->disconnectFromHost();
                });
                QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            }
        });
    }
    QString url(const QString& path) const {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path);
    }
    QMap<QString, int> requests;

private:
    QTcpServer m_server;
};

// Runs the shipped Lumikio program as a separate process, on a private X display and in a
// temporary folder that holds a copy of the program and its pages.
class LumikioIdle : public ::testing::Test {
protected:
    void SetUp() override {
        // Without Xvfb the tests are skipped rather than failed, since they need a display of
        // their own.
        if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty())
            GTEST_SKIP() << "Xvfb is not installed";
        ASSERT_TRUE(m_display.ok());
        m_dist = qEnvironmentVariable("LUMIKIO_DIST_DIR");
        const QDir folder(m_folder.path());
        for (const char* sub : {"html", "log", "run"})
            folder.mkpath(QLatin1String(sub));
        for (const char* name : {"Lumikio", "html/blank.htm", "html/sample.htm"}) {
            const QString rel = QLatin1String(name);
            ASSERT_TRUE(QFile::copy(QDir(m_dist).filePath(rel), file(rel))) << name;
        }
        // Gives the copied program the permissions of the original, so the copy can still be run.
        QFile::setPermissions(file(QStringLiteral("Lumikio")),
                              QFile::permissions(QDir(m_dist).filePath(QStringLiteral("Lumikio"))));
        ASSERT_TRUE(writeFile(file(QStringLiteral("WaveFilePath.txt")), QByteArray("\r\n")));
    }

    void TearDown() override {
        // Kills a program still running at the end of a test and waits up to five seconds for it
        // to go.
        if (m_kiosk.state() != QProcess::NotRunning) {
            m_kiosk.kill();
            m_kiosk.waitForFinished(5000);
        }
    }

    QString file(const QString& rel) const { return m_folder.filePath(rel); }

    // LogPath always points into the temporary folder. StartupURL falls back to the local sample
    // page unless the test gives one.
    void writeSettings(const QMap<QString, QString>& changes) {
        QMap<QString, QString> values = changes;
        values.insert(QStringLiteral("LogPath "), file(QStringLiteral("log")));
        if (!values.contains(QStringLiteral("StartupURL ")))
            values.insert(QStringLiteral("StartupURL "),
                          QUrl::fromLocalFile(file(QStringLiteral("html/sample.htm"))).toString());
        ASSERT_TRUE(test_support::InstallSettings(
            m_folder.path(), test_support::ShippedSettingsWith(m_dist, values)));
    }

    void start() {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), m_display.name());
        // The runtime folder and HOME both point inside the temporary folder, so anything the
        // program keeps under them is removed with it.
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), file(QStringLiteral("run")));
        env.insert(QStringLiteral("HOME"), m_folder.path());
        // Removing QT_QPA_PLATFORM stops a platform setting of the test run from carrying over, so
        // the program uses the private display named in DISPLAY.
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        m_kiosk.setProcessEnvironment(env);
        // The program's error output goes to the test's own output. Its standard output stays with
        // the QProcess.
        m_kiosk.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_kiosk.start(file(QStringLiteral("Lumikio")), {});
        ASSERT_TRUE(m_kiosk.waitForStarted(10000));
    }

    PrivateDisplay m_display;
    QString m_dist;
    QTemporaryDir m_folder;
    QProcess m_kiosk;
};

} // namespace

// With a LimitSec of 3 and a TimeOut of 1, the program must end by itself with exit code 0.
TEST_F(LumikioIdle, EndsWhenNobodyTouchesItForLimitSec) {
    writeSettings({{QStringLiteral("LimitSec "), QStringLiteral("3")},
                   {QStringLiteral("TimeOut "), QStringLiteral("1")}});
    QElapsedTimer clock;
    clock.start();
    start();
    // The engine's start comes before the page and its three seconds.
    ASSERT_TRUE(m_kiosk.waitForFinished(30000));
    // The two-second lower bound shows the program waited for the idle time rather than ending at
    // once.
    EXPECT_GE(clock.elapsed(), 2000);
    EXPECT_EQ(m_kiosk.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(m_kiosk.exitCode(), 0);
}

// The start page stays the local sample page, so every "/home" request the server sees comes from
// the program returning home. Two of them show that it returned more than once.
TEST_F(LumikioIdle, ReturnsHomeAgainAndAgainWithTimeOutZero) {
    PageServer server;
    writeSettings({{QStringLiteral("LimitSec "), QStringLiteral("2")},
                   {QStringLiteral("TimeOut "), QStringLiteral("0")},
                   {QStringLiteral("HomeURL "), server.url(QStringLiteral("/home"))}});
    start();
    EXPECT_TRUE(test_support::WaitUntil(
        [&] { return server.requests.value(QStringLiteral("/home")) >= 2; }));
    // Checks the count again after the wait, so a failure reports the actual number of requests.
    EXPECT_GE(server.requests.value(QStringLiteral("/home")), 2);
    // Returning home must not end the program.
    EXPECT_EQ(m_kiosk.state(), QProcess::Running);
}

namespace {

// A site on loopback that leaves a visitor's traces of every kind (cookie, local and session
// storage, IndexedDB, a service worker, an HTTP login) and a home page that reports what it
// finds of them. Reports arrive as the query of "/report?...".
class VisitorSite : public QObject {
public:
    VisitorSite() {
        m_server.listen(QHostAddress::LocalHost);
        QObject::connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = m_server.nextPendingConnection()) {
                QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] { answer(s); });
                QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            }
        });
    }
    QString url(const QString& path) const {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path);
    }
    QStringList reports;       // "/report?..." queries, oldest first
    QList<bool> reportedLogin; // for each report: its "/auth" check carried the visitor's login
    QMap<QString, int> hits;   // requests per path

private:
    // Defines report(where). It gathers the cookie, both storages and the history length, then the
    // service-worker count and the IndexedDB names. It sends "/auth" without a login, and only
    // when that finishes sends "/report".
    static QByteArray readScript() {
        return R"JS(
function report(where) {
  var r = {where: where, cookie: document.cookie, local: localStorage.getItem('visitor'),
           session: sessionStorage.getItem('visitor'), history: history.length};
  navigator.serviceWorker.getRegistrations().then(function (regs) {
    r.sw = regs.length;
  }).catch(function () {}).then(function () {
    return indexedDB.databases();
  }).then(function (dbs) {
    r.idb = dbs.map(function (d) { return d.name; }).join(',');
    var x = new XMLHttpRequest();
    x.open('GET', '/auth');
    x.onloadend = function () {
      var y = new XMLHttpRequest();
      y.open('GET', '/report?' + encodeURIComponent(JSON.stringify(r)));
      y.send();
    };
    x.send();
  });
}
)JS";
    }

    void answer(QTcpSocket* s) {
        const QByteArray request = s->readAll();
        // The second word of the request line is the target, and the path is the target without
        // its query. Hits are counted by path.
        const QByteArray target = request.split(' ').value(1);
        const QString path = QString::fromLatin1(target.split('?').value(0));
        ++hits[path];
        QByteArray status = "200 OK", type = "text/html", extra, body;
        // The store page leaves each kind of trace in turn and then sends "/auth" with the
        // visitor's login. Only after that does it report, so the first report is made while all
        // the traces are in place.
        if (path == QStringLiteral("/store")) {
            body = "<html><body>store<script>" + readScript() + R"JS(
document.cookie = 'visitor=1; max-age=3600';
localStorage.setItem('visitor', '1');
sessionStorage.setItem('visitor', '1');
var open = indexedDB.open('visitor', 1);
open.onupgradeneeded = function () { open.result.createObjectStore('s'); };
open.onsuccess = function () {
  var tx = open.result.transaction('s', 'readwrite');
  tx.objectStore('s').put('1', 'k');
  tx.oncomplete = function () {
    open.result.close();
    navigator.serviceWorker.register('/sw.js').then(function () {
      return navigator.serviceWorker.ready;
    }).catch(function () {}).then(function () {
      var x = new XMLHttpRequest();
      x.open('GET', '/auth', true, 'visitor', 'secret');
      x.onloadend = function () { report('stored'); };
      x.send();
    });
  };
};
</script></body></html>)JS";
        } else if (path == QStringLiteral("/home")) {
            body = "<html><body>home<script>" + readScript() +
                   "report('home');</script>"
                   "</body></html>";
        } else if (path == QStringLiteral("/sw.js")) {
            type = "application/javascript";
            body = "self.addEventListener('fetch', function () {});";
        } else if (path == QStringLiteral("/auth")) {
            // The visitor's own login; the engine answers other challenges with an empty one.
            const bool withCredentials = request.contains(
                "\r\nAuthorization: Basic " + QByteArray("visitor:secret").toBase64() + "\r\n");
            // Every "/auth" in report() comes just before its "/report", so this flag tells
            // whether that report's check carried a remembered login.
            m_lastAuthHadCredentials = withCredentials;
            if (!withCredentials) {
                // Without the login the answer is a Basic challenge, so the engine is asked for a
                // login each time.
                status = "401 Unauthorized";
                extra = "WWW-Authenticate: Basic realm=\"kiosk\"\r\n";
            }
            body = "auth";
        } else if (path == QStringLiteral("/report")) {
            // Decodes everything after the first '?' of the target and keeps it in arrival order.
            reports << QUrl::fromPercentEncoding(target.mid(target.indexOf('?') + 1));
            reportedLogin << m_lastAuthHadCredentials;
        }
        // Every response carries no-store, so each page load reaches the server and is counted.
        s->write("HTTP/1.1 " + status + "\r\nContent-Type: " + type + "\r\n" + extra +
                 "Cache-Control: no-store\r\nConnection: close\r\nContent-Length: " +
                 QByteArray::number(body.size()) + "\r\n\r\n" + body);
        s->disconnectFromHost();
    }

    QTcpServer m_server;
    bool m_lastAuthHadCredentials = false;
};

} // namespace

// The start page stores the traces and the home page checks for them. With TimeOut 0, the first
// return home must find none of them.
TEST_F(LumikioIdle, NextVisitorFindsNothingOfThePreviousOne) {
    VisitorSite site;
    writeSettings({{QStringLiteral("LimitSec "), QStringLiteral("3")},
                   {QStringLiteral("TimeOut "), QStringLiteral("0")},
                   {QStringLiteral("StartupURL "), site.url(QStringLiteral("/store"))},
                   {QStringLiteral("HomeURL "), site.url(QStringLiteral("/home"))}});
    start();
    // Report 0 comes from the store page and report 1 from the home page shown after the idle
    // time-out.
    ASSERT_TRUE(test_support::WaitUntil([&] { return site.reports.size() >= 2; }))
        << site.reports.join(u'\n').toStdString();

    // The first visitor's page sees everything it left (the check can see traces at all).
    const QString stored = site.reports.at(0);
    EXPECT_TRUE(stored.contains(QStringLiteral("\"where\":\"stored\""))) << stored.toStdString();
    EXPECT_TRUE(stored.contains(QStringLiteral("\"cookie\":\"visitor=1\"")))
        << stored.toStdString();
    EXPECT_TRUE(stored.contains(QStringLiteral("\"local\":\"1\""))) << stored.toStdString();
    EXPECT_TRUE(stored.contains(QStringLiteral("\"session\":\"1\""))) << stored.toStdString();
    EXPECT_TRUE(stored.contains(QStringLiteral("\"sw\":1"))) << stored.toStdString();
    EXPECT_TRUE(stored.contains(QStringLiteral("\"idb\":\"visitor\""))) << stored.toStdString();
    EXPECT_TRUE(site.reportedLogin.at(0)) << "the login was remembered within the visit";

    // After the idle time-out the home page finds nothing, and history holds only itself.
    const QString home = site.reports.at(1);
    EXPECT_TRUE(home.contains(QStringLiteral("\"where\":\"home\""))) << home.toStdString();
    EXPECT_TRUE(home.contains(QStringLiteral("\"cookie\":\"\""))) << home.toStdString();
    EXPECT_TRUE(home.contains(QStringLiteral("\"local\":null"))) << home.toStdString();
    EXPECT_TRUE(home.contains(QStringLiteral("\"session\":null"))) << home.toStdString();
    EXPECT_TRUE(home.contains(QStringLiteral("\"history\":1"))) << home.toStdString();
    EXPECT_TRUE(home.contains(QStringLiteral("\"sw\":0"))) << home.toStdString();
    EXPECT_TRUE(home.contains(QStringLiteral("\"idb\":\"\""))) << home.toStdString();
    EXPECT_FALSE(site.reportedLogin.at(1)) << "the login reached the next visitor";
}

// StartupURL and HomeURL are both "/home", so the first report shows the page is up before its
// renderers are killed.
TEST_F(LumikioIdle, KilledRendererShowsTheNoticePageThenHomeWithoutATouch) {
    VisitorSite site;
    writeSettings({{QStringLiteral("LimitSec "), QStringLiteral("3")},
                   {QStringLiteral("TimeOut "), QStringLiteral("0")},
                   {QStringLiteral("StartupURL "), site.url(QStringLiteral("/home"))},
                   {QStringLiteral("HomeURL "), site.url(QStringLiteral("/home"))}});
    start();
    ASSERT_TRUE(test_support::WaitUntil([&] { return site.reports.size() >= 1; }));
    // The engine's page processes are forked from its zygote and keep the zygote's command
    // line: the zygote's children.
    const auto renderers = [&] {
        // Reads the parent pid from /proc/<pid>/stat, where the name in brackets may itself
        // contain spaces or ')'. Skipping two characters past the last ')' leaves "state ppid
        // ...", so value(1) is the parent. An unreadable file gives 0.
        const auto parentOf = [](qint64 pid) {
            QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
            if (!f.open(QIODevice::ReadOnly))
                return qint64(0);
            const QByteArray stat = f.readAll();
            return stat.mid(stat.lastIndexOf(')') + 2).split(' ').value(1).toLongLong();
        };
        QList<qint64> pids;
        const qint64 kiosk = m_kiosk.processId();
        // Keeps descendants whose command line contains "--type=zygote", leaving out the program
        // itself and its direct children.
        for (const qint64 pid : platform::ProcessWithDescendants(kiosk)) {
            QFile f(QStringLiteral("/proc/%1/cmdline").arg(pid));
            if (pid != kiosk && parentOf(pid) != kiosk && f.open(QIODevice::ReadOnly) &&
                f.readAll().contains("--type=zygote"))
                pids << pid;
        }
        return pids;
    };
    const QList<qint64> before = renderers();
    ASSERT_FALSE(before.isEmpty());
    const QString notice = file(QStringLiteral("err_Page.htm"));
    // Removing the old notice first means its reappearance can only come from a new write after
    // the kill.
    QFile::remove(notice);
    // The number of home requests before the kill lets the test notice a new load of the home
    // page.
    const int homesBefore = site.hits.value(QStringLiteral("/home"));
    for (const qint64 pid : before)
        ::kill(pid_t(pid), SIGKILL);

    // The notice page names the page that was shown, then the idle time-out brings a new
    // renderer and the home page.
    ASSERT_TRUE(test_support::WaitUntil([&] { return QFile::exists(notice); }));
    EXPECT_TRUE(platform::fromCp932(test_support::readFile(notice))
                    .contains(site.url(QStringLiteral("/home"))));
    ASSERT_TRUE(test_support::WaitUntil([&] { return site.hits.value(QStringLiteral("/home")) > homesBefore; }));
    ASSERT_TRUE(test_support::WaitUntil([&] { return site.reports.size() >= 2; }));
    // Leaving out the killed pids leaves only renderers that started after the kill.
    QList<qint64> after = renderers();
    for (const qint64 pid : before)
        after.removeAll(pid);
    EXPECT_FALSE(after.isEmpty()) << "a new renderer shows the home page";
    EXPECT_EQ(m_kiosk.state(), QProcess::Running);
}
