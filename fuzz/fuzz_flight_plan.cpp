// The FMS plan reader, both layouts, from the file's bytes as readFlightPlan
// hands them on to the whole plan or its error, and the scripts the map page
// gets for a read plan, as FlightPlanDrawing draws it.

#include "fuzz/FuzzSupport.h"
#include "shared/FmsPlan.h"
#include "skyplot/FlightPlanScripts.h"
#include "skyplot/globals.h"

#include <QRegularExpression>
#include <QStringList>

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

// What the page gets for a plan of these waypoints, in order.
void checkScripts(const QStringList& scripts, const QList<TPlanWaypoint>& waypoints) {
    const int count = static_cast<int>(waypoints.size());
    fuzz::check(scripts.size() == count + 2, "a marker per waypoint, the route and its setMap",
                [&] { return scripts.join(u'\n'); });
    for (int i = 1; i <= count; ++i) {
        const QString& script = scripts[i - 1];
        const QRegularExpressionMatch match = markerForm().match(script);
        fuzz::check(match.hasMatch(), "a marker script has the page's form", script);
        const TPlanWaypoint& waypoint = waypoints[i - 1];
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

// Every cause points to where the plan went wrong.
void checkError(const PlanError& error) {
    static const QRegularExpression causeForm(
        QStringLiteral(R"re(\Aplan\.fms line [1-9][0-9]*: \S)re"));
    fuzz::check(causeForm.match(error.cause).hasMatch(), "the cause names the file and the line",
                error.cause);
    fuzz::check(error.fault != PlanFault::CannotLoad, "bytes at hand are always loaded",
                error.cause);
}

// A read plan is one the page can show: at most 101 waypoints, each on the globe.
void checkPlan(const FlightPlan& plan) {
    fuzz::check(plan.waypoints.size() <= kMaxPlanWaypoints, "the plan fits the waypoint table",
                [&] { return QString::number(plan.waypoints.size()); });
    for (const TPlanWaypoint& waypoint : plan.waypoints) {
        fuzz::check(waypoint.Lat >= -90 && waypoint.Lat <= 90 && waypoint.Lon >= -180 &&
                        waypoint.Lon <= 180,
                    "a waypoint lies on the globe", [&] {
                        return planCoordinateText(waypoint.Lat) + u' ' +
                               planCoordinateText(waypoint.Lon);
                    });
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    AssetBaseUrl = QStringLiteral("file:///opt/vantrelle/Norvane/mappage/");
    fuzz::acceptInputsUpTo(argc, argv, kPlanReadLimit + 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // What readFlightPlan does with a file's first bytes.
    const PlanReadResult read = readFlightPlanBytes(
        QByteArrayView(data, static_cast<qsizetype>(size)), QStringLiteral("plan.fms"));
    if (!read.readable()) {
        checkError(read.error());
        return 0;
    }
    const QList<TPlanWaypoint>& waypoints = read.plan().waypoints;
    checkPlan(read.plan());
    if (waypoints.isEmpty()) {
        return 0;
    }
    QStringList scripts;
    const auto record = [&scripts](const QString& script) { scripts.append(script); };
    sendPlanWaypoints(waypoints, record, record);
    checkScripts(scripts, waypoints);
    const TPlanWaypoint& first = waypoints.front();
    const TPlanWaypoint& last = waypoints.back();
    const QString zoom = zoomToPlanScript(first.Lat, first.Lon, last.Lat, last.Lon);
    fuzz::check(zoomForm().match(zoom).hasMatch(), "the zoom to the plan has the page's form",
                zoom);
    return 0;
}
