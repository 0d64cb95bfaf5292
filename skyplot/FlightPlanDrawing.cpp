#include "skyplot/FlightPlanDrawing.h"

#include "platform/Browser.h"
#include "skyplot/AircraftMarker.h"
#include "skyplot/globals.h"

#include <QDebug>
#include <algorithm>

namespace vtl::skyplot {

QString lowerCasedAsciiLetters(QString text) {
    for (QChar& c : text) {
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) {
            c = QChar(c.unicode() + ('a' - 'A'));
        }
    }
    return text;
}

// Slot 0 is never used: slots 1 to 101 hold the largest plan.
static_assert(kMaxPlanWaypoints < static_cast<int>(std::tuple_size_v<decltype(Waypoints)>));

FlightPlanDrawing::FlightPlanDrawing(platform::Browser& browser, AircraftMarker& aircraft)
    : m_browser(browser), m_aircraft(aircraft) {}

FlightPlanDrawing::LoadResult FlightPlanDrawing::Load(const QString& planPath, bool trackingOn) {
    if (planPath.isEmpty()) {
        if (PlanLoaded) {
            Clear();
        }
        PlanFileName.clear();
        return LoadResult::Nothing;
    }
    const PlanReadResult read = readFlightPlan(planPath);
    if (!read.readable()) {
        qWarning().noquote() << read.error().cause;
        return LoadResult::Unreadable;
    }
    if (PlanLoaded) {
        Clear();
    }
    // Kept lower-cased, as it always was, for whatever compares it; the file is
    // opened by its real name, since Linux names differ by case.
    PlanFileName = lowerCasedAsciiLetters(planPath);
    DrawFlightPlan(read.plan(), trackingOn);
    PlanLoaded = true;
    return LoadResult::Drawn;
}

void FlightPlanDrawing::Clear() {
    ClearPlanFromMap(PlanLoaded);
    m_aircraft.DrawAircraftMarker();
    PlanLoaded = false;
}

void FlightPlanDrawing::DrawFlightPlan(const FlightPlan& plan, bool trackingOn) {
    const QList<TPlanWaypoint>& waypoints = plan.waypoints;
    std::copy_n(waypoints.begin(), std::min<qsizetype>(waypoints.size(), kMaxPlanWaypoints),
                Waypoints.begin() + 1);
    if (waypoints.isEmpty()) {
        return;
    }
    sendPlanWaypoints(waypoints, [this](const QString& script) { m_browser.ExecScript(script); });
    const TPlanWaypoint& first = waypoints.front();
    const TPlanWaypoint& last = waypoints.back();
    if (!trackingOn) {
        m_aircraft.SetAircraftPosition(first.Lat, first.Lon);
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
