// SPDX-License-Identifier: MIT
// A long day of the real kiosk: Lumikio from a copy of the program folder, on an X display
// of its own, is driven through many navigations over four local pages served on loopback
// (text, images, a script-heavy page, a page that opens a window, which the kiosk folds back
// into its pane). The pages move on by themselves; every 100 navigations a page stays put
// until the idle time-out (LimitSec 1) returns home and starts a new visitor. Every 500
// navigations the resident memory of the kiosk and of its engine processes is sampled.
//   bench_soak [navigations, default 10000] [program folder, default the build's]
#include "platform/cp932.h"
#include "platform/desktop/programs.h"
#include "tests/support/private_display.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include <cstdio>
#include <unistd.h>

namespace {

// Finds a line such as "VmRSS:   123456 kB" and returns the first number after the field, 123456.
// A process that is gone, or a missing field, gives 0.
qint64 statusKiB(qint64 pid, const char* field) {
    QFile f(QStringLiteral("/proc/%1/status").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').value(0).toLongLong();
    return 0;
}

// Same parse on smaps_rollup, whose "Pss:" prefix is four characters long; returns 0 when the file
// cannot be read.
qint64 pssKiB(qint64 pid) {
    QFile f(QStringLiteral("/proc/%1/smaps_rollup").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("Pss:"))
            return line.mid(4).trimmed().split(' ').value(0).toLongLong();
    return 0;
}

// Sizes are in KiB; processes counts the whole tree, the kiosk included.
struct Sample {
    qint64 kioskRss = 0, engineRss = 0, pss = 0;
    int processes = 0;
};

// The kiosk's own RSS is kept apart from that of its descendants. PSS is summed over all of them,
// so pages they share are split between them rather than counted in full for each.
Sample sample(qint64 kiosk) {
    Sample s;
    const QList<qint64> tree = platform::ProcessWithDescendants(kiosk);
    for (const qint64 pid : tree) {
        const qint64 rss = statusKiB(pid, "VmRSS:");
        (pid == kiosk ? s.kioskRss : s.engineRss) += rss;
        s.pss += pssKiB(pid);
    }
    s.processes = int(tree.size());
    return s;
}

// Every kind leads to /page/n+1. Kinds 0 and 2 move on from a zero-delay timer, kind 1 from the
// load event after its images.
QByteArray page(int kind, int n) {
    const QByteArray next = "/page/" + QByteArray::number(n + 1);
    const QByteArray go = "location.href='" + next + "';";
    switch (kind) {
    case 0:
        return "<html><head><title>text</title></head><body><h1>お知らせ " + QByteArray::number(n) +
               "</h1>" +
               QByteArray("<p>市役所の窓口は平日の午前九時から午後五時まで開いています。</p>")
                   .repeated(40) +
               "<script>setTimeout(function(){" + go + "},0);</script></body></html>";
    case 1: {
        QByteArray images;
        // Eight images per page come from a pool of 64, so image URLs repeat: with n 70, (n + i) %
        // 64 gives 6 to 13.
        for (int i = 0; i < 8; ++i)
            images += "<img width=200 height=150 src='/img/" + QByteArray::number((n + i) % 64) +
                      ".svg'>";
        return "<html><body>" + images + "<script>window.onload=function(){" + go +
               "};</script></body></html>";
    }
    case 2:
        // Builds 3000 rows, computes 200000 square roots, and writes session storage, local
        // storage and a cookie before moving on.
        return "<html><body><div id=box></div><script>"
               "var box=document.getElementById('box'),data=[];"
               "for(var i=0;i<3000;i++){var d=document.createElement('div');"
               "d.textContent='row '+i;d.style.color='rgb('+(i%255)+',0,0)';box.appendChild(d);"
               "data.push({i:i,s:'x'.repeat(100)+i});}"
               "var sum=0;for(var j=0;j<200000;j++)sum+=Math.sqrt(j);"
               "sessionStorage.setItem('k'+sum,JSON.stringify(data.slice(0,50)));"
               "localStorage.setItem('visit',String(sum));document.cookie='seen='+sum;"
               "setTimeout(function(){" +
               go + "},0);</script></body></html>";
    default:
        // Moves on by opening /page/n+1 with window.open instead of setting location.
        return "<html><body><p>window</p><script>setTimeout(function(){window.open('" + next +
               "');},0);</script></body></html>";
    }
}

QByteArray svg(int i) {
    // Hue is i * 5 and radius is 20 + i, so the 64 pictures differ from each other.
    return "<svg xmlns='http://www.w3.org/2000/svg' width='200' height='150'>"
           "<rect width='200' height='150' fill='hsl(" +
           QByteArray::number(i * 5) + ",70%,50%)'/><circle cx='100' cy='75' r='" +
           QByteArray::number(20 + i) + "' fill='white'/></svg>";
}

// Serves every page and counts navigations from the requests it receives. It ends the event loop
// with 0 when the total is reached, or with 1 when no page is requested for 60 s.
class Soak : public QObject {
public:
    Soak(int total, qint64 kiosk) : m_total(total), m_kiosk(kiosk) {
        // Listens on a free loopback port, which home() then reports.
        m_server.listen(QHostAddress::LocalHost);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = m_server.nextPendingConnection()) {
                connect(s, &QTcpSocket::readyRead, s, [this, s] { answer(s); });
                connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            }
        });
        // Restarted on every page request in navigated(), so it fires only after 60 s with none.
        m_stall.setInterval(60000);
        m_stall.setSingleShot(true);
        connect(&m_stall, &QTimer::timeout, this, [this] {
            std::printf("no navigation for 60 s after %d; giving up\n", m_count);
            QCoreApplication::exit(1);
        });
        m_stall.start();
    }
    QString home() const {
        return QStringLiteral("http://127.0.0.1:%1/home").arg(m_server.serverPort());
    }
    void setKiosk(qint64 pid) { m_kiosk = pid; }

