// SPDX-License-Identifier: MIT
// The real Lumikio on a display of its own, driven like a kiosk: real pointer and keyboard
// events (xdotool, through the X server) on the page, the touch keyboard and a hardware
// keyboard. The page reports its field to a loopback server of this test.
#include "platform/cp932.h"
#include "tests/support/private_display.h"
#include "tests/support/wait.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

using test_support::WaitUntil;


// Records the paths the page asks for.
class Reports {
public:
    Reports() {
        m_server.listen(QHostAddress::LocalHost);
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            while (QTcpSocket* s = m_server.nextPendingConnection()) {
                QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] {
                    const QByteArray request = s->readAll();
                    const QList<QByteArray> first = request.left(request.indexOf('\r')).split(' ');
                    const QString path =
                        first.size() > 1 ? QUrl::fromPercentEncoding(first[1]) : QString();
                    paths.append(path);
                    const QByteArray body = pages.value(path).toUtf8();
                    s->write(body.isEmpty() ? QByteArray("HTTP/1.1 204 No Content\r\n")
                                            : "HTTP/1.1 200 OK\r\nContent-Type: text/html; "
                                              "charset=utf-8\r\nContent-Length: " +
                                                  QByteArray::number(body.size()) + "\r\n");
                    s->write("Connection: close\r\n\r\n" + body);
                    s->disconnectFromHost();
                });
                QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            }
        });
    }
    quint16 port() const { return m_server.serverPort(); }
    QString url(const QString& path) const {
        return u"http://127.0.0.1:%1%2"_s.arg(port()).arg(path);
    }
    QHash<QString, QString> pages;
    bool has(const QString& path) const { return paths.contains(path); }
    // The last path asked for that starts with prefix, without the prefix; empty when none.
    QString last(const QString& prefix) const {
        for (auto it = paths.crbegin(); it != paths.crend(); ++it)
            if (it->startsWith(prefix))
                return it->mid(prefix.size());
        return {};
    }
    // Field values the page reported, in order.
    QStringList values() const {
        QStringList v;
        for (const QString& p : paths)
            if (p.startsWith(u"/v/"_s))
                v.append(p.mid(3));
        return v;
    }
    QStringList paths;

private:
    QTcpServer m_server;
};

bool copyTree(const QString& from, const QString& to) {
    QDirIterator it(from, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString src = it.next();
        const QString dst = to + src.mid(from.size());
        QDir().mkpath(QFileInfo(dst).path());
        if (!QFile::copy(src, dst))
            return false;
        QFile::setPermissions(dst, QFile::permissions(src));
    }
    return true;
}

class KioskInput : public ::testing::Test {
protected:
    void SetUp() override {
        if (QStandardPaths::findExecutable(u"Xvfb"_s).isEmpty() ||
            QStandardPaths::findExecutable(u"xdotool"_s).isEmpty())
            GTEST_SKIP() << "Xvfb or xdotool is not installed";
        ASSERT_TRUE(m_display.ok());
        const QString dist = qEnvironmentVariable("LUMIKIO_DIST_DIR");
        ASSERT_TRUE(QFile::exists(dist + u"/Lumikio"_s));
        ASSERT_TRUE(copyTree(dist, m_folder.path()));
        QFile::remove(file(u"Telop"_s)); // not needed here
        QDir(m_folder.path()).mkpath(u"log"_s);

        const QString ping =
            u"<script>function ping(p) { fetch('/' + p).catch(() => {}); }</script>"_s;
        m_reports.pages.insert(
            u"/field"_s, u"<html><head><meta charset='utf-8'>%1</head><body style='margin:0'>"
                         "<input id='f' style='position:absolute;left:20px;top:20px;width:400px;"
                         "height:50px' onfocus=\"ping('focus')\" "
                         "oninput=\"ping('v/' + encodeURIComponent(this.value))\">"
                         "<script>ping('loaded')</script></body></html>"_s.arg(ping));
        m_reports.pages.insert(
            u"/helpme"_s,
            u"<html><head>%1</head><body><script>ping('help')</script></body></html>"_s.arg(ping));
        writeSettings(u"/field"_s);
    }

    QString file(const QString& rel) const { return m_folder.filePath(rel); }
    void writeSettings(const QString& startPath) {
        QFile in(file(u"Default.cfg"_s));
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        QStringList lines = platform::fromCp932(in.readAll()).split(u"\r\n"_s);
        in.close();
        const QString dist = QDir(qEnvironmentVariable("LUMIKIO_DIST_DIR")).absolutePath();
        for (QString& line : lines) {
            line.replace(dist, m_folder.path());
            if (line.startsWith(u"StartupURL "_s))
                line = u"StartupURL : "_s + m_reports.url(startPath);
            if (line.startsWith(u"HelpURL "_s))
                line = u"HelpURL : "_s + m_reports.url(u"/helpme"_s);
        }
        QFile out(file(u"Default.cfg"_s));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(platform::toCp932(lines.join(u"\r\n"_s)));
        QFile pointer(file(u"cfgPath.dat"_s));
        ASSERT_TRUE(pointer.open(QIODevice::WriteOnly | QIODevice::Truncate));
        pointer.write(platform::toCp932(file(u"Default.cfg"_s) + u"\r\n"_s));
    }

