// The bundled map page and the recording page, driven through the real browser
// exactly as the programs drive them: by script texts.

#include "PageFixture.h"
#include "shared/FileUrl.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace vtl::test {
namespace {

// Objects and arrays print as compact JSON. A scalar can't be a QJsonDocument by itself, so it is
// wrapped in a one-element array: an expected zoom of 2 prints as [2].
QString toText(const QJsonValue& value) {
    if (value.isObject()) {
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    }
    if (value.isArray()) {
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    }
    return QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
}

// Every member of expected is in actual with the same value; numbers within a
// small tolerance. Appends the differences to failures.
void compareSubset(const QJsonValue& expected, const QJsonValue& actual, const QString& path,
                   QStringList& failures) {
    // Only the keys of the expected object are checked, so extra members in the actual state are
    // ignored. A missing key reads as undefined, which then differs from the expected value and is
    // reported. Paths build up as, for example, state.plane.lat or state.polylines[0][1].
    if (expected.isObject() && actual.isObject()) {
        const QJsonObject e = expected.toObject();
        const QJsonObject a = actual.toObject();
        for (auto it = e.begin(); it != e.end(); ++it) {
            compareSubset(it.value(), a.value(it.key()), path + "." + it.key(), failures);
        }
    } else if (expected.isArray() && actual.isArray() &&
               expected.toArray().size() == actual.toArray().size()) {
        const QJsonArray e = expected.toArray();
        const QJsonArray a = actual.toArray();
        for (int i = 0; i < e.size(); ++i) {
            compareSubset(e.at(i), a.at(i), path + "[" + QString::number(i) + "]", failures);
        }
    } else if (expected.isDouble() && actual.isDouble()) {
        // All JSON numbers are doubles, so exact equality would fail on values that went through
        // text and back. A gap of at most 1e-6 passes: 47.7 against 47.70000001 is accepted.
        if (std::abs(expected.toDouble() - actual.toDouble()) > 1e-6) {
            failures << path + ": expected " + toText(expected) + ", got " + toText(actual);
        }
    } else if (expected != actual) {
        failures << path + ": expected " + toText(expected) + ", got " + toText(actual);
    }
}

// Each test gets a freshly loaded bundled page. If the page fails to load, the ASSERT in SetUp
// stops that test before its body runs.
class MapPageTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(page.load(bundledPageUrl())) << "the map page did not load";
    }

    // If the page returns something other than an object, the result is an empty object, and then
    // every expected key is reported as missing.
    QJsonObject state() { return page.evaluateJson(QStringLiteral("skyplotState()")).toObject(); }

    PageFixture page;
};

TEST_F(MapPageTest, DefinesEveryNameTheProgramsCall) {
    // The expression yields one typeof result per name, in the order listed.
    const QJsonValue types = page.evaluateJson(QStringLiteral(
        "[typeof map, typeof map.panTo, typeof map.setZoom, typeof map.getZoom,"
        " typeof map.setMapTypeId, typeof map.getCenter, typeof google.maps.LatLng,"
        " typeof google.maps.Polyline, typeof google.maps.MapTypeId, typeof drawPlaneMarker,"
        " typeof removePlane, typeof zoomIn, typeof zoomOut, typeof drawFltPlnMarker,"
        " typeof clearWptIcons, typeof clearFlightPlan, typeof zoomToPlan,"
        " typeof overlayChart, typeof clearChart, typeof skyplotState]"));
    // There are 20 names. Index 0 (map) and index 8 (google.maps.MapTypeId) must be objects; every
    // other name must be a function.
    QStringList expected(20, QStringLiteral("function"));
    expected[0] = expected[8] = QStringLiteral("object");
    EXPECT_EQ(types.toVariant().toStringList(), expected);
}

