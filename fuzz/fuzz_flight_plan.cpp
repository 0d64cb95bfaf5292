// The FMS plan reader, both layouts, from the file's bytes to the waypoint table
// and the scripts the map page gets for it, as FlightPlanDrawing draws a plan.

#include "fuzz/FuzzSupport.h"
#include "skyplot/FlightPlanScripts.h"
#include "skyplot/FmsPlan.h"
#include "skyplot/globals.h"

#include <QRegularExpression>
#include <QStringList>
#include <algorithm>

using namespace vtl;
using namespace vtl::skyplot;

namespace {

// A string literal's body: escapes, and nothing that ends the literal or the line.
const QString kLiteralBody = QStringLiteral(R"re((?:[^"\\\r\n\x{2028}\x{2029}]|\\[^\r\n])*)re");
const QString kCoordinate = QStringLiteral(R"re(-?[0-9]+\.[0-9]{6})re");

const QRegularExpression& markerForm() {
    static const QRegularExpression form(
        QStringLiteral(R"re(\AdrawFltPlnMarker\("%1", "(%2)", "(%2)", "%1"\)\z)re")
            .arg(kLiteralBody, kCoordinate));
    return form;
}

const QRegularExpression& routeForm() {
    static const QRegularExpression form(
        QStringLiteral(
            R"re(\Avar flightplan = new google\.maps\.Polyline\(\{ path: \[)re"
            R"re(new google\.maps\.LatLng\(%1, %1\)(?:, new google\.maps\.LatLng\(%1, %1\))*)re"
            R"re(\], strokeColor: "#FF00FF", strokeWeight: 5, strokeOpacity: 0\.6 \}\)\z)re")
            .arg(kCoordinate));
    return form;
}

const QRegularExpression& zoomForm() {
    static const QRegularExpression form(
        QStringLiteral(R"re(\AzoomToPlan\(%1, %1, %1, %1\)\z)re").arg(kCoordinate));
    return form;
}

// What the page gets for a plan of `count` waypoints, in order.
void checkScripts(const QStringList& scripts, int count) {
    fuzz::check(scripts.size() == count + 2, "a marker per waypoint, the route and its setMap",
                [&] { return scripts.join(u'\n'); });
    for (int i = 1; i <= count; ++i) {
        const QString& script = scripts[i - 1];
        const QRegularExpressionMatch match = markerForm().match(script);
        fuzz::check(match.hasMatch(), "a marker script has the page's form", script);
        const TPlanWaypoint& waypoint = Waypoints[static_cast<std::size_t>(i)];
        fuzz::check(match.captured(1) == planCoordinateText(waypoint.Lat) &&
                        match.captured(2) == planCoordinateText(waypoint.Lon),
                    "a marker stands where its waypoint was read", script);
        fuzz::check(!script.contains(QStringLiteral("</script"), Qt::CaseInsensitive),
                    "no script element end in a marker", script);
    }
    fuzz::check(routeForm().match(scripts[count]).hasMatch(), "the route has the page's form",
                scripts[count]);
    fuzz::check(scripts[count + 1] == QStringLiteral("flightplan.setMap(map)"),
                "the route is put on the map", scripts[count + 1]);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    AssetBaseUrl = QStringLiteral("file:///opt/vantrelle/Norvane/mappage/");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // As readPlanFile: the first kPlanReadLimit bytes, noting that more followed.
    const bool cutOff = size > static_cast<std::size_t>(kPlanReadLimit);
    const QByteArrayView bytes(data, cutOff ? kPlanReadLimit : static_cast<qsizetype>(size));
    QStringList scripts;
    int count = 0;
    try {
        const PlanFile plan = PlanFile::fromBytes(bytes, cutOff);
        count = CountPlanWaypoints(plan);
        fuzz::check(count >= 0 && count <= kMaxPlanWaypoints, "the count fits the waypoint table",
                    [count] { return QString::number(count); });
        if (count == 0) {
            return 0;
        }
        sendPlanWaypoints(plan, count,
                          [&scripts](const QString& script) { scripts.append(script); });
    } catch (const PlanReadError&) {
        // The program's own way of refusing a plan: the markers sent so far stay.
        fuzz::check(scripts.size() < std::max(count, 1), "no route is sent for an unreadable plan",
                    [&] { return scripts.join(u'\n'); });
        return 0;
    }
    checkScripts(scripts, count);
    const TPlanWaypoint& first = Waypoints[1];
    const TPlanWaypoint& last = Waypoints[static_cast<std::size_t>(count)];
    const QString zoom = zoomToPlanScript(first.Lat, first.Lon, last.Lat, last.Lon);
    fuzz::check(zoomForm().match(zoom).hasMatch(), "the zoom to the plan has the page's form",
                zoom);
    return 0;
}