private:
    void answer(QTcpSocket* s) {
        const QByteArray request = s->readAll();
        // The path is the second word of the request line: "GET /page/7 HTTP/1.1" gives "/page/7".
        const QByteArray path = request.split(' ').value(1);
        QByteArray type = "text/html; charset=utf-8", body;
        if (path.startsWith("/img/")) {
            type = "image/svg+xml";
            // "/img/12.svg" gives 12.
            body = svg(path.mid(5).split('.').value(0).toInt());
        } else if (path == "/favicon.ico") {
            body = "";
        } else {
            // navigated() runs before the body is chosen, so m_count already includes this
            // request. The body follows m_count; the page number in the path is not used.
            navigated(path == "/home");
            // At counts 100, 200 and so on, a page without script is sent, so the kiosk stays
            // until its idle time-out brings it home. That /home request does not raise the count
            // and gets page(100 % 4, 100), a text page leading to /page/101.
            body = m_count % 100 == 0 && path != "/home"
                       ? QByteArray("<html><body><p>nobody here</p></body></html>")
                       : page(m_count % 4, m_count);
        }
        // no-store and Connection: close make each page load a fresh request on a fresh socket, so
        // every navigation shows up here.
        s->write("HTTP/1.1 200 OK\r\nContent-Type: " + type +
                 "\r\nCache-Control: no-store\r\nConnection: close\r\nContent-Length: " +
                 QByteArray::number(body.size()) + "\r\n\r\n" + body);
        s->disconnectFromHost();
    }

    // Requests for /home, including the start-up load, count as idle resets and not as
    // navigations.
    void navigated(bool homeAfterIdle) {
        m_stall.start();
        if (homeAfterIdle) {
            ++m_idleResets;
            return;
        }
        // The clock starts at the first counted navigation, so start-up is not part of the rate.
        if (!m_clock.isValid())
            m_clock.start();
        ++m_count;
        if (m_count % 500 == 0) {
            const Sample s = sample(m_kiosk);
            // navs/s is m_count over these seconds, and the KiB sizes are printed as MiB.
            const double seconds = m_clock.elapsed() / 1000.0;
            std::printf("%6d %8.0f %7.1f %10.1f %11.1f %10.1f %10.1f %6d %7d\n", m_count, seconds,
                        m_count / seconds, s.kioskRss / 1024.0, s.engineRss / 1024.0,
                        (s.kioskRss + s.engineRss) / 1024.0, s.pss / 1024.0, s.processes,
                        m_idleResets);
            // Flushed so each row appears at once when stdout is a pipe or a file.
            std::fflush(stdout);
            // The sample at 1,000 is the base of the growth line, and the latest sample is its
            // end.
            if (m_count == 1000)
                m_base = s;
            m_last = s;
        }
        if (m_count >= m_total) {
            // Only runs of at least 1,000 navigations have a base. For example, PSS of 400 MiB at
            // 1,000 and 420 MiB at the end prints +5.0 %.
            if (m_base.pss > 0)
                std::printf("growth from 1,000 to %d navigations: PSS %+.1f %%, RSS %+.1f %%\n",
                            m_count, 100.0 * (m_last.pss - m_base.pss) / m_base.pss,
                            100.0 *
                                ((m_last.kioskRss + m_last.engineRss) -
                                 (m_base.kioskRss + m_base.engineRss)) /
                                (m_base.kioskRss + m_base.engineRss));
            QCoreApplication::exit(0);
        }
    }

    QTcpServer m_server;
    QTimer m_stall;
    QElapsedTimer m_clock;
    int m_total;
    int m_count = 0;
    int m_idleResets = 0;
    // Stays 0 until setKiosk receives the started kiosk's pid.
    qint64 m_kiosk;
    Sample m_base, m_last;
};

