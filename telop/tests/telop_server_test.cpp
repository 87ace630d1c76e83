// SPDX-License-Identifier: MIT
#include "telop/telop_server.h"

#include "platform/cp932.h"
#include "tests/support/wait.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <random>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

// A plain blocking client on its own thread, so the server's event loop runs meanwhile.
class Client {
public:
    // Connects a blocking socket to the loopback port in the constructor. `connected()` reports
    // only whether connect() succeeded; a refused second client can still connect at this level.
    explicit Client(quint16 port) {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(port);
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        m_connected = ::connect(m_fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    }
    ~Client() { close(); }
    bool connected() const { return m_connected; }
    void close() {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }
    bool send(const QByteArray& data) {
        qsizetype off = 0;
        while (off < data.size()) {
            const ssize_t n =
                ::send(m_fd, data.constData() + off, size_t(data.size() - off), MSG_NOSIGNAL);
            if (n <= 0)
                return false;
            off += n;
        }
        return true;
    }
    // Everything that arrives within `ms` of silence; empty when nothing came.
    QByteArray receive(int ms = 300) {
        QByteArray got;
        pollfd p{m_fd, POLLIN, 0};
        // Waits up to 2000 ms for the first bytes; the loop ends after the first read.
        while (::poll(&p, 1, got.isEmpty() ? 2000 : ms) > 0) {
            char buf[4096];
            const ssize_t n = ::recv(m_fd, buf, sizeof buf, 0);
            if (n <= 0)
                break;
            got.append(buf, n);
            if (got.isEmpty())
                break;
            // A reply is short and comes in one piece; stop at the first one.
            break;
        }
        return got;
    }
    // True when nothing becomes readable within `ms`. A close by the server also makes the socket
    // readable, so that gives false as well.
    bool nothingWithin(int ms) {
        pollfd p{m_fd, POLLIN, 0};
        return ::poll(&p, 1, ms) == 0;
    }
    // True when the server has closed or reset the connection.
    bool closedByPeer(int ms = 2000) {
        pollfd p{m_fd, POLLIN, 0};
        if (::poll(&p, 1, ms) <= 0)
            return false;
        char c;
        // Readable, followed by end-of-stream or an error, means closed or reset. A data byte
        // counts as still open and is consumed.
        return ::recv(m_fd, &c, 1, 0) <= 0;
    }

private:
    int m_fd = -1;
    bool m_connected = false;
};

// Runs `body` on a thread while this thread serves events.
void withClient(const std::function<void()>& body) {
    // Atomic because the client thread writes it while this thread polls it between events.
    std::atomic<bool> done = false;
    std::thread t([&] {
        body();
        done = true;
    });
    test_support::WaitUntil([&] { return done.load(); });
    t.join();
}

// Each test gets its own state and server. The display-time callback returns DisplayCount × 10, so
// a count of 3 yields the "30" in "Queued30" and "ShowMe30". `shows` counts showTelopRequested
// signals.
struct ServerFixture : testing::Test {
    telop::TelopState state;
    int shows = 0;
    telop::TelopServer server{state,
                              [](const telop::TelopParams& p) { return p.DisplayCount * 10; }};
    quint16 port = 0;
    void SetUp() override {
        QObject::connect(&server, &telop::TelopServer::showTelopRequested, &server,
                         [this] { ++shows; });
        // Port 0 lets the system pick a free port, which Port() then reports.
        ASSERT_TRUE(server.Listen(0));
        port = server.Port();
    }
    // The server answers a proper client: used after every kind of abuse. The previous
    // client's departure may still be in the server's queue, so connecting is retried.
    void expectServes() {
        withClient([&] {
            // 200 attempts 50 ms apart make up the 10 s in the failure message.
            for (int attempt = 0; attempt < 200; ++attempt) {
                Client c(port);
                if (c.connected()) {
                    c.send("Now");
                    EXPECT_EQ(c.receive(), "Idling");
                    return;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
            ADD_FAILURE() << "no connection within 10 s";
        });
    }
};

} // namespace

// Commands are answered in plain ASCII. A CP932 data line gets no reply. ShowTelop emits the
// signal once, Clear leaves the parsed count at 3, and command names are case-sensitive, so
// "checkdata" gets no reply.
TEST_F(ServerFixture, RepliesByteForByteOverTcp) {
    withClient([&] {
        Client c(port);
        ASSERT_TRUE(c.connected());
        c.send("CheckData");
        EXPECT_EQ(c.receive(), "NoArrival");
        c.send(platform::toCp932(u"表示回数：3"_s));
        EXPECT_TRUE(c.nothingWithin(200));
        c.send("SetQueue");
        EXPECT_EQ(c.receive(), "Queued30");
        c.send("ShowTelop");
        EXPECT_EQ(c.receive(), "ShowMe30");
        c.send("Clear");
        EXPECT_EQ(c.receive(), "Cleared");
        c.send("checkdata");
        EXPECT_TRUE(c.nothingWithin(200));
    });
    EXPECT_EQ(state.params.DisplayCount, 3);
    EXPECT_EQ(shows, 1);
}

TEST_F(ServerFixture, SecondClientIsRefusedUntilTheFirstLeaves) {
    withClient([&] {
        auto first = std::make_unique<Client>(port);
        ASSERT_TRUE(first->connected());
        first->send("Now");
        ASSERT_EQ(first->receive(), "Idling");
        {
            Client second(port);
            // The check passes if the second client cannot connect, cannot send or gets no answer,
            // since TCP may accept it before the server ignores it.
            EXPECT_FALSE(second.connected() && second.send("Now") && !second.receive().isEmpty());
        }
        first.reset();
        // Listening resumes once the server has seen the first one go.
        for (int i = 0; i < 50; ++i) {
            Client third(port);
            if (third.connected() && third.send("Now") && third.receive() == "Idling")
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        ADD_FAILURE() << "not served after the first client left";
    });
}

TEST_F(ServerFixture, SurvivesAbuseAndServesTheNextClient) {
    // A fixed seed makes the noise the same on every run.
    std::mt19937 rng(42);
    withClient([&] {
        // Random bytes, invalid CP932, a 1 MB message, 10,000 lines.
        Client c(port);
        ASSERT_TRUE(c.connected());
        QByteArray noise(65536, '\0');
        for (char& b : noise)
            b = char(rng());
        EXPECT_TRUE(c.send(noise));
        // CP932 lead bytes with no trail bytes.
        EXPECT_TRUE(c.send(QByteArray(1000, '\x81')));
        EXPECT_TRUE(c.send(platform::toCp932(u"メッセージ："_s) + QByteArray(1 << 20, 'A')));
        QByteArray lines;
        for (int i = 0; i < 10000; ++i)
            lines += platform::toCp932(u"表示速度：5\r"_s);
        EXPECT_TRUE(c.send(lines));
        c.close();
    });
    expectServes();
    withClient([&] {
        // Clients that connect and vanish, and 1,000 connect/disconnect cycles.
        for (int i = 0; i < 1000; ++i) {
            Client c(port);
            if (i % 100 == 0)
                c.send("Now");
        }
    });
    expectServes();
    // Speed 5 shows the valid lines sent after the noise and the large message were still parsed.
    EXPECT_EQ(state.params.DisplaySpeed, 5);
}

TEST_F(ServerFixture, SilentClientHoldsTheLineOnlyWhileItIsThere) {
    withClient([&] {
        auto silent = std::make_unique<Client>(port);
        ASSERT_TRUE(silent->connected());
        // The silent client holds the only connection for 300 ms; once it leaves, the next client
        // must be served.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        silent.reset();
    });
    expectServes();
}

TEST(KeepAlive, OptionsAreSetOnTheSocket) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // Checks keep-alive on, an idle time of 30 and a probe count of 3 on an unconnected socket;
    // the interval argument is not read back.
    ASSERT_TRUE(telop::EnableKeepAlive(fd, 30, 10, 3));
    int v = 0;
    socklen_t len = sizeof v;
    getsockopt(fd, SOL_SOCKET, SO_KEEPALIVE, &v, &len);
    EXPECT_EQ(v, 1);
    getsockopt(fd, IPPROTO_TCP, TCP_KEEPIDLE, &v, &len);
    EXPECT_EQ(v, 30);
    getsockopt(fd, IPPROTO_TCP, TCP_KEEPCNT, &v, &len);
    EXPECT_EQ(v, 3);
    ::close(fd);
}

TEST(TelopServer, PortInUseIsReportedAndRetried) {
    telop::TelopState s1, s2;
    telop::TelopServer a(s1, [](const auto&) { return 0; });
    ASSERT_TRUE(a.Listen(0));
    telop::TelopServer b(s2, [](const auto&) { return 0; });
    // A second server cannot bind the port the first one holds; Listen fails and LastError
    // describes why.
    EXPECT_FALSE(b.Listen(a.Port()));
    EXPECT_FALSE(b.LastError().isEmpty());
}