TEST_F(MapPageTest, StartsOnTheTerrainMapAtZoomTwoOverNullIsland) {
    QStringList failures;
    // This is a subset check of the start-up state. Members not listed here, such as any track
    // data, are not examined.
    compareSubset(QJsonDocument::fromJson(R"({"center":[0,0],"zoom":2,"mapType":"terrain",
        "tileLayers":["terrain"],"plane":null,"planMarkers":[],"flightplanOnMap":false,
        "polylines":[],"chart":null})")
                      .object(),
                  state(), QStringLiteral("state"), failures);
    EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
}

// The page's options come from its address; the chart tool appends its own
// query with a second "?".
TEST_F(MapPageTest, ReadsItsOptionsFromItsAddress) {
    // The five cases are: a plain address; an encoded pmtiles address that is decoded once, so
    // %2520 becomes %20; a second "?" that cuts pmtiles to "x" while tiles before it still decode;
    // the chart tool's own query alone; and a malformed escape with an empty tiles value and a
    // fragment, all of which leave both options null.
    const struct {
        const char* href;
        const char* expected; // JSON of { pmtiles, tiles }
    } cases[] = {
        {"file:///m/index.html", R"({"pmtiles":null,"tiles":null})"},
        {"file:///m/index.html?pmtiles=file%3A%2F%2Flocalhost%2Fa%2520b.pmtiles",
         R"({"pmtiles":"file://localhost/a%20b.pmtiles","tiles":null})"},
        {"file:///m/"
         "index.html?tiles=http%3A%2F%2Fh%2F%7Bz%7D&pmtiles=x?type=1&apptype=SKYPLOT_CHART_UTIL",
         R"({"pmtiles":"x","tiles":"http://h/{z}"})"},
        {"file:///m/index.html?type=1&apptype=SKYPLOT_CHART_UTIL",
         R"({"pmtiles":null,"tiles":null})"},
        {"file:///m/index.html?pmtiles=%E0%A4%A&tiles=&other=1#pmtiles=y",
         R"({"pmtiles":null,"tiles":null})"},
    };
    for (const auto& c : cases) {
        // Each address goes into the call as a script string made by jsString, so the page sees
        // exactly the C++ text.
        const QJsonValue options = page.evaluateJson(
            QStringLiteral("vtlParsePageOptions(%1)").arg(jsString(QString::fromLatin1(c.href))));
        // Whole-object equality is used here, not compareSubset, so any extra option the page
        // reports would fail the case.
        EXPECT_EQ(options.toObject(), QJsonDocument::fromJson(c.expected).object()) << c.href;
    }
}

// --- script texts and their effect ----------------------------------------------

struct ScriptCase {
    // The name becomes the gtest parameter name, so it must be unique and made only of letters,
    // digits and underscores.
    const char* name;
    std::vector<QString> scripts; // run one after the other
    const char* expectedState;    // the members of skyplotState() to check
    // An empty string means there is no extra check. The test looks only at the first character.
    const char* alsoTrue = "";    // an expression that must hold afterwards
};

// This declares a page-wide variable named flightplan, which the later scripts of a case then pass
// to setMap or clear.
const QString kPlaneLine = QStringLiteral(
    "var flightplan = new google.maps.Polyline({ path: [new google.maps.LatLng(47, -122), "
    "new google.maps.LatLng(48, -121.5)], strokeColor: \"#FF00FF\", strokeWeight: 5, "
    "strokeOpacity: 0.6 })");

// Each case starts from the start-up state, zoom 2 at 0,0. So ZoomIn expects 3, ZoomOut expects 1,
// and 7 followed by two zoomIn calls expects 9. The Bad cases expect that start-up state to be
// unchanged and no script to fail. In BadLinePointsLeftOut, the middle point with latitude 'x' is
// dropped, leaving [[1,2],[4,5]].
const std::vector<ScriptCase> kScriptCases = {
    {"DrawPlaneMarker",
     {R"(drawPlaneMarker("file://localhost/img/plane90.png", "47.5", "-122.25", "Aircraft"))"},
     R"({"plane":{"icon":"file://localhost/img/plane90.png","lat":47.5,"lng":-122.25,
         "title":"Aircraft"}})"},
    {"DrawPlaneMarkerAgainKeepsOneMarker",
     {R"(drawPlaneMarker("p0.png", "47.5", "-122.25", "Aircraft"))",
      R"(drawPlaneMarker("p0.png", "47.6", "-122.2", "Aircraft"))",
      R"(drawPlaneMarker("p10.png", "47.7", "-122.1", "Aircraft"))"},
     R"({"plane":{"icon":"p10.png","lat":47.7,"lng":-122.1}})",
     "document.querySelectorAll('.leaflet-marker-icon').length === 1"},
    {"RemovePlane",
     {R"(drawPlaneMarker("p0.png", "47.5", "-122.25", "Aircraft"))", "removePlane()"},
     R"({"plane":null})",
     "document.querySelectorAll('.leaflet-marker-icon').length === 0"},
    {"RemovePlaneWithoutPlane", {"removePlane()", "removePlane()"}, R"({"plane":null})"},
    // Small moves are made in whole pixels: the point lands in the middle.
    {"PanTo",
     {"map.panTo(new google.maps.LatLng(47.5, -122.25))"},
     R"({"zoom":2})",
     "map.leaflet.latLngToContainerPoint([47.5, -122.25])"
     ".distanceTo(map.leaflet.getSize().divideBy(2)) <= 1"},
    {"PanToFarAway",
     {"map.setZoom(12)", "map.panTo(new google.maps.LatLng(-33.9, 151.2))"},
     R"({"zoom":12})",
     "map.leaflet.latLngToContainerPoint([-33.9, 151.2])"
     ".distanceTo(map.leaflet.getSize().divideBy(2)) <= 1"},
    {"SetZoom", {"map.setZoom(11)"}, R"({"zoom":11})", "map.getZoom() === 11"},
    {"Roadmap",
     {"map.setMapTypeId(google.maps.MapTypeId.ROADMAP)"},
     R"({"mapType":"roadmap","tileLayers":["roadmap"]})"},
    {"Satellite",
     {"map.setMapTypeId(google.maps.MapTypeId.SATELLITE)"},
     R"({"mapType":"satellite","tileLayers":["imagery"]})"},
    {"Hybrid",
     {"map.setMapTypeId(google.maps.MapTypeId.HYBRID)"},
     R"({"mapType":"hybrid","tileLayers":["imagery","labels"]})"},
    {"BackToTerrain",
     {"map.setMapTypeId(google.maps.MapTypeId.HYBRID)",
      "map.setMapTypeId(google.maps.MapTypeId.TERRAIN)"},
     R"({"mapType":"terrain","tileLayers":["terrain"]})",
     "document.querySelectorAll('.leaflet-tile-pane .leaflet-layer').length === 1"},
    {"ZoomIn", {"zoomIn()"}, R"({"zoom":3})"},
    {"ZoomOut", {"zoomOut()"}, R"({"zoom":1})"},
    {"ZoomInTwiceAfterSetZoom", {"map.setZoom(7)", "zoomIn()", "zoomIn()"}, R"({"zoom":9})"},
    {"PlanMarkers",
     {R"(drawFltPlnMarker("airport.png", "47.45", "-122.31", "<b>KSEA</b>"))",
      R"(drawFltPlnMarker("waypnt.png", "47.9", "-122.0", "<b>A &amp; B</b>"))"},
     R"({"planMarkers":[{"icon":"airport.png","lat":47.45,"lng":-122.31,"html":"<b>KSEA</b>"},
         {"icon":"waypnt.png","lat":47.9,"lng":-122,"html":"<b>A &amp; B</b>"}]})"},
    {"ClearWptIcons",
     {R"(drawFltPlnMarker("airport.png", "47.45", "-122.31", "KSEA"))",
      R"(drawFltPlnMarker("waypnt.png", "47.9", "-122.0", "A"))", "clearWptIcons()"},
     R"({"planMarkers":[]})",
     "document.querySelectorAll('.vtl-plan-icon').length === 0"},
    {"FlightPlanLine",
     {kPlaneLine, "flightplan.setMap(map)"},
     R"({"flightplanOnMap":true,"polylines":[[[47,-122],[48,-121.5]]]})",
     "document.querySelectorAll('.leaflet-overlay-pane path').length === 1"},
    {"FlightPlanLineSetMapNull",
     {kPlaneLine, "flightplan.setMap(map)", "flightplan.setMap(null)"},
     R"({"flightplanOnMap":false,"polylines":[]})"},
    {"ClearFlightPlan",
     {kPlaneLine, "flightplan.setMap(map)", "clearFlightPlan()"},
     R"({"flightplanOnMap":false,"polylines":[]})"},
    {"ClearFlightPlanWithoutLine", {"clearFlightPlan()"}, R"({"flightplanOnMap":false})"},
    {"ZoomToPlan",
     {"zoomToPlan(47.0, -123.0, 48.0, -121.0)"},
     R"({})",
     "map.getZoom() > 5 && map.leaflet.getBounds().contains([[47, -123], [48, -121]])"},
    {"OverlayChart",
     {R"(overlayChart("file://localhost/c/chart%201.jpg", -123.5, -122.0, 48.25, 47.0))"},
     R"({"chart":{"url":"file://localhost/c/chart%201.jpg",
         "bounds":{"west":-123.5,"east":-122,"north":48.25,"south":47}}})"},
    {"OverlayChartFromTexts",
     {R"(overlayChart("c.jpg", "-123.5", "-122.0", "48.25", "47.0"))"},
     R"({"chart":{"url":"c.jpg","bounds":{"west":-123.5,"east":-122,"north":48.25,"south":47}}})"},
    {"OverlayChartReplacesTheLastOne",
     {R"(overlayChart("a.jpg", 1, 2, 4, 3))", R"(overlayChart("b.jpg", 5, 6, 8, 7))"},
     R"({"chart":{"url":"b.jpg","bounds":{"west":5,"east":6,"north":8,"south":7}}})",
     "document.querySelectorAll('.leaflet-image-layer').length === 1"},
    {"ClearChart",
     {R"(overlayChart("a.jpg", 1, 2, 4, 3))", "clearChart()"},
     R"({"chart":null})",
     "document.querySelectorAll('.leaflet-image-layer').length === 0"},
    // Unusable arguments change nothing and raise nothing.
    {"BadPlanePosition",
     {R"(drawPlaneMarker("p.png", "abc", "1", "Aircraft"))",
      R"(drawPlaneMarker("p.png", "95", "1", "Aircraft"))",
      R"(drawPlaneMarker("p.png", "1", "", "Aircraft"))"},
     R"({"plane":null})"},
    {"BadZoom", {R"(map.setZoom("x"))", "map.setZoom()"}, R"({"zoom":2})"},
    {"BadPan",
     {R"(map.panTo(new google.maps.LatLng("north", "5")))", "map.panTo(null)",
      "map.panTo(new google.maps.LatLng(NaN, 5))"},
     R"({"center":[0,0]})"},
    {"BadMapType",
     {R"(map.setMapTypeId("nonsense"))", "map.setMapTypeId()"},
     R"({"mapType":"terrain"})"},
    {"BadPlanMarker", {R"(drawFltPlnMarker("w.png", "", "x", "A"))"}, R"({"planMarkers":[]})"},
    {"BadZoomToPlan", {R"(zoomToPlan("a", 1, 2, 3))"}, R"({"zoom":2,"center":[0,0]})"},
    {"BadChart",
     {R"(overlayChart("c.jpg", "w", "e", "n", "s"))", R"(overlayChart("", 1, 2, 4, 3))"},
     R"({"chart":null})"},
    {"BadLinePointsLeftOut",
     {"var flightplan = new google.maps.Polyline({ path: [new google.maps.LatLng(1, 2), "
      "new google.maps.LatLng('x', 3), new google.maps.LatLng(4, 5)] })",
      "flightplan.setMap(map)"},
     R"({"flightplanOnMap":true,"polylines":[[[1,2],[4,5]]]})"},
};

