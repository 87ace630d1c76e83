// SPDX-License-Identifier: MIT
// The idle time-out of the real Lumikio program, on an X display of its own.
#include "platform/cp932.h"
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

namespace {

using test_support::writeFile;

// Answers every request with a small page and counts the requests for each path.
class PageServer : public QObject {
public:
    PageServer() {
        m_server.listen(QHostAddress::LocalHost);
        QObject::connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = m_server.nextPendingConnection()) {
                QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] {
                    const QByteArray request = s->readAll();
                    const QList<QByteArray> words = request.split(' ');
                    if (words.size() > 1)
                        ++requests[QString::fromLatin1(words[1])];
                    const QByteArray body = "<html><body>home</body></html>";
                    s->write("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nConnection: close\r\n"
                             "Content-Length: " +
                             QByteArray::number(body.size()) + "\r\n\r\n" + body);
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

class LumikioIdle : public ::testing::Test {
protected:
    void SetUp() override {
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
        QFile::setPermissions(file(QStringLiteral("Lumikio")),
                              QFile::permissions(QDir(m_dist).filePath(QStringLiteral("Lumikio"))));
        ASSERT_TRUE(writeFile(file(QStringLiteral("WaveFilePath.txt")), QByteArray("\r\n")));
    }

    void TearDown() override {
        if (m_kiosk.state() != QProcess::NotRunning) {
            m_kiosk.kill();
            m_kiosk.waitForFinished(5000);
        }
    }

    QString file(const QString& rel) const { return m_folder.filePath(rel); }

    void writeSettings(const QMap<QString, QString>& changes) {
        QMap<QString, QString> values = changes;
        values.insert(QStringLiteral("LogPath "), file(QStringLiteral("log")));
        values.insert(QStringLiteral("StartupURL "),
                      QUrl::fromLocalFile(file(QStringLiteral("html/sample.htm"))).toString());
        ASSERT_TRUE(test_support::InstallSettings(
            m_folder.path(), test_support::ShippedSettingsWith(m_dist, values)));
    }

    void start() {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), m_display.name());
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), file(QStringLiteral("run")));
        env.insert(QStringLiteral("HOME"), m_folder.path());
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        m_kiosk.setProcessEnvironment(env);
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

TEST_F(LumikioIdle, EndsWhenNobodyTouchesItForLimitSec) {
    writeSettings({{QStringLiteral("LimitSec "), QStringLiteral("3")},
                   {QStringLiteral("TimeOut "), QStringLiteral("1")}});
    QElapsedTimer clock;
    clock.start();
    start();
    // The engine's start comes before the page and its three seconds.
    ASSERT_TRUE(m_kiosk.waitForFinished(30000));
    EXPECT_GE(clock.elapsed(), 2000);
    EXPECT_EQ(m_kiosk.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(m_kiosk.exitCode(), 0);
}

TEST_F(LumikioIdle, ReturnsHomeAgainAndAgainWithTimeOutZero) {
    PageServer server;
    writeSettings({{QStringLiteral("LimitSec "), QStringLiteral("2")},
                   {QStringLiteral("TimeOut "), QStringLiteral("0")},
                   {QStringLiteral("HomeURL "), server.url(QStringLiteral("/home"))}});
    start();
    EXPECT_TRUE(test_support::WaitUntil(
        [&] { return server.requests.value(QStringLiteral("/home")) >= 2; }));
    EXPECT_GE(server.requests.value(QStringLiteral("/home")), 2);
    EXPECT_EQ(m_kiosk.state(), QProcess::Running);
}
