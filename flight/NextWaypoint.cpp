#include "flight/NextWaypoint.h"

#include <limits>

namespace vtl::flight {

namespace {

// Legs within this of each other are equally near: an out-and-back route's
// two legs are one line, and their computed distances differ by rounding.
constexpr double kTieMetres = 1.0;

} // namespace

void NextWaypoint::setPlan(const QList<TPlanWaypoint>& plan) {
    m_waypointCount = static_cast<int>(plan.size());
    m_legs.clear();
    m_firstDirectedLeg.reset();
    m_next.reset();
    for (int end = 1; end < m_waypointCount; ++end) {
        const TPlanWaypoint& from = plan[end - 1];
        const TPlanWaypoint& to = plan[end];
        m_legs.emplace_back(GeoPosition{from.Lat, from.Lon}, GeoPosition{to.Lat, to.Lon});
        if (!m_firstDirectedLeg && !m_legs.back().isPoint()) {
            m_firstDirectedLeg = end - 1;
        }
    }
}

void NextWaypoint::reacquire() {
    m_next.reset();
}

void NextWaypoint::update(GeoPosition aircraft) {
    if (m_waypointCount == 0) {
        return;
    }
    if (!m_next) {
        acquire(aircraft);
    }
    while (*m_next < m_waypointCount && passed(*m_next, aircraft)) {
        ++*m_next;
    }
}

std::optional<int> NextWaypoint::index() const {
    if (!m_next || *m_next >= m_waypointCount) {
        return std::nullopt;
    }
    return m_next;
}

bool NextWaypoint::pastLastWaypoint() const {
    return m_next && m_waypointCount > 0 && *m_next >= m_waypointCount;
}

void NextWaypoint::acquire(GeoPosition aircraft) {
    if (!m_firstDirectedLeg) {
        m_next = 0;
        return;
    }
    int nearest = *m_firstDirectedLeg;
    double nearestMetres = std::numeric_limits<double>::infinity();
    for (int leg = *m_firstDirectedLeg; leg < static_cast<int>(m_legs.size()); ++leg) {
        if (m_legs[leg].isPoint()) {
            continue;
        }
        const double metres = m_legs[leg].distanceMetres(aircraft);
        // Clearly nearer only: a tie stays with the earlier leg.
        if (metres < nearestMetres - kTieMetres) {
            nearest = leg;
            nearestMetres = metres;
        }
    }
    // On the first leg short of its start, the first waypoint is still ahead.
    const bool beforeFirst =
        nearest == *m_firstDirectedLeg && m_legs[nearest].offsetOf(aircraft).alongMetres < 0.0;
    m_next = beforeFirst ? 0 : nearest + 1;
}

bool NextWaypoint::passed(int waypoint, GeoPosition aircraft) const {
    if (waypoint == 0) {
        return m_firstDirectedLeg &&
               m_legs[*m_firstDirectedLeg].offsetOf(aircraft).alongMetres >= 0.0;
    }
    const GeodesicLeg& leg = m_legs[waypoint - 1];
    return leg.isPoint() || leg.offsetOf(aircraft).alongMetres >= leg.lengthMetres();
}

} // namespace vtl::flight