// Rewrites the copied Default.cfg, stored as CP932 with CRLF lines: the start and home URLs go to
// the bench server, LimitSec to 1 and TimeOut to 0. section keeps the key, so the line becomes the
// key, " : " and the bench's home. Returns false when the file cannot be read or nothing is
// written.
bool writeSettings(const QString& folder, const QString& home) {
    const QString cfg = QDir(folder).filePath(QStringLiteral("Default.cfg"));
    QFile in(cfg);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    QStringList lines = platform::fromCp932(in.readAll()).split(QStringLiteral("\r\n"));
    in.close();
    for (QString& line : lines) {
        if (line.startsWith(QStringLiteral("StartupURL ")) ||
            line.startsWith(QStringLiteral("HomeURL ")))
            line = line.section(u' ', 0, 0) + QStringLiteral(" : ") + home;
        else if (line.startsWith(QStringLiteral("LimitSec ")))
            line = QStringLiteral("LimitSec : 1");
        else if (line.startsWith(QStringLiteral("TimeOut ")))
            line = QStringLiteral("TimeOut : 0");
    }
    QFile out(cfg);
    return out.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           out.write(platform::toCp932(lines.join(QStringLiteral("\r\n")))) > 0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // A non-numeric count gives 0 and ends at the usage message.
    const int total = args.size() > 1 ? args[1].toInt() : 10000;
    const QString dist = args.size() > 2 ? args[2] : QStringLiteral(LUMIKIO_DIST_DIR_DEFAULT);
    if (total <= 0 || !QFile::exists(QDir(dist).filePath(QStringLiteral("Lumikio")))) {
        std::fprintf(stderr, "usage: bench_soak [navigations] [program folder with Lumikio]\n");
        return 2;
    }
    if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty()) {
        std::fprintf(stderr, "Xvfb is needed\n");
        return 2;
    }
    PrivateDisplay display;
    QTemporaryDir tmp;
    const QString folder = tmp.filePath(QStringLiteral("lumikio"));
    if (!display.ok() ||
        QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-a"), dist, folder}) != 0) {
        std::fprintf(stderr, "no display or no copy of the program folder\n");
        return 1;
    }
    // The server must be listening before the settings are written, since their URLs carry its
    // port; the kiosk's pid is set once the kiosk has started.
    Soak soak(total, 0);
    if (!writeSettings(folder, soak.home()))
        return 1;

    QProcess kiosk;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display.name());
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), tmp.path());
    for (const char* name : {"LUMIKIO_TELOP_PORT", "LUMIKIO_CALL_PORT"}) {
        // Each probe takes a free loopback port and releases it when it is destroyed at the end of
        // the iteration; the kiosk is told that port through the environment.
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost);
        env.insert(QLatin1String(name), QString::number(probe.serverPort()));
    }
    // When run as root, the engine sandbox is switched off through QTWEBENGINE_DISABLE_SANDBOX.
    if (geteuid() == 0)
        env.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
    kiosk.setProcessEnvironment(env);
    // The kiosk's stderr reaches this terminal, and its stdout is dropped.
    kiosk.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    kiosk.setStandardOutputFile(QProcess::nullDevice());
    kiosk.start(QDir(folder).filePath(QStringLiteral("Lumikio")), {});
    if (!kiosk.waitForStarted(10000))
        return 1;
    soak.setKiosk(kiosk.processId());
    // If the kiosk exits mid-run, the bench stops with 1.
    QObject::connect(&kiosk, &QProcess::finished, &app, [] {
        std::printf("the kiosk ended\n");
        QCoreApplication::exit(1);
    });

    std::printf("%d navigations over four local pages, idle reset every 100 (LimitSec 1)\n", total);
    std::printf("%6s %8s %7s %10s %11s %10s %10s %6s %7s\n", "navs", "seconds", "navs/s",
                "kiosk MiB", "engine MiB", "total MiB", "PSS MiB", "procs", "resets");
    const int code = app.exec();
    // Disconnected first, so terminating the kiosk below does not print "the kiosk ended".
    QObject::disconnect(&kiosk, nullptr, &app, nullptr);
    kiosk.terminate();
    if (!kiosk.waitForFinished(10000))
        kiosk.kill();
    kiosk.waitForFinished(5000);
    return code;
}