// The programs learn from the script's value whether the page drew a plan
// marker or a chart: true when it is on the map, false when refused.
TEST_F(MapPageTest, DrawingCallsAnswerWhetherTheyDrew) {
    // Each case pairs a script with whether it should draw. Latitude 95 and an empty icon or chart
    // address must be refused.
    const struct {
        const char* script;
        bool drew;
    } cases[] = {
        {R"(drawFltPlnMarker("airport.png", "47.45", "-122.31", "KSEA"))", true},
        {R"(drawFltPlnMarker("w.png", "95", "1", "A"))", false},
        {R"(drawFltPlnMarker("", "47", "1", "A"))", false},
        {R"(overlayChart("c.jpg", -123.5, -122.0, 48.25, 47.0))", true},
        {R"(overlayChart("c.jpg", -123.5, -122.0, 95, 47.0))", false},
        {R"(overlayChart("", 1, 2, 4, 3))", false},
    };
    for (const auto& c : cases) {
        // An empty optional means the script failed to evaluate. That case stops the test, because
        // a refusal must come back as false, not as an error.
        const auto value = page.evaluate(QString::fromLatin1(c.script));
        ASSERT_TRUE(value.has_value()) << c.script;
        // The comparison is against a boolean QVariant, so a truthy non-boolean answer such as 1
        // or a marker object would not match.
        EXPECT_EQ(*value, QVariant(c.drew)) << c.script;
    }
}

