// The map without tiles: the built-in world map shows land and water around the
// aircraft, a hint says that tiles are missing, and the map moves as the
// aircraft flies. The tile server named for the page refuses every connection,
// as a machine without network would.

#include "MapWindowSupport.h"
#include "PageFixture.h"
#include "platform/WebBrowser.h"
#include "skyplot/MainWindow.h"
#include "skyplot/SimulatorConnection.h"
#include "skyplot/globals.h"
#include "support/TempInstallation.h"

#include <QGuiApplication>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <cmath>
#include <gtest/gtest.h>

using namespace vtl;
using namespace std::chrono_literals;

namespace {

// Nothing listens on the discard port: every tile fails at once.
const QString kNoTiles = QStringLiteral("http://127.0.0.1:9/{z}/{x}/{y}.png");
// The demo's stand-in flies at 220 knots; 30 times as fast, a second of its
// flight covers what the demo flies in 30 seconds.
constexpr double kDemoKnots = 220;
constexpr double kSpeedUp = 30;
constexpr double kThirtySecondsOfFlightMetres = kDemoKnots * 1852.0 / 3600.0 * 30.0;

double metresBetween(double lat1, double lon1, double lat2, double lon2) {
    constexpr double kEarth = 6371000.0;
    const double toRad = M_PI / 180.0;
    const double dLat = (lat2 - lat1) * toRad;
    const double dLon = (lon2 - lon1) * toRad;
    const double a =
        std::sin(dLat / 2) * std::sin(dLat / 2) +
        std::cos(lat1 * toRad) * std::cos(lat2 * toRad) * std::sin(dLon / 2) * std::sin(dLon / 2);
    return 2 * kEarth * std::asin(std::sqrt(a));
}

// What the screen shows of the widget.
QImage shot(QWidget* widget) {
    const QPoint origin = widget->mapToGlobal(QPoint(0, 0));
    return QGuiApplication::primaryScreen()
        ->grabWindow(0, origin.x(), origin.y(), widget->width(), widget->height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

struct ColourFamilies {
    double water = 0; // share of bluish pixels
    double land = 0;  // share of pale, warm pixels
};

ColourFamilies familiesOf(const QImage& image) {
    ColourFamilies shares;
    const double total = static_cast<double>(image.width()) * image.height();
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (qBlue(p) > qRed(p) + 25) {
                shares.water += 1 / total;
            } else if (qRed(p) >= qBlue(p) && qRed(p) > 200) {
                shares.land += 1 / total;
            }
        }
    }
    return shares;
}

double differingShare(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) {
        return 1;
    }
    double differing = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            differing += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
        }
    }
    return differing / (static_cast<double>(a.width()) * a.height());
}

TEST(BuiltInMap, ShowsLandAndWaterWithAHintAndMovesWithTheAircraft) {
    test::TempInstallation install(QStringLiteral("index.html"));
    install.addMapPageSetting(QStringLiteral("tiles"), kNoTiles);
    test::prepareForConnect(install);

    QProcess standIn;
    ASSERT_TRUE(test::startStandIn(standIn, {QStringLiteral("--rate"), QStringLiteral("20"),
                                             QStringLiteral("--speed"),
                                             QString::number(kDemoKnots * kSpeedUp)}));

    platform::WebBrowser* browser = nullptr;
    const auto options = test::mapWindowOptions(install, QStringLiteral("VtlSkyplotBuiltInMap"),
                                                browser, {QStringLiteral("[test]"), true, 0});
    skyplot::TfrmMain_Skyplot window(options);
    window.show();
    window.btnSkyplotClick();
    ASSERT_TRUE(window.connection().IsConnected());
    // Close enough that a few kilometres of flight move the coast on screen. The
    // page may still be loading: the zoom is asked for until it holds.
    ASSERT_TRUE(test::waitUntil(
        [&] {
            const QJsonObject state = test::skyplotStateOf(*browser);
            if (state.value(QStringLiteral("zoom")).toInt() != 10) {
                browser->ExecScript(QStringLiteral("map.setZoom(10)"));
                return false;
            }
            return state.value(QStringLiteral("tilesFailing")).toBool() &&
                   state.value(QStringLiteral("plane")).isObject();
        },
        test::kLoadTimeout));

    // From zoom 5 the finer coastline takes over once it is read.
    ASSERT_TRUE(test::waitUntil(
        [&] {
            bool fine = false;
            bool done = false;
            browser->ExecScript(QStringLiteral("vtlWorldMap.fineLoaded()"),
                                [&](const QVariant& value) {
                                    fine = value.toBool();
                                    done = true;
                                });
            test::waitUntil([&] { return done; }, test::kScriptTimeout);
            return fine;
        },
        test::kLoadTimeout));

    QWidget* view = browser->widget();
    // The view is grabbed from the screen, which shows the new zoom once the
    // engine has drawn a frame of it.
    QImage before;
    ColourFamilies families;
    test::waitUntil(
        [&] {
            before = shot(view);
            families = familiesOf(before);
            return families.water > 0.05 && families.land > 0.05;
        },
        test::kLoadTimeout);
    EXPECT_GT(families.water, 0.05);
    EXPECT_GT(families.land, 0.05);
    EXPECT_TRUE(test::skyplotStateOf(*browser)
                    .value(QStringLiteral("credits"))
                    .toString()
                    .contains(QStringLiteral("Natural Earth")));

    const QJsonObject start =
        test::skyplotStateOf(*browser).value(QStringLiteral("plane")).toObject();
    ASSERT_TRUE(test::waitUntil(
        [&] {
            const QJsonObject now =
                test::skyplotStateOf(*browser).value(QStringLiteral("plane")).toObject();
            return metresBetween(start.value(QStringLiteral("lat")).toDouble(),
                                 start.value(QStringLiteral("lng")).toDouble(),
                                 now.value(QStringLiteral("lat")).toDouble(),
                                 now.value(QStringLiteral("lng")).toDouble()) >
                   kThirtySecondsOfFlightMetres;
        },
        30s));
    // The map keeps the aircraft centred, so the coast has moved under it.
    ASSERT_TRUE(test::waitUntil([&] { return differingShare(before, shot(view)) > 0.01; }, 10s));

    standIn.terminate();
    standIn.waitForFinished(5000);
}

