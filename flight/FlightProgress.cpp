#include "flight/FlightProgress.h"

#include <cmath>

namespace vtl::flight {

void FlightProgress::update(double lat, double lon, std::int64_t timeMs) {
    const GeoPosition aircraft{lat, lon};
    if (!isUsablePosition(aircraft)) {
        return;
    }
    if (m_groundSpeed.add({aircraft, timeMs}) == Continuity::Relocated) {
        m_nextWaypoint.reacquire();
    }
    m_nextWaypoint.update(aircraft);
    m_aircraft = aircraft;
}

void FlightProgress::setPlan(const QList<TPlanWaypoint>& plan) {
    m_plan = plan;
    m_nextWaypoint.setPlan(plan);
    if (m_aircraft) {
        m_nextWaypoint.update(*m_aircraft);
    }
}

void FlightProgress::clearPlan() {
    setPlan({});
}

std::optional<ProgressFigures> FlightProgress::figures() const {
    if (!m_aircraft) {
        return std::nullopt;
    }
    ProgressFigures figures;
    figures.groundSpeedKnots = m_groundSpeed.knots();
    figures.next = nextFigures(*m_aircraft, figures.groundSpeedKnots);
    figures.pastLastWaypoint = m_nextWaypoint.pastLastWaypoint();
    if (!m_plan.isEmpty()) {
        figures.lastWaypointIdent = m_plan.last().Ident;
    }
    return figures;
}

std::optional<NextWaypointFigures>
FlightProgress::nextFigures(GeoPosition aircraft, std::optional<double> groundSpeedKnots) const {
    const std::optional<int> index = m_nextWaypoint.index();
    if (!index) {
        return std::nullopt;
    }
    const TPlanWaypoint& waypoint = m_plan[*index];
    const GeodesicFigures way = geodesicBetween(aircraft, {waypoint.Lat, waypoint.Lon});
    NextWaypointFigures next;
    next.index = *index;
    next.ident = waypoint.Ident;
    next.distanceNm = way.metres / kMetresPerNauticalMile;
    next.bearing = wholeBearing(way.initialAzimuth);
    if (groundSpeedKnots && *groundSpeedKnots >= kMinimumKnotsForTime) {
        next.secondsToGo =
            static_cast<int>(std::lround(way.metres / knotsToMetresPerSecond(*groundSpeedKnots)));
    }
    return next;
}

} // namespace vtl::flight