// Through MapPageTest's SetUp, every parameter case runs on its own freshly loaded page, so no
// case sees another case's markers, zoom or globals.
class MapPageScripts : public MapPageTest, public testing::WithParamInterface<ScriptCase> {};

TEST_P(MapPageScripts, RunWithoutErrorAndShowTheirEffect) {
    const ScriptCase& c = GetParam();
    for (const QString& script : c.scripts) {
        // runReportingError returns an empty string when the script ran cleanly. Each script of a
        // case is checked, including the Bad ones, which must not raise.
        EXPECT_EQ(page.runReportingError(script), QString()) << script.toStdString();
    }
    const QJsonObject actual = state();
    QStringList failures;
    compareSubset(QJsonDocument::fromJson(c.expectedState).object(), actual,
                  QStringLiteral("state"), failures);
    // On failure the full actual state is printed as well, so a wrong or missing member can be
    // seen in context.
    EXPECT_TRUE(failures.isEmpty())
        << failures.join('\n').toStdString() << "\nstate " << toText(actual).toStdString();
    if (*c.alsoTrue) {
        // The !! turns the expression into a true boolean. If the expression throws, holds is
        // empty and the check fails.
        const auto holds = page.evaluate(QStringLiteral("!!(%1)").arg(c.alsoTrue));
        EXPECT_TRUE(holds && holds->toBool()) << c.alsoTrue;
    }
}

