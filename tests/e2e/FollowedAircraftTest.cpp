// The aircraft as the map program reports it many times a second: a pan, a
// removal and a new marker per report, most of them moving less than a pixel.
// The page keeps one marker and the aircraft in the middle, whatever it holds back.

#include "PageFixture.h"

#include <QJsonArray>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace vtl::test {
namespace {

class FollowedAircraft : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(page.load(bundledPageUrl())) << "the map page did not load";
    }

    QJsonObject plane() {
        return page.evaluateJson(QStringLiteral("skyplotState().plane")).toObject();
    }

    // The followed point's distance from the middle of the view, in pixels.
    QJsonObject offsetOf(double lat, double lng) {
        return page
            .evaluateJson(QStringLiteral("map.leaflet.latLngToContainerPoint([%1, %2])"
                                         ".subtract(map.leaflet.getSize().divideBy(2))")
                              .arg(lat, 0, 'g', 17)
                              .arg(lng, 0, 'g', 17))
            .toObject();
    }

    PageFixture page;
};

// What a report does, in the program's own script texts.
QString report(const char* icon, double lat, double lng) {
    return QStringLiteral("map.panTo(new google.maps.LatLng(%2, %3));\nremovePlane();\n"
                          "drawPlaneMarker(\"%1\", \"%2\", \"%3\", \"Aircraft\");")
        .arg(QString::fromLatin1(icon))
        .arg(lat, 0, 'g', 15)
        .arg(lng, 0, 'g', 15);
}

struct RedrawCase {
    const char* name;
    const char* icon; // the second report's picture; the first shows p0.png
    double lat;
    double lng;
};

const RedrawCase kRedraws[] = {
    {"SamePictureMoved", "p0.png", 47.5001, -122.2499},
    {"NewPictureMoved", "p10.png", 47.51, -122.24},
    {"NewPictureInPlace", "p20.png", 47.5, -122.25},
};

class RemoveThenDraw : public FollowedAircraft, public testing::WithParamInterface<RedrawCase> {};

TEST_P(RemoveThenDraw, KeepsTheOneMarkerAndShowsTheNewReport) {
    const RedrawCase& c = GetParam();
    ASSERT_EQ(page.runReportingError(report("p0.png", 47.5, -122.25)), QString());
    ASSERT_TRUE(page.waitForTrue(QStringLiteral(
        "(window.firstMarker = document.querySelector('.leaflet-marker-icon[title]')) !== null")));

    ASSERT_EQ(page.runReportingError(report(c.icon, c.lat, c.lng)), QString());

    const QJsonObject shown = plane();
    EXPECT_EQ(shown.value(QStringLiteral("icon")).toString(), QString::fromLatin1(c.icon));
    EXPECT_DOUBLE_EQ(shown.value(QStringLiteral("lat")).toDouble(), c.lat);
    EXPECT_DOUBLE_EQ(shown.value(QStringLiteral("lng")).toDouble(), c.lng);
    EXPECT_EQ(shown.value(QStringLiteral("elements")).toInt(), 1);
    const auto oneShowingIt = page.evaluate(
        QStringLiteral("(function () {"
                       "  var shown = document.querySelectorAll('.leaflet-marker-icon[title]');"
                       "  return shown.length === 1 && shown[0].getAttribute('src') === '%1';"
                       "})()")
            .arg(QString::fromLatin1(c.icon)));
    EXPECT_TRUE(oneShowingIt && oneShowingIt->toBool()) << "not one marker with the new picture";

    // The first picture comes back with its heading as the element that held it,
    // already loaded: a turn fetches and decodes no picture twice.
    ASSERT_EQ(page.runReportingError(report("p0.png", c.lat, c.lng)), QString());
    const auto same = page.evaluate(
        QStringLiteral("document.querySelectorAll('.leaflet-marker-icon[title]').length === 1 && "
                       "document.querySelector('.leaflet-marker-icon[title]') === "
                       "window.firstMarker && window.firstMarker.complete"));
    EXPECT_TRUE(same && same->toBool()) << "the first picture's element did not come back";
}

INSTANTIATE_TEST_SUITE_P(Cases, RemoveThenDraw, testing::ValuesIn(kRedraws),
                         [](const testing::TestParamInfo<RedrawCase>& info) {
                             return std::string(info.param.name);
                         });

// The first of the page's heading pictures brings all of them: a turn shows
// each new heading at once, with no fetch and no second frame.
TEST_F(FollowedAircraft, EveryHeadingsPictureIsLoadedBeforeATurnReachesIt) {
    ASSERT_EQ(page.runReportingError(report("img/plane0.png", 47.5, -122.25)), QString());
    ASSERT_TRUE(page.waitForTrue(QStringLiteral("skyplotState().planePicturesReady === 36")));
    const auto shownAtOnce = page.evaluate(
        QStringLiteral("drawPlaneMarker('img/plane180.png', '47.5', '-122.25', 'Aircraft');"
                       "var shown = document.querySelector('.leaflet-marker-icon[title]');"
                       "shown.getAttribute('src') === 'img/plane180.png' && shown.complete && "
                       "shown.naturalWidth > 0"));
    EXPECT_TRUE(shownAtOnce && shownAtOnce->toBool());
}

TEST_F(FollowedAircraft, RemovalAloneTakesTheMarkerAway) {
    ASSERT_EQ(page.runReportingError(report("p0.png", 47.5, -122.25)), QString());
    ASSERT_EQ(page.runReportingError(QStringLiteral("removePlane()")), QString());
    EXPECT_TRUE(page.waitForTrue(
        QStringLiteral("document.querySelectorAll('.leaflet-marker-icon[title]').length === 0")));
    EXPECT_TRUE(plane().isEmpty());
}

