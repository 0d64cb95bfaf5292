// The flown track on the real map page, drawn from the program's own script
// texts; and the wheel, which zooms about the aircraft while the map follows it
// and about the pointer once the user has dragged the map away.

#include "PageFixture.h"
#include "skyplot/TrackScripts.h"

#include <QJsonArray>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace vtl::test {
namespace {

using flight::TrackPoint;

class FlownTrackPage : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(page.load(bundledPageUrl())) << "the map page did not load";
    }
    QJsonObject track() {
        return page.evaluateJson(QStringLiteral("skyplotState().track")).toObject();
    }
    QVariant run(const QString& script) { return page.evaluate(script).value_or(QVariant()); }

    PageFixture page;
};

QJsonArray
segmentsOf(std::initializer_list<std::initializer_list<std::pair<double, double>>> parts) {
    QJsonArray segments;
    for (const auto& part : parts) {
        QJsonArray segment;
        for (const auto& [lat, lng] : part) {
            segment.append(QJsonArray{lat, lng});
        }
        segments.append(segment);
    }
    return segments;
}

TEST_F(FlownTrackPage, TheProgramsScriptsDrawTheTrackItHolds) {
    const flight::TrackSegments held{
        {{47.5, -122.25, 1}, {47.6, -122.25, 2}, {47.6, -122.1, 3}},
        {{10.5, 179.9, 4}, {10.5, -179.9, 5}},
    };
    EXPECT_EQ(run(skyplot::drawTrackScript(held)), QVariant(true));
    EXPECT_EQ(track().value(QStringLiteral("segments")).toArray(),
              segmentsOf({{{47.5, -122.25}, {47.6, -122.25}, {47.6, -122.1}},
                          {{10.5, 179.9}, {10.5, -179.9}}}));
    EXPECT_TRUE(track().value(QStringLiteral("end")).isNull());

    EXPECT_EQ(run(skyplot::extendTrackScript({10.6, -179.8, 6}, false)), QVariant(true));
    EXPECT_EQ(run(skyplot::moveTrackEndScript({10.7, -179.7, 7})), QVariant(true));
    EXPECT_EQ(track().value(QStringLiteral("end")).toArray(), (QJsonArray{10.7, -179.7}));
    EXPECT_EQ(track().value(QStringLiteral("segments")).toArray().last().toArray().last(),
              (QJsonArray{10.6, -179.8}));

    // A relocation starts a segment; the old open end does not reach across.
    EXPECT_EQ(run(skyplot::extendTrackScript({-33.9, 151.2, 8}, true)), QVariant(true));
    EXPECT_EQ(track().value(QStringLiteral("segments")).toArray().size(), 3);
    EXPECT_TRUE(track().value(QStringLiteral("end")).isNull());

    EXPECT_EQ(run(skyplot::kClearTrackScript), QVariant(true));
    EXPECT_EQ(track().value(QStringLiteral("segments")).toArray(), QJsonArray());
    // An empty track is a track too.
    EXPECT_EQ(run(skyplot::drawTrackScript({})), QVariant(true));
}

// A long flight's points are drawn as several lines, not one growing line:
// together they draw every leg between two kept points, and nothing else.
TEST_F(FlownTrackPage, AGrowingTrackDrawsEachLegBetweenKeptPointsOnce) {
    ASSERT_EQ(run(skyplot::drawTrackScript({{{47.0, -122.0, 1}, {47.01, -122.0, 2}}})),
              QVariant(true));
    for (int i = 1; i <= 300; ++i) {
        const double lat = 47.01 + 0.001 * i;
        const double lng = i <= 150 ? -122.0 : -121.0 + 0.001 * i;
        // Point 151 comes after a relocation: no leg joins it to point 150.
        ASSERT_EQ(run(skyplot::extendTrackScript({lat, lng, 2 + i}, i == 151)), QVariant(true));
    }
    const QString legs = QStringLiteral(R"((function () {
        function legsOf(parts) {
            var out = [];
            parts.forEach(function (part) {
                for (var i = 1; i < part.length; i++) {
                    out.push(JSON.stringify([part[i - 1], part[i]]));
                }
            });
            return out;
        }
        var held = legsOf(skyplotState().track.segments);
        var drawn = [];
        map.leaflet.eachLayer(function (layer) {
            if (layer instanceof L.Polyline && layer.options.pane === "vtlTrackPane") {
                var latLngs = layer.getLatLngs();
                var parts = latLngs.length && Array.isArray(latLngs[0]) ? latLngs : [latLngs];
                drawn = drawn.concat(legsOf(parts.map(function (part) {
                    return part.map(function (p) { return [p.lat, p.lng]; });
                })));
            }
        });
        return { held: held.length, same: JSON.stringify(held.sort()) === JSON.stringify(drawn.sort()),
                 drawn: drawn.length };
    })())");
    const QJsonObject result = page.evaluateJson(legs).toObject();
    EXPECT_EQ(result.value(QStringLiteral("held")).toInt(), 300);
    EXPECT_TRUE(result.value(QStringLiteral("same")).toBool())
        << result.value(QStringLiteral("drawn")).toInt() << " legs drawn";
}

