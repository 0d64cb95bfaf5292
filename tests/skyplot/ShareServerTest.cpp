#include "skyplot/ShareServer.h"

#include "skyplot/SharedMap.h"
#include "support/WaitUntil.h"
#include "support/WarningLog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QWebSocket>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace vtl::skyplot {
namespace {

using namespace std::chrono_literals;
using test::waitUntil;

const QString kKey = QStringLiteral("AAAAAAAAAAAAAAAAAAAAAA");

struct Answer {
    int status = 0; // 0: the connection closed without an answer
    QByteArray head;
    QByteArray body;
};

// One request written as it stands, so that the test decides every byte the
// server sees (no client normalises the path for it).
Answer ask(quint16 port, const QByteArray& request) {
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    if (!waitUntil([&] { return socket.state() == QAbstractSocket::ConnectedState; }, 5s)) {
        return {};
    }
    socket.write(request);
    QByteArray got;
    Answer answer;
    waitUntil(
        [&] {
            got += socket.readAll();
            const qsizetype end = got.indexOf("\r\n\r\n");
            if (end < 0) {
                return socket.state() == QAbstractSocket::UnconnectedState;
            }
            answer.head = got.left(end);
            const qsizetype at = answer.head.toLower().indexOf("content-length:");
            const qsizetype length =
                at < 0 ? 0
                       : answer.head.mid(at + 15, answer.head.indexOf("\r\n", at) - at - 15)
                             .trimmed()
                             .toLongLong();
            return got.size() - end - 4 >= length ||
                   socket.state() == QAbstractSocket::UnconnectedState;
        },
        5s);
    if (!answer.head.startsWith("HTTP/1.1 ")) {
        return {};
    }
    answer.status = answer.head.mid(9, 3).toInt();
    answer.body = got.mid(answer.head.size() + 4);
    return answer;
}

QByteArray get(const QByteArray& target, const QByteArray& headers = {}) {
    return "GET " + target + " HTTP/1.1\r\nHost: localhost\r\n" + headers + "\r\n";
}

class ShareServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        const QDir root(m_dir.path());
        root.mkpath(QStringLiteral("page/img"));
        write(QStringLiteral("page/index.html"),
              "<html><body><div id=\"map\"></div></body></html>");
        write(QStringLiteral("page/img/plane0.png"), "picture");
        write(QStringLiteral("secret.txt"), "not for the network");
        write(QStringLiteral("chart.jpg"), "chart picture");
        QByteArray offline;
        for (int i = 0; i < 1000; ++i) {
            offline.append(static_cast<char>(i % 251));
        }
        m_offline = offline;
        write(QStringLiteral("offline.pmtiles"), offline);
        QFile::link(root.filePath(QStringLiteral("secret.txt")),
                    root.filePath(QStringLiteral("page/img/escape.png")));
    }

    void write(const QString& name, const QByteArray& bytes) {
        QFile file(QDir(m_dir.path()).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    ShareServer& start(ShareLimits limits = {}) {
        m_server = std::make_unique<ShareServer>(
            m_map,
            ShareFiles{QDir(m_dir.path()).filePath(QStringLiteral("page")),
                       QDir(m_dir.path()).filePath(QStringLiteral("offline.pmtiles"))},
            limits);
        m_server->setClock([this] { return m_now; });
        ShareSettings settings;
        settings.port = 0;
        settings.listen = QStringLiteral("127.0.0.1");
        settings.key = kKey;
        EXPECT_EQ(m_server->start(settings), std::nullopt);
        return *m_server;
    }

    quint16 port() const { return m_server->port(); }

    // A browser's socket on the live address; its messages as they come.
    struct Live {
        std::vector<QJsonObject> messages;
        bool closed = false;
        // Declared last, so it goes first: its last signals find the rest.
        std::unique_ptr<QWebSocket> socket = std::make_unique<QWebSocket>();
    };
    std::unique_ptr<Live> openLive(const QString& query) {
        auto live = std::make_unique<Live>();
        Live* raw = live.get();
        QObject::connect(
            raw->socket.get(), &QWebSocket::textMessageReceived, [raw](const QString& text) {
                raw->messages.push_back(QJsonDocument::fromJson(text.toUtf8()).object());
            });
        QObject::connect(raw->socket.get(), &QWebSocket::disconnected,
                         [raw] { raw->closed = true; });
        QObject::connect(raw->socket.get(),
                         qOverload<QAbstractSocket::SocketError>(&QWebSocket::error),
                         [raw] { raw->closed = true; });
        raw->socket->open(QUrl(QStringLiteral("ws://127.0.0.1:%1/live?%2").arg(port()).arg(query)));
        return live;
    }

    QTemporaryDir m_dir;
    QByteArray m_offline;
    SharedMap m_map;
    qint64 m_now = 0;
    std::unique_ptr<ShareServer> m_server;
};

// What a request gets, asked as a browser or an intruder would ask.
TEST_F(ShareServerTest, AnswersOnlyKeyedRequestsForItsOwnFiles) {
    start();
    const QByteArray key = kKey.toLatin1();
    const QByteArray cookie = "Cookie: other=1; vtl_share=" + key + "\r\n";
    struct Case {
        const char* what;
        QByteArray request;
        int status;
    };
    const Case cases[] = {
        {"no key", get("/"), 403},
        {"no key, a page file", get("/img/plane0.png"), 403},
        {"a wrong key", get("/?key=BAAAAAAAAAAAAAAAAAAAAA"), 403},
        {"the key cut short", get("/?key=" + key.left(21)), 403},
        {"a wrong key in the cookie", get("/img/plane0.png", "Cookie: vtl_share=x\r\n"), 403},
        {"the page", get("/?key=" + key + "&pmtiles=offline.pmtiles"), 200},
        {"a picture, key in the cookie", get("/img/plane0.png", cookie), 200},
        {"traversal", get("/../secret.txt?key=" + key), 404},
        {"traversal inside a folder", get("/img/../../secret.txt?key=" + key), 404},
        {"encoded traversal", get("/%2e%2e/secret.txt?key=" + key), 404},
        {"encoded slashes", get("/img/..%2f..%2fsecret.txt?key=" + key), 404},
        {"a backslash", get("/img\\..\\..\\secret.txt?key=" + key), 404},
        {"a link out of the page folder", get("/img/escape.png?key=" + key), 404},
        {"a folder", get("/img?key=" + key), 404},
        {"an absolute path", get("//etc/passwd?key=" + key), 404},
        {"no chart overlaid", get("/chart/0.jpg?key=" + key), 404},
        {"the socket's address as a page", get("/live?key=" + key), 426},
        {"a write", "POST /?key=" + key + " HTTP/1.1\r\nHost: x\r\nContent-Length: 2\r\n\r\nab",
         405},
        {"no key, a write", "DELETE / HTTP/1.1\r\nHost: x\r\n\r\n", 403},
    };
    for (const Case& c : cases) {
        const Answer answer = ask(port(), c.request);
        EXPECT_EQ(answer.status, c.status) << c.what;
        if (c.status != 200) {
            EXPECT_TRUE(answer.body.isEmpty()) << c.what << ": " << answer.body.toStdString();
        }
    }
}

TEST_F(ShareServerTest, ThePageTakesTheLiveScriptAndKeepsTheKeyFromOtherSites) {
    start();
    const Answer page = ask(port(), get("/?key=" + kKey.toLatin1() + "&pmtiles=offline.pmtiles"));
    ASSERT_EQ(page.status, 200);
    EXPECT_TRUE(page.body.contains("<script src=\"skyplot-share.js\"></script>\n</body>"));
    EXPECT_TRUE(page.head.contains("Referrer-Policy: no-referrer"));
    EXPECT_TRUE(
        page.head.contains("Set-Cookie: vtl_share=" + kKey.toLatin1() + "; Path=/; HttpOnly"));
    // Without the offline map in its address, the page is sent where it has it.
    const Answer bare = ask(port(), get("/?key=" + kKey.toLatin1()));
    EXPECT_EQ(bare.status, 303);
    EXPECT_TRUE(
        bare.head.contains("Location: /?key=" + kKey.toLatin1() + "&pmtiles=offline.pmtiles"));
}

TEST_F(ShareServerTest, TheOfflineMapComesInTheRangesAsked) {
    start({.rangeBytes = 100});
    const QByteArray key = "?key=" + kKey.toLatin1();
    struct Case {
        QByteArray range;
        int status;
        qint64 first;
        qint64 count;
    };
    const Case cases[] = {
        {"bytes=10-19", 206, 10, 10}, {"bytes=990-", 206, 990, 10},
        {"bytes=-5", 206, 995, 5},    {"bytes=995-5000", 206, 995, 5},
        {"bytes=0-100", 416, 0, 0},   {"bytes=1000-", 416, 0, 0},
        {"bytes=20-10", 416, 0, 0},   {"bytes=0-1,5-6", 416, 0, 0},
        {"bytes=x-", 416, 0, 0},      {"", 416, 0, 0},
    };
    for (const Case& c : cases) {
        const QByteArray headers = c.range.isEmpty() ? QByteArray() : "Range: " + c.range + "\r\n";
        const Answer answer = ask(port(), get("/offline.pmtiles" + key, headers));
        EXPECT_EQ(answer.status, c.status) << c.range.toStdString();
        if (c.status == 206) {
            EXPECT_EQ(answer.body, m_offline.mid(c.first, c.count)) << c.range.toStdString();
            EXPECT_TRUE(answer.head.contains("Content-Range: bytes " + QByteArray::number(c.first) +
                                             '-' + QByteArray::number(c.first + c.count - 1) +
                                             "/1000"));
        }
    }
}

TEST_F(ShareServerTest, OnlyTheChartOverlaidNowIsServed) {
    start();
    const QByteArray key = "?key=" + kKey.toLatin1();
    m_map.setChart(QDir(m_dir.path()).filePath(QStringLiteral("chart.jpg")), -123, -121, 48, 47);
    const QByteArray current = "/" + m_map.chartAddress().toLatin1();
    EXPECT_EQ(current, "/chart/1.jpg");
    const Answer shown = ask(port(), get(current + key));
    EXPECT_EQ(shown.status, 200);
    EXPECT_EQ(shown.body, "chart picture");
    m_map.clearChart();
    EXPECT_EQ(ask(port(), get(current + key)).status, 404);
}

// A large file goes out as the socket drains; a browser that goes away in
// the middle, or sharing turned off meanwhile, leaves nothing behind.
TEST_F(ShareServerTest, ALargeFileCutOffMidwayLeavesTheServerWorking) {
    QByteArray large(8 * 1024 * 1024, 'c');
    for (int i = 0; i < large.size(); i += 4096) {
        large[i] = static_cast<char>(i / 4096);
    }
    write(QStringLiteral("large.jpg"), large);
    start();
    m_map.setChart(QDir(m_dir.path()).filePath(QStringLiteral("large.jpg")), -123, -121, 48, 47);
    const QByteArray request =
        get("/" + m_map.chartAddress().toLatin1() + "?key=" + kKey.toLatin1());

    const Answer whole = ask(port(), request);
    EXPECT_EQ(whole.status, 200);
    EXPECT_EQ(whole.body, large);

    const auto cutOff = [&] {
        auto socket = std::make_unique<QTcpSocket>();
        socket->setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, 4096);
        socket->connectToHost(QHostAddress::LocalHost, port());
        waitUntil([&] { return socket->state() == QAbstractSocket::ConnectedState; }, 5s);
        socket->write(request);
        waitUntil([&] { return socket->bytesAvailable() > 0; }, 5s);
        return socket;
    };
    cutOff()->abort();
    EXPECT_TRUE(waitUntil([&] { return m_server->connectionCount() == 0; }, 5s));
    EXPECT_EQ(ask(port(), get("/img/plane0.png?key=" + kKey.toLatin1())).status, 200);

    const auto reading = cutOff();
    m_server->stop();
    EXPECT_TRUE(waitUntil(
        [&] { return reading->state() == QAbstractSocket::UnconnectedState; }, 5s));
    EXPECT_FALSE(m_server->isRunning());
}