// The third argument names each instantiated test after the case's name field instead of its
// index.
INSTANTIATE_TEST_SUITE_P(Cases, MapPageScripts, testing::ValuesIn(kScriptCases),
                         [](const testing::TestParamInfo<ScriptCase>& info) {
                             return info.param.name;
                         });

TEST_F(MapPageTest, ScriptErrorIsDroppedAndTheNextScriptRuns) {
    auto& browser = page.browser();
    // Of these three scripts, the first calls an undefined function and the second is a syntax
    // error. Only the third must take effect, which shows that a failing script neither stops nor
    // blocks the scripts after it.
    browser.ExecScript(QStringLiteral("noSuchFunction(1)"));
    browser.ExecScript(QStringLiteral("this is not a script ("));
    browser.ExecScript(QStringLiteral(R"(drawPlaneMarker("p.png", "10", "20", "Aircraft"))"));
    const QJsonObject plane = state().value(QStringLiteral("plane")).toObject();
    // The marker was drawn from the texts "10" and "20", so the state holding the numbers 10 and
    // 20 also shows that the texts were read as numbers.
    EXPECT_EQ(plane.value(QStringLiteral("lat")).toDouble(), 10.0);
    EXPECT_EQ(plane.value(QStringLiteral("lng")).toDouble(), 20.0);
}

