// Map tiles come from the browser's disk cache once fetched: a tile server on
// this machine, named for the page, sees each tile asked for once, and a browser
// started afresh on the same profile draws the same view without asking again.

#include "PageFixture.h"
#include "support/ScopedEnvironment.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QImage>
#include <QJsonArray>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <vector>

namespace vtl::test {
namespace {

// Answers every GET with one PNG tile that may be kept for a day, and counts
// the requests per path.
class TileServer : public QObject {
public:
    TileServer() {
        QImage tile(256, 256, QImage::Format_RGB32);
        tile.fill(qRgb(200, 120, 60));
        QBuffer buffer(&m_png);
        buffer.open(QIODevice::WriteOnly);
        tile.save(&buffer, "PNG");
        m_server.listen(QHostAddress::LocalHost);
        QObject::connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, this,
                                 [this, socket] { answer(socket); });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }
    quint16 port() const { return m_server.serverPort(); }
    const std::map<QByteArray, int>& requests() const { return m_requests; }

private:
    void answer(QTcpSocket* socket) {
        QByteArray& pending = m_pending[socket];
        pending += socket->readAll();
        if (!pending.contains("\r\n\r\n")) {
            return;
        }
        const QList<QByteArray> requestLine = pending.left(pending.indexOf("\r\n")).split(' ');
        m_pending.erase(socket);
        if (requestLine.size() > 1) {
            ++m_requests[requestLine[1]];
        }
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: image/png\r\n"
                      "Cache-Control: public, max-age=86400\r\nContent-Length: " +
                      QByteArray::number(m_png.size()) + "\r\nConnection: close\r\n\r\n" + m_png);
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
    QByteArray m_png;
    std::map<QByteArray, int> m_requests;
    std::map<QTcpSocket*, QByteArray> m_pending;
};

// The profile's cache and data live in folders of the test's own.
class ScopedHome {
public:
    ScopedHome()
        : m_cache("XDG_CACHE_HOME", m_folder.filePath(QStringLiteral("XDG_CACHE_HOME")).toUtf8()),
          m_data("XDG_DATA_HOME", m_folder.filePath(QStringLiteral("XDG_DATA_HOME")).toUtf8()) {}

private:
    QTemporaryDir m_folder;
    ScopedEnvironment m_cache;
    ScopedEnvironment m_data;
};
TEST(TileCache, TilesFetchedOnceComeFromDiskAfterARestart) {
    const ScopedHome home;
    TileServer server;
    ASSERT_NE(server.port(), 0);
    const QString tiles = QStringLiteral("http://127.0.0.1:%1/{z}/{x}/{y}.png").arg(server.port());
    const QString page = bundledPageUrl(QStringLiteral("index.html")) + QStringLiteral("?tiles=") +
                         QString::fromLatin1(QUrl::toPercentEncoding(tiles));
    const auto showSeattle = [&](PageFixture& fixture) {
        EXPECT_TRUE(fixture.load(page));
        fixture.browser().ExecScript(QStringLiteral("map.setZoom(9)"));
        fixture.browser().ExecScript(
            QStringLiteral("map.panTo(new google.maps.LatLng(47.6, -122.3))"));
        // Every tile of the view has come, not only the first few.
        return fixture.waitForTrue(QStringLiteral("skyplotState().tilesLoaded >= 4")) &&
               fixture.waitForTrue(
                   QStringLiteral("Object.values(map.leaflet._layers).every(function (layer) {"
                                  " return !(layer.isLoading && layer.isLoading()); })"));
    };
    // The tiles the page shows, as the server's paths. Tiles asked for on the
    // way (at the start's zoom, before the pan) may be given up half-way by the
    // page, and what never arrived was never cached: only the tiles shown count.
    const auto tilesShown = [](PageFixture& fixture) {
        std::vector<QByteArray> paths;
        const QJsonArray shown =
            fixture
                .evaluateJson(QStringLiteral(
                    "(function () { var paths = [];"
                    " Object.values(map.leaflet._layers).forEach(function (layer) {"
                    " Object.values(layer._tiles || {}).forEach(function (tile) {"
                    " if (tile.loaded) { paths.push('/' + tile.coords.z + '/' + tile.coords.x"
                    " + '/' + tile.coords.y + '.png'); } }); }); return paths; })()"))
                .toArray();
        for (const QJsonValue& path : shown) {
            paths.push_back(path.toString().toUtf8());
        }
        return paths;
    };

    std::vector<QByteArray> shown;
    {
        PageFixture first;
        ASSERT_TRUE(showSeattle(first));
        shown = tilesShown(first);
    }
    ASSERT_GE(shown.size(), 4U);
    std::map<QByteArray, int> fetched = server.requests();
    for (const auto& [path, count] : fetched) {
        EXPECT_EQ(count, 1) << path.toStdString();
    }
    // The engine writes its cache entries on threads of its own, which may
    // still be at it when the page is gone: the next start reads what is on
    // disk, so the test waits for the entries as a restarted program would
    // find them.
    const auto entriesOnDisk = [] {
        const QRegularExpression entry(QStringLiteral("^[0-9a-f]{16}_0$"));
        std::size_t count = 0;
        for (QDirIterator it(qEnvironmentVariable("XDG_CACHE_HOME"), QDir::Files,
                             QDirIterator::Subdirectories);
             it.hasNext();) {
            it.next();
            count += entry.match(it.fileName()).hasMatch() ? 1 : 0;
        }
        return count;
    };
    EXPECT_TRUE(waitUntil([&] { return entriesOnDisk() >= shown.size(); }, kScriptTimeout));

    PageFixture second;
    ASSERT_TRUE(showSeattle(second));
    for (const QByteArray& path : shown) {
        EXPECT_EQ(server.requests().at(path), 1) << path.toStdString() << " was fetched again";
    }
}

} // namespace
} // namespace vtl::test