TEST_F(ShareServerTest, HostileConnectionsAreBounded) {
    test::WarningLog log;
    start({.connections = 4, .requestsPerSecond = 3, .requestBytes = 8 * 1024});
    const QByteArray key = "?key=" + kKey.toLatin1();

    // An oversized request: its connection is closed, nothing answered.
    const QByteArray huge =
        "GET /" + key + " HTTP/1.1\r\nHost: x\r\nX-Pad: " + QByteArray(64 * 1024, 'a') + "\r\n\r\n";
    EXPECT_EQ(ask(port(), huge).status, 0);

    // A flood of connections: those past the cap are closed at once; the
    // ones within it, silent, are closed once idle.
    std::vector<std::unique_ptr<QTcpSocket>> flood;
    for (int i = 0; i < 8; ++i) {
        flood.push_back(std::make_unique<QTcpSocket>());
        flood.back()->connectToHost(QHostAddress::LocalHost, port());
    }
    const auto open = [&] {
        return std::count_if(flood.begin(), flood.end(), [](const auto& s) {
            return s->state() == QAbstractSocket::ConnectedState;
        });
    };
    EXPECT_TRUE(waitUntil([&] { return m_server->connectionCount() == 4 && open() == 4; }, 5s))
        << m_server->connectionCount() << " " << open();
    m_now += 31000;
    m_server->checkConnections();
    EXPECT_TRUE(waitUntil([&] { return open() == 0; }, 5s));

    // Past the rate, an address is asked to wait; a second later it is served again.
    m_now += 60000;
    m_server->checkConnections();
    std::vector<int> statuses;
    for (int i = 0; i < 4; ++i) {
        statuses.push_back(ask(port(), get("/img/plane0.png" + key)).status);
    }
    EXPECT_EQ(statuses, (std::vector<int>{200, 200, 200, 429}));
    m_now += 1000;
    EXPECT_EQ(ask(port(), get("/img/plane0.png" + key)).status, 200);
    EXPECT_FALSE(log.messages().filter(QStringLiteral("passed 8192 bytes")).isEmpty());
}