// The page carries out the program's most frequent texts without eval. For each
// text the calls it makes, recorded by stand-ins for the page's functions, are
// the ones eval makes of the same text; a text that is not one of its forms is
// left to eval.
TEST_F(MapPageTest, TextsCarriedOutWithoutEvalMakeTheCallsEvalMakes) {
    struct Case {
        const char* text;
        bool runsWithoutEval;
    };
    // The true cases cover number forms such as -0, 1e-7, a leading or trailing dot and an
    // exponent, an address containing a space, empty strings, and both extendTrack flags. The
    // false cases differ from a supported form by one detail each.
    const Case cases[] = {
        {"map.panTo(new google.maps.LatLng(47.3117843454299, -122.42))", true},
        {"map.panTo(new google.maps.LatLng(-0, 1e-7))", true},
        {"map.panTo(new google.maps.LatLng(.5, 180.))", true},
        {"map.panTo(new google.maps.LatLng(1.5E+2, -33))", true},
        {"removePlane()", true},
        {R"(drawPlaneMarker("file://localhost/a b/img/plane350.png", "47.5", "-122.25", "Aircraft"))",
         true},
        {R"(drawPlaneMarker("", "", "", ""))", true},
        {"moveTrackEnd(47.5527948, -122.4190630)", true},
        {"extendTrack(47.5515445, -122.4197190, false)", true},
        {"extendTrack(-47, 0.5, true)", true},
        // Left to eval: escapes, other spacing, other forms, anything more.
        {R"(drawPlaneMarker("a\"b.png", "1", "2", "Aircraft"))", false},
        {R"(drawPlaneMarker('p.png', '1', '2', 'Aircraft'))", false},
        {"map.panTo(new google.maps.LatLng(1,2))", false},
        {"map.panTo(new google.maps.LatLng(1, 2)); removePlane()", false},
        {"map.panTo(new google.maps.LatLng(0x10, 2))", false},
        {"map.panTo(new google.maps.LatLng(+1, 2))", false},
        {"extendTrack(1, 2, 0)", false},
        {"removePlane();", false},
        {"zoomIn()", false},
    };
    // The stubs below replace map and the page's functions with recorders that push the call name
    // and its arguments onto calls. The panTo stub also records whether each coordinate is
    // negative zero, so that -0 must come through as -0 and not as 0. This only affects the
    // current test, because the next test loads a new page.
    ASSERT_EQ(page.evaluate(QStringLiteral(R"(
        window.calls = [];
        function record(name) {
            return function () { calls.push([name].concat(Array.prototype.slice.call(arguments))); };
        }
        window.map = { panTo: function (p) { calls.push(["panTo", p.lat(), p.lng(),
                                                         Object.is(p.lat(), -0), Object.is(p.lng(), -0)]); } };
        ["removePlane", "drawPlaneMarker", "moveTrackEnd", "extendTrack", "zoomIn"]
            .forEach(function (name) { window[name] = record(name); });
        true)")),
              QVariant(true));
    for (const Case& c : cases) {
        // jsString makes a script string of the text, so the same literal goes to both
        // vtlRunScript and eval.
        const QString text = jsString(QString::fromUtf8(c.text));
        // The text is run first through vtlRunScript, then through an indirect eval, (0, eval),
        // which runs it in global scope as a top-level script would. calls is emptied before each
        // run so that the two lists are kept apart.
        const QJsonValue result = page.evaluateJson(
            QStringLiteral("(function () { calls = []; var ran = vtlRunScript(%1);"
                           " var runner = calls; calls = []; (0, eval)(%1);"
                           " return { ran: ran, runner: runner, eval: calls }; })()")
                .arg(text));
        const QJsonObject r = result.toObject();
        EXPECT_EQ(r.value(QStringLiteral("ran")).toBool(), c.runsWithoutEval) << c.text;
        // A text that is handled without eval must produce the same call list as eval, and that
        // list must not be empty, so that two empty lists can't pass by matching each other.
        if (c.runsWithoutEval) {
            EXPECT_EQ(r.value(QStringLiteral("runner")), r.value(QStringLiteral("eval"))) << c.text;
            EXPECT_FALSE(r.value(QStringLiteral("eval")).toArray().isEmpty()) << c.text;
        } else {
            // When vtlRunScript declines a text, it must not have made any call before declining.
            EXPECT_TRUE(r.value(QStringLiteral("runner")).toArray().isEmpty()) << c.text;
        }
    }
}

