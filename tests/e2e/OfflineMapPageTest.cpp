// The offline map: the demo PMTiles file drawn by the real map page in place of
// the online tiles, read through file:// addresses, and a missing or broken file
// that leaves the rest of the page working.

#include "PageFixture.h"
#include "shared/FileUrl.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QUrl>
#include <QWidget>
#include <QtEndian>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <vector>

namespace vtl::test {
namespace {

const QString kDemoMap = QStringLiteral(VTL_APP_DIR "/maps/puget-sound.pmtiles");

const std::vector<QString> kOverSeattle = {
    QStringLiteral("map.setZoom(10)"),
    QStringLiteral("map.panTo(new google.maps.LatLng(47.6, -122.3))"),
};

// The bundled page naming the offline map in its address, as the programs do.
QString pageWithOfflineMap(const QString& path) {
    return bundledPageUrl() + QStringLiteral("?pmtiles=") +
           QString::fromLatin1(QUrl::toPercentEncoding(FileToUrl(path)));
}

// Where the map draws the point, in the view's pixels; nothing when the page
// did not answer.
std::optional<QPoint> pointOf(PageFixture& page, double lat, double lng) {
    const QJsonObject point =
        page.evaluateJson(
                QStringLiteral("map.leaflet.latLngToContainerPoint([%1, %2])").arg(lat).arg(lng))
            .toObject();
    if (!point.contains(QStringLiteral("x")) || !point.contains(QStringLiteral("y"))) {
        return std::nullopt;
    }
    return QPoint(qRound(point.value(QStringLiteral("x")).toDouble()),
                  qRound(point.value(QStringLiteral("y")).toDouble()));
}

bool looksLikeWater(const QColor& colour) {
    return colour.blue() > colour.red() + 40 && colour.blue() > colour.green();
}

// Lake Washington, clear of labels and bridges. The built-in world map has no
// lakes, so only the offline map can colour it as water.
constexpr double kLakeLat = 47.70;
constexpr double kLakeLng = -122.24;

// Waits until the view shows water at the point; the colour last seen goes to seen.
bool waitForWaterAt(PageFixture& page, double lat, double lng, QColor& seen) {
    const std::optional<QPoint> point = pointOf(page, lat, lng);
    if (!point) {
        return false;
    }
    return waitUntil(
        [&] {
            const QImage shot = page.view()->grab().toImage();
            if (!shot.rect().contains(*point)) {
                return false;
            }
            seen = shot.pixelColor(*point);
            return looksLikeWater(seen);
        },
        kLoadTimeout);
}

// --- the page draws the file for the map types that stand for the street map -------

struct MapTypeCase {
    const char* name;
    const char* script;
};

void PrintTo(const MapTypeCase& c, std::ostream* os) {
    *os << c.name;
}

const char* const kTerrain = "map.setMapTypeId(google.maps.MapTypeId.TERRAIN)";

class OfflineMapPage : public testing::TestWithParam<MapTypeCase> {};

TEST_P(OfflineMapPage, DrawsTheDemoFileOverSeattle) {
    PageFixture page;
    ASSERT_TRUE(page.load(pageWithOfflineMap(kDemoMap))) << "the map page did not load";
    EXPECT_EQ(page.runReportingError(QString::fromLatin1(GetParam().script)), QString());
    for (const QString& script : kOverSeattle) {
        EXPECT_EQ(page.runReportingError(script), QString()) << script.toStdString();
    }

    ASSERT_TRUE(page.waitForTrue(QStringLiteral("vtlOfflineState().tilesLoaded > 0"), kLoadTimeout))
        << "no tile of the offline map was drawn";
    const QJsonObject state = page.evaluateJson(QStringLiteral("vtlOfflineState()")).toObject();
    EXPECT_EQ(state.value(QStringLiteral("url")).toString(), FileToUrl(kDemoMap));
    EXPECT_EQ(state.value(QStringLiteral("tileErrors")).toInt(), 0);

    QColor seen;
    EXPECT_TRUE(waitForWaterAt(page, kLakeLat, kLakeLng, seen))
        << "Lake Washington shows " << seen.name().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    MapTypes, OfflineMapPage,
    testing::Values(MapTypeCase{"Terrain", kTerrain},
                    MapTypeCase{"Roadmap", "map.setMapTypeId(google.maps.MapTypeId.ROADMAP)"}),
    [](const testing::TestParamInfo<MapTypeCase>& info) { return std::string(info.param.name); });

// --- a file that cannot be drawn -------------------------------------------------------

// Makes the file in the folder and hands back its path; empty when it could not.
using MakeFile = QString (*)(const QDir& folder);

struct BadFileCase {
    const char* name;
    MakeFile make;
    bool noTileDrawn; // no tile at all can come from it
};

QString missingFile(const QDir& folder) {
    return folder.filePath(QStringLiteral("no such map #1.pmtiles"));
}

// The demo file cut off where its tiles begin: the header and directories read
// well, every tile of the map fails.
QString truncatedFile(const QDir& folder) {
    QFile demo(kDemoMap);
    if (!demo.open(QIODevice::ReadOnly)) {
        return {};
    }
    const QByteArray header = demo.read(127);
    if (header.size() < 127 || !header.startsWith("PMTiles")) {
        return {};
    }
    const auto tileDataOffset = qFromLittleEndian<quint64>(header.constData() + 56);
    demo.seek(0);
    const QByteArray directories = demo.read(static_cast<qint64>(tileDataOffset));
    const QString path = folder.filePath(QStringLiteral("cut short.pmtiles"));
    QFile cut(path);
    if (!cut.open(QIODevice::WriteOnly) || cut.write(directories) != directories.size()) {
        return {};
    }
    return path;
}

void PrintTo(const BadFileCase& c, std::ostream* os) {
    *os << c.name;
}

class OfflineMapBadFile : public testing::TestWithParam<BadFileCase> {};

TEST_P(OfflineMapBadFile, ReportsTileErrorsAndThePageGoesOnWorking) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = GetParam().make(QDir(folder.path()));
    ASSERT_FALSE(path.isEmpty()) << "could not make the file";
    PageFixture page;
    ASSERT_TRUE(page.load(pageWithOfflineMap(path))) << "the map page did not load";
    EXPECT_EQ(page.runReportingError(QString::fromLatin1(kTerrain)), QString());
    for (const QString& script : kOverSeattle) {
        EXPECT_EQ(page.runReportingError(script), QString()) << script.toStdString();
    }