    void start() {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"DISPLAY"_s, m_display.name());
        env.insert(u"HOME"_s, m_folder.path());
        env.insert(u"XDG_RUNTIME_DIR"_s, m_folder.path());
        env.remove(u"QT_QPA_PLATFORM"_s);
        m_kiosk.setProcessEnvironment(env);
        m_kiosk.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_kiosk.start(file(u"Lumikio"_s), {});
        ASSERT_TRUE(m_kiosk.waitForStarted(10000));
    }
    void xdotool(const QStringList& args) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"DISPLAY"_s, m_display.name());
        p.setProcessEnvironment(env);
        p.start(u"xdotool"_s, args);
        ASSERT_TRUE(p.waitForFinished(10000));
    }
    QString xwininfo(const QString& name) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"DISPLAY"_s, m_display.name());
        p.setProcessEnvironment(env);
        p.start(u"xwininfo"_s, {u"-name"_s, name});
        p.waitForFinished(10000);
        return QString::fromUtf8(p.readAllStandardOutput());
    }
    // A shown window's rectangle on the screen, from the X server; empty while it is not.
    QRect windowRect(const QString& name) {
        const QString info = xwininfo(name);
        if (!info.contains(u"IsViewable"_s))
            return {};
        const auto value = [&](const QString& label) {
            const QRegularExpression re(label + u":\\s*(-?\\d+)"_s);
            return re.match(info).captured(1).toInt();
        };
        return {value(u"Absolute upper-left X"_s), value(u"Absolute upper-left Y"_s),
                value(u"Width"_s), value(u"Height"_s)};
    }
    void touch(int x, int y) {
        xdotool({u"mousemove"_s, QString::number(x), QString::number(y), u"click"_s, u"1"_s});
    }
    void TearDown() override {
        if (m_kiosk.state() != QProcess::NotRunning) {
            m_kiosk.kill();
            m_kiosk.waitForFinished(5000);
        }
    }

    PrivateDisplay m_display;
    QTemporaryDir m_folder;
    Reports m_reports;
    QProcess m_kiosk;
};

// Key centres of the touch keyboard when it sits at the bottom of a 1024 x 768 screen
// (the field was touched in the upper half): keyboard top 768 - 404.
constexpr int KeyboardTop = 364;
int keyX(int column) {
    return (120 + 840 * (column - 1)) / 15 + 24;
}
int keyY(int row) {
    return KeyboardTop + (1740 + 780 * row) / 15 + 24;
}
constexpr int FrameRowY = KeyboardTop + 900 / 15 + 24;
constexpr int ConvertX = 2040 / 15 + 56;
constexpr int EnterX = 5640 / 15 + 56;

TEST_F(KioskInput, HardwareKeysStayOutTouchKeysTypeKanaAndKanjiF1HelpsCtrlNExits) {
    start();
    ASSERT_TRUE(WaitUntil([this] { return m_reports.has(u"/loaded"_s); }))
        << m_reports.paths.join(u' ').toStdString();
    // The kiosk watches the page's clicks once the load is complete.
    WaitUntil([] { return false; }, 2000);
    touch(100, 45);
    ASSERT_TRUE(WaitUntil([this] { return m_reports.has(u"/focus"_s); }));
    // The keyboard fades in and clicks the field again; let it settle.
    WaitUntil([] { return false; }, 2500);

    // A hardware keyboard: nothing of it reaches the field.
    xdotool({u"type"_s, u"--delay"_s, u"30"_s, u"abc"_s});
    xdotool({u"key"_s, u"Return"_s});
    // Then the touch keyboard's あ, which the X server delivers after those keys.
    touch(keyX(1), keyY(0));
    ASSERT_TRUE(WaitUntil([this] { return !m_reports.values().isEmpty(); }))
        << m_reports.paths.join(u' ').toStdString();
    EXPECT_EQ(m_reports.values().first(), u"あ"_s);

    // か ん じ, Convert, Enter.
    touch(EnterX, FrameRowY);
    touch(keyX(2), keyY(0));
    touch(keyX(10), keyY(2));
    touch(keyX(13), keyY(1));
    ASSERT_TRUE(WaitUntil([this] { return m_reports.values().contains(u"あかんじ"_s); }))
        << m_reports.values().join(u' ').toStdString();
    touch(ConvertX, FrameRowY);
    const QRegularExpression kanji(u"^あ\\p{Han}"_s);
    EXPECT_TRUE(WaitUntil([&] {
        const QStringList v = m_reports.values();
        return !v.isEmpty() && kanji.match(v.last()).hasMatch();
    })) << m_reports.values().join(u' ').toStdString();
    touch(EnterX, FrameRowY);

    xdotool({u"key"_s, u"F1"_s});
    EXPECT_TRUE(WaitUntil([this] { return m_reports.has(u"/help"_s); }));

    xdotool({u"key"_s, u"ctrl+n"_s});
    WaitUntil([] { return false; }, 1500); // the box "70919" opens
    EXPECT_EQ(m_kiosk.state(), QProcess::Running) << "the exit waits for the box";
    xdotool({u"key"_s, u"Return"_s});
    EXPECT_TRUE(WaitUntil([this] { return m_kiosk.state() == QProcess::NotRunning; }));
}

} // namespace

