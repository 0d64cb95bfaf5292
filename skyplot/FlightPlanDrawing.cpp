#include "skyplot/FlightPlanDrawing.h"

#include "platform/Browser.h"
#include "skyplot/AircraftMarker.h"
#include "skyplot/FmsPlan.h"
#include "skyplot/globals.h"

#include <QFileInfo>

namespace vtl::skyplot {

QString lowerCasedAsciiLetters(QString text) {
    for (QChar& c : text) {
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) {
            c = QChar(c.unicode() + ('a' - 'A'));
        }
    }
    return text;
}

FlightPlanDrawing::FlightPlanDrawing(platform::Browser& browser, AircraftMarker& aircraft)
    : m_browser(browser), m_aircraft(aircraft) {}

FlightPlanDrawing::LoadResult FlightPlanDrawing::Load(const QString& planPath, bool trackingOn) {
    if (PlanLoaded) {
        Clear();
    }
    // Kept lower-cased, as it always was, for whatever compares it; the file is
    // opened by its real name, since Linux names differ by case.
    PlanFileName = lowerCasedAsciiLetters(planPath);
    if (planPath.isEmpty() || !QFileInfo(planPath).isFile()) {
        return LoadResult::Nothing;
    }
    try {
        DrawFlightPlan(planPath, trackingOn);
    } catch (const PlanReadError&) {
        return LoadResult::Unreadable;
    }
    PlanLoaded = true;
    return LoadResult::Drawn;
}

void FlightPlanDrawing::Clear() {
    ClearPlanFromMap(PlanLoaded);
    m_aircraft.DrawAircraftMarker();
    PlanLoaded = false;
}

void FlightPlanDrawing::DrawFlightPlan(const QString& path, bool trackingOn) {
    const PlanFile plan = readPlanFile(path);
    const int count = CountPlanWaypoints(plan);
    if (count == 0) {
        return;
    }
    sendPlanWaypoints(plan, count, [this](const QString& script) { m_browser.ExecScript(script); });
    const TPlanWaypoint& first = Waypoints[1];
    const TPlanWaypoint& last = Waypoints[static_cast<std::size_t>(count)];
    if (!trackingOn) {
        AircraftLat = first.Lat;
        AircraftLon = first.Lon;
        ZoomToPlan(first.Lat, first.Lon, last.Lat, last.Lon);
    }
    // The next aircraft record puts the marker back where the aircraft is.
    m_aircraft.RemoveAircraftMarker();
}

void FlightPlanDrawing::ZoomToPlan(float lat1, float lon1, float lat2, float lon2) {
    m_browser.ExecScript(zoomToPlanScript(lat1, lon1, lat2, lon2));
}

void FlightPlanDrawing::ClearPlanFromMap(bool planLoaded) {
    if (planLoaded) {
        m_browser.ExecScript(kClearWaypointsScript);
        m_browser.ExecScript(kClearRouteScript);
    }
}

} // namespace vtl::skyplot