TEST_F(MapPageTest, PlanMarkerOpensItsInfoWindowWhenClicked) {
    page.browser().ExecScript(
        QStringLiteral(R"(drawFltPlnMarker("w.png", "0", "0", "<b id='info'>KSEA</b>"))"));
    // The marker is drawn after the script returns, so the test waits for its element before
    // clicking it.
    ASSERT_TRUE(page.waitForTrue(QStringLiteral("document.querySelector('.vtl-plan-icon')")));
    // The click goes to the img inside the marker element, as a user's click would.
    page.browser().ExecScript(
        QStringLiteral("document.querySelector('.vtl-plan-icon img').click()"));
    // The popup must contain the marker's HTML itself, found here by the id it carried.
    EXPECT_TRUE(
        page.waitForTrue(QStringLiteral("document.querySelector('.leaflet-popup-content #info')")));
}

// --- local chart pictures ----------------------------------------------------------

class ChartPicture : public MapPageTest {
protected:
    // A red picture in a folder whose name would cut an unencoded address short.
    QString makeChart() {
        // The space and the "#" in the folder name would cut a raw file address short, because
        // everything after the "#" would be read as a fragment.
        const QString folder = temp.filePath(QStringLiteral("my charts #1"));
        EXPECT_TRUE(QDir().mkpath(folder));
        const QString path = QDir(folder).filePath(QStringLiteral("chart 1.jpg"));
        // A 64 by 64 picture filled with red is saved as JPG, so the overlay's colour is easy to
        // detect in a screenshot.
        QImage image(64, 64, QImage::Format_RGB32);
        image.fill(Qt::red);
        EXPECT_TRUE(image.save(path, "JPG"));
        return path;
    }

    QString overlay(const QString& url) {
        // The bounds are given as west -1, east 1, north 1, south -1, which is a two-degree square
        // centred on 0,0.
        return QStringLiteral("overlayChart(%1, -1.0, 1.0, 1.0, -1.0)").arg(jsString(url));
    }

    QTemporaryDir temp;
};

TEST_F(ChartPicture, ShowsThroughAnEncodedFileAddress) {
    const QString path = makeChart();
    // FileToUrl builds the address from the path. The page must then report that the image loaded,
    // not merely that a chart was placed.
    page.browser().ExecScript(overlay(FileToUrl(path)));
    ASSERT_TRUE(page.waitForTrue(QStringLiteral("window.chartImageLoaded === true")))
        << "chartImageLoaded: "
        << toText(page.evaluateJson(QStringLiteral("window.chartImageLoaded"))).toStdString();

    // Centred on the chart, the middle of the view turns red through the overlay.
    page.browser().ExecScript(QStringLiteral("map.setZoom(6)"));
    // At zoom 6 and centred on 0,0, the two-degree square covers the middle of the view.
    page.browser().ExecScript(QStringLiteral("map.panTo(new google.maps.LatLng(0, 0))"));
    QColor middle;
    const bool red = waitUntil(
        [&] {
            // The view is grabbed repeatedly until the middle pixel turns red or the time runs
            // out. The loose colour limits allow for JPEG compression and blending.
            const QImage shot = page.view()->grab().toImage();
            middle = shot.pixelColor(shot.width() / 2, shot.height() / 2);
            return middle.red() > 200 && middle.green() < 120 && middle.blue() < 120;
        },
        kScriptTimeout);
    EXPECT_TRUE(red) << "middle pixel " << middle.name().toStdString();
}