    ASSERT_TRUE(page.waitForTrue(QStringLiteral("vtlOfflineState().tileErrors > 0"), kLoadTimeout))
        << "the file's tiles were not reported as failed";
    const QJsonObject state = page.evaluateJson(QStringLiteral("vtlOfflineState()")).toObject();
    EXPECT_EQ(state.value(QStringLiteral("url")).toString(), FileToUrl(path));
    if (GetParam().noTileDrawn) {
        EXPECT_EQ(state.value(QStringLiteral("tilesLoaded")).toInt(), 0);
    }

    // The rest of the page still answers.
    EXPECT_EQ(page.runReportingError(
                  QStringLiteral(R"(drawPlaneMarker("p.png", "47.61", "-122.33", "Aircraft"))")),
              QString());
    EXPECT_EQ(page.runReportingError(QStringLiteral("zoomIn()")), QString());
    const QJsonObject after = page.evaluateJson(QStringLiteral("skyplotState()")).toObject();
    EXPECT_EQ(after.value(QStringLiteral("zoom")).toInt(), 11);
    EXPECT_DOUBLE_EQ(
        after.value(QStringLiteral("plane")).toObject().value(QStringLiteral("lat")).toDouble(),
        47.61);
}

// Tiles below the file's zoom range are drawn empty even from a cut file.
INSTANTIATE_TEST_SUITE_P(Files, OfflineMapBadFile,
                         testing::Values(BadFileCase{"Missing", missingFile, true},
                                         BadFileCase{"Truncated", truncatedFile, false}),
                         [](const testing::TestParamInfo<BadFileCase>& info) {
                             return std::string(info.param.name);
                         });

// --- the layer on its own -------------------------------------------------------------

TEST(OfflineLayer, UnusableAddressesGiveNoLayer) {
    PageFixture page;
    ASSERT_TRUE(page.load(bundledPageUrl())) << "the map page did not load";
    const QJsonValue results = page.evaluateJson(
        QStringLiteral("[undefined, null, '', '   ', 42, {}].map(function (a) {"
                       "  try { return vtlMakeOfflineLayer(a) === null ? 'null' : 'layer'; }"
                       "  catch (e) { return 'threw ' + e; } })"));
    EXPECT_EQ(results.toVariant().toStringList(), QStringList(6, QStringLiteral("null")));
    EXPECT_EQ(page.evaluateJson(QStringLiteral("vtlOfflineState().url")),
              QJsonValue(QJsonValue::Null));
}

// A loader that answers every request with the whole file (as Chromium's file
// loader or a plain server may) must still give the right bytes, from one read.
TEST(OfflineLayer, ReadsTheFileOnceWhenTheLoaderIgnoresRanges) {
    PageFixture page;
    ASSERT_TRUE(page.load(bundledPageUrl())) << "the map page did not load";
    EXPECT_EQ(page.runReportingError(QStringLiteral(R"(
        window.fileReads = 0;
        (function () {
            var Native = XMLHttpRequest;
            window.XMLHttpRequest = function () {
                var xhr = new Native();
                var open = xhr.open;
                xhr.open = function (method, url) {
                    // The world map's own data may be read meanwhile.
                    if (String(url).indexOf(".pmtiles") >= 0) {
                        window.fileReads++;
                    }
                    return open.apply(xhr, arguments);
                };
                xhr.setRequestHeader = function () {};
                return xhr;
            };
        })();)")),
              QString());
    EXPECT_EQ(page.runReportingError(QStringLiteral("vtlMakeOfflineLayer(%1).addTo(map.leaflet)")
                                         .arg(jsString(FileToUrl(kDemoMap)))),
              QString());
    for (const QString& script : kOverSeattle) {
        EXPECT_EQ(page.runReportingError(script), QString()) << script.toStdString();
    }

    ASSERT_TRUE(page.waitForTrue(QStringLiteral("vtlOfflineState().tilesLoaded > 0"), kLoadTimeout))
        << "no tile of the offline map was drawn";
    QColor seen;
    EXPECT_TRUE(waitForWaterAt(page, kLakeLat, kLakeLng, seen))
        << "Lake Washington shows " << seen.name().toStdString();
    EXPECT_EQ(page.evaluateJson(QStringLiteral("vtlOfflineState().tileErrors")).toInt(), 0);
    EXPECT_EQ(page.evaluateJson(QStringLiteral("window.fileReads")).toInt(), 1);
}

} // namespace
} // namespace vtl::test