TEST_F(ShareServerTest, ABrowserGetsTheMapAtOnceAndThenEveryChange) {
    start();
    m_map.setLinkNotice(QStringLiteral("Waiting for X-Plane..."));
    m_map.setPlan(
        {{47.5F, -122.3F, QStringLiteral("KSEA")}, {43.5F, -116.2F, QStringLiteral("KBOI")}});
    const auto live = openLive(QStringLiteral("key=") + kKey);
    ASSERT_TRUE(waitUntil([&] { return live->messages.size() == 4; }, 5s));
    EXPECT_EQ(live->messages[0][QStringLiteral("type")], QStringLiteral("link"));
    EXPECT_EQ(live->messages[0][QStringLiteral("notice")],
              QStringLiteral("Waiting for X-Plane..."));
    EXPECT_EQ(live->messages[1][QStringLiteral("type")], QStringLiteral("plan"));
    EXPECT_EQ(live->messages[2][QStringLiteral("type")], QStringLiteral("chart"));
    EXPECT_EQ(live->messages[3][QStringLiteral("type")], QStringLiteral("aircraft"));
    EXPECT_EQ(m_server->browserCount(), 1);

    m_map.setAircraft(47.25, -122.5, 95, 90);
    ASSERT_TRUE(waitUntil([&] { return live->messages.size() == 5; }, 5s));
    const QJsonObject aircraft = live->messages.back();
    EXPECT_EQ(aircraft[QStringLiteral("lat")].toDouble(), 47.25);
    EXPECT_EQ(aircraft[QStringLiteral("lon")].toDouble(), -122.5);
    EXPECT_EQ(aircraft[QStringLiteral("picture")], QStringLiteral("plane90.png"));

    // What a browser sends changes nothing and gets no answer.
    live->socket->sendTextMessage(QStringLiteral("{\"type\":\"plan\",\"waypoints\":[]}"));
    m_map.setLinkNotice(QString());
    ASSERT_TRUE(waitUntil([&] { return live->messages.size() == 6; }, 5s));
    EXPECT_EQ(live->messages.back()[QStringLiteral("type")], QStringLiteral("link"));
}