namespace {

// A start page whose only field lies far below the fold. It reports a focus of the field, and
// where it stands once it has settled a while after its load.
const QString LongStartPage =
    u"<html><head><meta charset='utf-8'><script>function ping(p) { fetch('/' + p)"
    ".catch(() => {}); }</script></head><body style='font-size:30px'><h1>top</h1>"
    "<div style='height:3000px'></div><input id='f' onfocus=\"ping('focus')\">"
    "<script>addEventListener('load', () => { ping('loaded'); setTimeout(() => ping('settled/' +"
    " scrollY + '/' + document.activeElement.tagName), 1500); });</script></body></html>"_s;

TEST_F(KioskInput, NoStartPageFieldIsFocusedOrScrolledToWithoutATouch) {
    m_reports.pages.insert(u"/long"_s, LongStartPage);
    writeSettings(u"/long"_s);
    start();
    ASSERT_TRUE(WaitUntil([this] { return !m_reports.last(u"/settled/"_s).isEmpty(); }))
        << m_reports.paths.join(u' ').toStdString();
    EXPECT_FALSE(m_reports.has(u"/focus"_s));
    EXPECT_EQ(m_reports.last(u"/settled/"_s), u"0/BODY"_s) << "scroll position / focused element";
}

// A short page (it cannot scroll) with one field just below the middle of the screen, where a
// touch puts the keyboard at the top, over it. The page reports the field's rectangle whenever
// it changes.
const QString LowerFieldPage =
    u"<html><head><meta charset='utf-8'><script>function ping(p) { fetch('/' + p)"
    ".catch(() => {}); }</script></head><body style='margin:0'>"
    "<input id='f' style='position:absolute;left:20px;top:397px;width:400px;height:44px'>"
    "<script>let last = '';"
    "setInterval(() => { const r = document.getElementById('f').getBoundingClientRect();"
    " const now = [r.left, r.top, r.width, r.height].map(Math.round).join('/');"
    " if (now !== last) { last = now; ping('rect/' + now); } }, 50);"
    "addEventListener('load', () => ping('loaded'));</script></body></html>"_s;

QRect parseRect(const QString& text) {
    const QStringList v = text.split(u'/');
    return v.size() == 4 ? QRect(v[0].toInt(), v[1].toInt(), v[2].toInt(), v[3].toInt()) : QRect();
}

TEST_F(KioskInput, TheTouchedFieldStaysClearOfTheKeyboardWhenItOpensAndMoves) {
    m_reports.pages.insert(u"/lower"_s, LowerFieldPage);
    writeSettings(u"/lower"_s);
    start();
    ASSERT_TRUE(WaitUntil([this] { return m_reports.has(u"/loaded"_s); }));
    WaitUntil([] { return false; }, 2000); // the kiosk watches the page's clicks after the load
    touch(100, 419);

    const QRect screen(0, 0, 1024, 768);
    QRect keyboard, field;
    const auto clear = [&] {
        keyboard = windowRect(u"KeyboardForm"_s);
        field = parseRect(m_reports.last(u"/rect/"_s));
        return !keyboard.isEmpty() && field.isValid() && !field.intersects(keyboard) &&
               screen.contains(field);
    };
    // Opened at the top (the touch was in the lower half), over the field's place.
    EXPECT_TRUE(WaitUntil(clear, 10000)) << "keyboard " << keyboard.y() << ".." << keyboard.bottom()
                                         << ", field " << field.y() << ".." << field.bottom();
    EXPECT_EQ(keyboard.top(), 0);

    // The move button (top row, left) takes the keyboard to the bottom of the screen.
    const QRect top = keyboard;
    touch(top.x() + 2040 / 15 + 56, top.y() + 120 / 15 + 24);
    EXPECT_TRUE(WaitUntil([&] { return clear() && keyboard.top() > 0; }, 10000))
        << "keyboard " << keyboard.y() << ".." << keyboard.bottom() << ", field " << field.y()
        << ".." << field.bottom();
    EXPECT_EQ(keyboard.bottom(), 767);
}

} // namespace
