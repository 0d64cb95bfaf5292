#pragma once

// The progress along the plan as the map shows it: the ground speed, the next
// waypoint, the way to it and the time it takes. It is fed the aircraft's
// records and the plan, and draws nothing.

#include "flight/GroundSpeed.h"
#include "flight/NextWaypoint.h"
#include "shared/FmsPlan.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <optional>

namespace vtl::flight {

// Below this ground speed there is no time to the next waypoint: taxiing,
// holding short or parked, a time would run to hours and mean nothing.
inline constexpr double kMinimumKnotsForTime = 30.0;

struct NextWaypointFigures {
    int index = 0; // in the plan
    QString ident;
    double distanceNm = 0;
    int bearing = 360;              // true, whole degrees 1..360 (see wholeBearing)
    std::optional<int> secondsToGo; // from kMinimumKnotsForTime on
};

struct ProgressFigures {
    std::optional<double> groundSpeedKnots;  // see GroundSpeed
    std::optional<NextWaypointFigures> next; // see NextWaypoint
    bool pastLastWaypoint = false;
    QString lastWaypointIdent; // with a plan, for the line once it is flown
};

class FlightProgress {
public:
    // Records whose position is not usable (isUsablePosition) are left out.
    // timeMs: the record's arrival by a monotonic clock.
    void update(double lat, double lon, std::int64_t timeMs);

    // The next waypoint is acquired afresh, at once when the aircraft's
    // position is known.
    void setPlan(const QList<TPlanWaypoint>& plan);
    void clearPlan();

    // None before the first usable record.
    std::optional<ProgressFigures> figures() const;

private:
    std::optional<NextWaypointFigures> nextFigures(GeoPosition aircraft,
                                                   std::optional<double> groundSpeedKnots) const;

    GroundSpeed m_groundSpeed;
    NextWaypoint m_nextWaypoint;
    QList<TPlanWaypoint> m_plan;
    std::optional<GeoPosition> m_aircraft;
};

} // namespace vtl::flight