TEST_F(ChartPicture, MissingPictureReportsAnError) {
    // This address points at a file that does not exist, in the same way as an encoded address.
    // The page must end with chartImageLoaded set to false.
    page.browser().ExecScript(overlay(FileToUrl(temp.filePath(QStringLiteral("none #2.jpg")))));
    EXPECT_TRUE(page.waitForTrue(QStringLiteral("window.chartImageLoaded === false")));
}

// --- the recording page ----------------------------------------------------------------

TEST(RecordingPage, RecordsEveryCallInOrder) {
    PageFixture page;
    // The recording page is loaded instead of the map page. It keeps a text form of each call it
    // receives.
    ASSERT_TRUE(page.load(bundledPageUrl(QStringLiteral("recording.html"))));
    const QStringList scripts = {
        R"(drawPlaneMarker("a.png","1","2","Aircraft"))",
        "map.panTo(new google.maps.LatLng(47.5, -122.25))",
        "removePlane()",
        "map.setZoom(11)",
        "map.setMapTypeId(google.maps.MapTypeId.HYBRID)",
        "zoomIn()",
        "zoomOut()",
        R"(drawFltPlnMarker("w.png","1.5","2.5","<b>X</b>"))",
        "var flightplan = new google.maps.Polyline({ path: [new google.maps.LatLng(1, 2), "
        "new google.maps.LatLng(3, 4)], strokeColor: \"#FF00FF\", strokeWeight: 5, "
        "strokeOpacity: 0.6 })",
        "flightplan.setMap(map)",
        "zoomToPlan(1, 2, 3, 4)",
        "clearFlightPlan()",
        "clearWptIcons()",
        R"(overlayChart("c.jpg", -123, -122, 48, 47))",
        "clearChart()",
    };
    for (const QString& script : scripts) {
        page.browser().ExecScript(script);
    }
    // The recorded forms are normalised: panTo shows its two numbers, the map type constant
    // becomes its string, the Polyline shows its options as JSON with points as pairs, and any
    // polyline's setMap is recorded under the name polyline.
    const QStringList expected = {
        R"(drawPlaneMarker("a.png","1","2","Aircraft"))",
        "map.panTo(47.5,-122.25)",
        "removePlane()",
        "map.setZoom(11)",
        R"(map.setMapTypeId("hybrid"))",
        "zoomIn()",
        "zoomOut()",
        R"(drawFltPlnMarker("w.png","1.5","2.5","<b>X</b>"))",
        R"(new google.maps.Polyline({"path":[[1,2],[3,4]],"strokeColor":"#FF00FF",)"
        R"("strokeWeight":5,"strokeOpacity":0.6}))",
        "polyline.setMap(map)",
        "zoomToPlan(1,2,3,4)",
        "clearFlightPlan()",
        "clearWptIcons()",
        R"(overlayChart("c.jpg",-123,-122,48,47))",
        "clearChart()",
    };
    EXPECT_EQ(page.evaluateJson(QStringLiteral("takeRecordedCalls()")).toVariant().toStringList(),
              expected);
    // A second call returns nothing, which shows that takeRecordedCalls empties the record as it
    // reads it.
    EXPECT_EQ(page.evaluateJson(QStringLiteral("takeRecordedCalls()")).toArray().size(), 0);
}

} // namespace
} // namespace vtl::test