TEST_F(FlownTrackPage, BadPointsAreRefusedWholeAndLeaveTheTrackAsItWas) {
    ASSERT_EQ(run(QStringLiteral("drawTrack([[[1, 2], [3, 4]]])")), QVariant(true));
    const QJsonObject before = track();
    const char* refused[] = {
        "drawTrack(\"[[[1,2]]]\")",
        "drawTrack([[[1, 2]], 5])",
        "drawTrack([[[1, 2], [91, 0]]])",
        "drawTrack([[[1, 2], [\"north\", 0]]])",
        "drawTrack([[[1, 2], [1]]])",
        "extendTrack(\"x\", 2, false)",
        "extendTrack(-90.5, 2, false)",
        "moveTrackEnd(1, Infinity)",
        "moveTrackEnd()",
    };
    for (const char* script : refused) {
        SCOPED_TRACE(script);
        EXPECT_EQ(run(QString::fromLatin1(script)), QVariant(false));
        EXPECT_EQ(track(), before);
    }
}

TEST_F(FlownTrackPage, TheWheelZoomsAboutTheAircraftWhileTheMapFollowsIt) {
    // Wheel notches over a corner of the map, where the pointer would zoom about.
    const QString wheel = QStringLiteral(
        "(function () { var box = map.leaflet.getContainer().getBoundingClientRect();"
        " map.leaflet.getContainer().dispatchEvent(new WheelEvent('wheel', {deltaY: -300,"
        " deltaMode: 0, clientX: box.left + 40, clientY: box.top + 40, bubbles: true,"
        " cancelable: true})); return map.leaflet.getZoom(); })()");
    const QString aircraftOffset = QStringLiteral(
        "(function () { var o = map.leaflet.latLngToContainerPoint([47.5, -122.25])"
        ".subtract(map.leaflet.getSize().divideBy(2)); return Math.max(Math.abs(o.x),"
        " Math.abs(o.y)); })()");

    run(QStringLiteral("map.setZoom(10); map.panTo(new google.maps.LatLng(47.5, -122.25))"));
    ASSERT_TRUE(page.waitForTrue(QStringLiteral("map.leaflet.getZoom() === 10")));
    run(wheel);
    ASSERT_TRUE(page.waitForTrue(QStringLiteral("map.leaflet.getZoom() > 10")));
    EXPECT_LT(run(aircraftOffset).toDouble(), 1.5);

    // Dragged away: the wheel zooms about the pointer, as on any map.
    run(QStringLiteral("map.leaflet.fire('dragstart')"));
    const double zoom = run(QStringLiteral("map.leaflet.getZoom()")).toDouble();
    run(wheel);
    ASSERT_TRUE(page.waitForTrue(QStringLiteral("map.leaflet.getZoom() > %1").arg(zoom)));
    EXPECT_GT(run(aircraftOffset).toDouble(), 20);
}

TEST_F(FlownTrackPage, LinesStayOnTheirPlacesAsTheMapFollowsTheAircraft) {
    // A line from pole to pole along 10° E, and the map panned east and west
    // in small steps, as reports pan it, within and beyond the area drawn.
    ASSERT_EQ(run(QStringLiteral("map.setZoom(6); map.panTo(new google.maps.LatLng(0, 10));"
                                 " drawTrack([[[-80, 10], [80, 10]]])")),
              QVariant(true));
    const QString screenGap = QStringLiteral(
        "(function () { var box = document.querySelector('.leaflet-vtlTrackPane-pane path')"
        ".getBoundingClientRect(); var frame = map.leaflet.getContainer().getBoundingClientRect();"
        " var x = map.leaflet.latLngToContainerPoint([0, 10]).x;"
        " return Math.abs(box.left + box.width / 2 - frame.left - x); })()");
    for (const double lng : {10.5, 11.0, 12.0, 13.0, 14.0, 15.5, 17.0, 12.0, 6.0, 3.0}) {
        SCOPED_TRACE(lng);
        for (int step = 1; step <= 5; ++step) {
            run(QStringLiteral("map.panTo(new google.maps.LatLng(0, %1))")
                    .arg(lng - 0.05 * (5 - step)));
        }
        EXPECT_LT(run(screenGap).toDouble(), 1.5);
    }
}

} // namespace
} // namespace vtl::test