TEST_F(ShareServerTest, SocketsWithoutTheKeyOrPastTheCapLearnNothing) {
    start({.browsers = 1});
    struct Case {
        const char* what;
        QString query;
    };
    const Case refused[] = {{"no key", QString()},
                            {"a wrong key", QStringLiteral("key=BAAAAAAAAAAAAAAAAAAAAA")}};
    for (const Case& c : refused) {
        const auto live = openLive(c.query);
        EXPECT_TRUE(waitUntil([&] { return live->closed; }, 5s)) << c.what;
        EXPECT_TRUE(live->messages.empty()) << c.what;
    }
    const auto first = openLive(QStringLiteral("key=") + kKey);
    ASSERT_TRUE(waitUntil([&] { return first->messages.size() == 4; }, 5s));
    const auto second = openLive(QStringLiteral("key=") + kKey);
    EXPECT_TRUE(waitUntil([&] { return second->closed; }, 5s));
    EXPECT_TRUE(second->messages.empty());
    EXPECT_EQ(m_server->browserCount(), 1);
}

// A browser that stops reading: it is sent only the newest of each part once
// its backlog passes the bound, and dropped once it has waited too long; the
// others go on as before.
TEST_F(ShareServerTest, ABrowserThatStopsReadingIsDroppedAndSlowsNoOther) {
    test::WarningLog log;
    start({.backlogBytes = 16 * 1024, .stalled = std::chrono::milliseconds(5000)});
    QTcpSocket stalled;
    stalled.setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, 4096);
    stalled.connectToHost(QHostAddress::LocalHost, port());
    ASSERT_TRUE(waitUntil([&] { return stalled.state() == QAbstractSocket::ConnectedState; }, 5s));
    stalled.write(
        "GET /live?key=" + kKey.toLatin1() +
        " HTTP/1.1\r\nHost: x\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
        "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n");
    ASSERT_TRUE(waitUntil([&] { return m_server->browserCount() == 1; }, 5s));
    stalled.setReadBufferSize(1); // reads no more than the handshake's first byte

    const auto reading = openLive(QStringLiteral("key=") + kKey);
    ASSERT_TRUE(waitUntil([&] { return m_server->browserCount() == 2; }, 5s));

    // Large plans until the stalled browser's backlog passes the bound.
    QList<TPlanWaypoint> plan;
    for (int i = 0; i < 101; ++i) {
        plan.append({47.0F + i * 0.01F, -122.0F, QStringLiteral("WAYPOINT%1").arg(i)});
    }
    for (int round = 0; round < 400 && m_server->waitingBrowserCount() == 0; ++round) {
        plan[0].Ident = QStringLiteral("ROUND%1").arg(round);
        m_map.setPlan(plan);
        QCoreApplication::processEvents();
    }
    ASSERT_EQ(m_server->waitingBrowserCount(), 1);
    for (int i = 0; i < 50; ++i) {
        m_map.setAircraft(47.0 + i * 0.001, -122.0, 90, 90);
    }
    ASSERT_TRUE(waitUntil(
        [&] {
            return !reading->messages.empty() &&
                   reading->messages.back()[QStringLiteral("lat")].toDouble() == 47.049;
        },
        5s));

    m_now += 4000;
    m_server->checkConnections();
    EXPECT_EQ(m_server->browserCount(), 2);
    m_now += 1000;
    m_server->checkConnections();
    EXPECT_EQ(m_server->browserCount(), 1);
    EXPECT_FALSE(log.messages().filter(QStringLiteral("stopped reading")).isEmpty());
}

TEST_F(ShareServerTest, APortInUseIsSaidAndTheServerStaysOff) {
    start();
    ShareServer second(m_map, {QDir(m_dir.path()).filePath(QStringLiteral("page")), {}});
    ShareSettings settings;
    settings.port = port();
    settings.listen = QStringLiteral("127.0.0.1");
    settings.key = kKey;
    const std::optional<QString> cause = second.start(settings);
    ASSERT_TRUE(cause.has_value());
    EXPECT_TRUE(cause->contains(QStringLiteral("in use"), Qt::CaseInsensitive))
        << cause->toStdString();
    EXPECT_FALSE(second.isRunning());
    EXPECT_TRUE(m_server->isRunning());
}

} // namespace
} // namespace vtl::skyplot