// A tile of the built-in map drawn as the layer draws it and drawn from every
// point: runs of points beyond the tile are left out of the first, which may
// smooth an edge a little differently but must not change a pixel's colour.
struct WorldTile {
    const char* name;
    double lat;
    double lng;
    int zoom;
};

class WorldMapTile : public testing::TestWithParam<WorldTile> {};

TEST_P(WorldMapTile, IsDrawnAsFromEveryPoint) {
    const WorldTile& c = GetParam();
    test::PageFixture page;
    ASSERT_TRUE(page.load(test::bundledPageUrl()));
    ASSERT_TRUE(page.waitForTrue(QStringLiteral("vtlWorldMap.fineLoaded()"), test::kLoadTimeout));
    const QJsonObject result =
        page.evaluateJson(
                QStringLiteral(
                    "(function (lat, lng, z) {"
                    "  var at = L.CRS.EPSG3857.latLngToPoint(L.latLng(lat, lng), z)"
                    "      .divideBy(256).floor();"
                    "  function pixels(everyPoint) {"
                    "    var canvas = document.createElement('canvas');"
                    "    canvas.width = canvas.height = 256;"
                    "    vtlWorldMap.drawTile(canvas, { x: at.x, y: at.y, z: z }, everyPoint);"
                    "    return canvas.getContext('2d').getImageData(0, 0, 256, 256).data;"
                    "  }"
                    "  var drawn = pixels(false), reference = pixels(true);"
                    "  var differing = 0, land = 0;"
                    "  for (var i = 0; i < drawn.length; i += 4) {"
                    "    for (var k = 0; k < 4; k++) {"
                    "      if (Math.abs(drawn[i + k] - reference[i + k]) > 96) { differing++; "
                    "break; }"
                    "    }"
                    "    land += reference[i + 3] === 255 ? 1 : 0;"
                    "  }"
                    "  return { differing: differing, land: land / (drawn.length / 4) };"
                    "})(%1, %2, %3)")
                    .arg(c.lat, 0, 'f', 6)
                    .arg(c.lng, 0, 'f', 6)
                    .arg(c.zoom))
            .toObject();
    // A coast crosses the tile, so a wrong fill would show.
    const double land = result.value(QStringLiteral("land")).toDouble();
    EXPECT_GT(land, 0.05) << c.name;
    EXPECT_LT(land, 0.95) << c.name;
    EXPECT_EQ(result.value(QStringLiteral("differing")).toInt(-1), 0) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Coasts, WorldMapTile,
                         testing::Values(WorldTile{"Seattle", 47.60, -122.36, 10},
                                         WorldTile{"TacomaNarrows", 47.27, -122.55, 12},
                                         WorldTile{"NorwegianFjords", 61.0, 5.0, 5},
                                         WorldTile{"DenmarkCoarse", 56.0, 10.0, 4},
                                         WorldTile{"BeringStraitCoarse", 65.5, -179.9, 3},
                                         WorldTile{"FijiAcrossTheAntimeridian", -16.8, 179.9, 7}),
                         [](const testing::TestParamInfo<WorldTile>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