// Many reports a fraction of a pixel apart: the map follows without ever letting
// the aircraft drift a pixel from the middle, at any zoom it is given.
struct DriftCase {
    const char* name;
    int zoom;
    double stepLat; // degrees a report
    double stepLng;
    int reports;
};

const DriftCase kDrifts[] = {
    // About 6 m a report, a twentieth of a pixel at zoom 10.
    {"EastAtZoom10", 10, 0.0, 0.00008, 400},
    {"NorthAtZoom10", 10, 0.00005, 0.0, 400},
    {"SouthWestAtZoom14", 14, -0.00004, -0.00006, 300},
    // Several pixels a report.
    {"NorthEastAtZoom16", 16, 0.0001, 0.0001, 100},
};

class SmallPans : public FollowedAircraft, public testing::WithParamInterface<DriftCase> {};

TEST_P(SmallPans, NeverLeaveTheAircraftAPixelFromTheMiddle) {
    const DriftCase& c = GetParam();
    ASSERT_EQ(page.runReportingError(QStringLiteral("map.setZoom(%1)").arg(c.zoom)), QString());
    // All reports in one go, as the program sends them; the largest offset of
    // the aircraft from the middle after each is kept in the page.
    const QString flight =
        QStringLiteral("(function () {"
                       "  var worst = 0, lat = 47.5, lng = -122.25;"
                       "  for (var i = 0; i <= %1; i++, lat += %2, lng += %3) {"
                       "    map.panTo(new google.maps.LatLng(lat, lng)); removePlane();"
                       "    drawPlaneMarker('p0.png', String(lat), String(lng), 'Aircraft');"
                       "    var o = map.leaflet.latLngToContainerPoint([lat, lng])"
                       "        .subtract(map.leaflet.getSize().divideBy(2));"
                       "    worst = Math.max(worst, Math.abs(o.x), Math.abs(o.y));"
                       "  }"
                       "  window.lastReport = [lat - %2, lng - %3];"
                       "  return worst;"
                       "})()")
            .arg(c.reports)
            .arg(c.stepLat, 0, 'g', 17)
            .arg(c.stepLng, 0, 'g', 17);
    const auto worst = page.evaluate(flight);
    ASSERT_TRUE(worst.has_value());
    EXPECT_LT(worst->toDouble(), 1.0);

    const QJsonArray last = page.evaluateJson(QStringLiteral("window.lastReport")).toArray();
    const QJsonObject offset = offsetOf(last.at(0).toDouble(), last.at(1).toDouble());
    EXPECT_LT(std::abs(offset.value(QStringLiteral("x")).toDouble()), 1.0);
    EXPECT_LT(std::abs(offset.value(QStringLiteral("y")).toDouble()), 1.0);
    const QJsonObject shown = plane();
    EXPECT_DOUBLE_EQ(shown.value(QStringLiteral("lat")).toDouble(), last.at(0).toDouble());
    EXPECT_DOUBLE_EQ(shown.value(QStringLiteral("lng")).toDouble(), last.at(1).toDouble());
    EXPECT_EQ(shown.value(QStringLiteral("elements")).toInt(), 1);

    // A zoom after them keeps the aircraft in the middle, the part-pixel left
    // over not grown by the steps in.
    ASSERT_EQ(page.runReportingError(QStringLiteral("map.setZoom(%1)").arg(c.zoom + 2)), QString());
    const QJsonObject zoomed = offsetOf(last.at(0).toDouble(), last.at(1).toDouble());
    EXPECT_LT(std::abs(zoomed.value(QStringLiteral("x")).toDouble()), 1.0);
    EXPECT_LT(std::abs(zoomed.value(QStringLiteral("y")).toDouble()), 1.0);
}

INSTANTIATE_TEST_SUITE_P(Cases, SmallPans, testing::ValuesIn(kDrifts),
                         [](const testing::TestParamInfo<DriftCase>& info) {
                             return std::string(info.param.name);
                         });

// The same report again leaves the view and its elements as they were.
TEST_F(FollowedAircraft, RepeatedReportChangesNothing) {
    ASSERT_EQ(page.runReportingError(QStringLiteral("map.setZoom(10)")), QString());
    ASSERT_EQ(page.runReportingError(report("p0.png", 47.5, -122.25)), QString());
    ASSERT_FALSE(plane().isEmpty());
    ASSERT_EQ(page.runReportingError(QStringLiteral(
                  "window.moves = 0; map.leaflet.on('move moveend', function () { moves++; });"
                  "window.watcher = new MutationObserver(function () {});"
                  "watcher.observe(map.leaflet.getContainer(),"
                  " { subtree: true, attributes: true, childList: true });")),
              QString());

    ASSERT_EQ(page.runReportingError(report("p0.png", 47.5, -122.25)), QString());

    EXPECT_EQ(plane().value(QStringLiteral("elements")).toInt(), 1);
    const QJsonValue changes = page.evaluateJson(
        QStringLiteral("{ moves: moves, mutations: watcher.takeRecords().length }"));
    EXPECT_EQ(changes.toObject().value(QStringLiteral("moves")).toInt(), 0);
    EXPECT_EQ(changes.toObject().value(QStringLiteral("mutations")).toInt(), 0);
}

} // namespace
} // namespace vtl::test
