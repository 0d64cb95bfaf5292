#pragma once

// Which waypoint of the plan the aircraft flies to next. Leg k runs from
// waypoint k to waypoint k + 1; the next waypoint is the end of the leg the
// aircraft flies, chosen by these rules:
//
// - Acquisition, at the first position, the first one after a new plan, and
//   the first one after a relocation: the leg nearest the aircraft, by the
//   distance to the leg between its ends; of legs equally near, the earlier.
//   Only legs with a direction count (see kPointLegMetres).
// - A leg is done once the aircraft is abeam its end or beyond: its along-track
//   distance reaches its length. The next leg is then active and is tested the
//   same way, so one position can pass several legs. A leg without direction
//   (a repeated waypoint) is done as soon as it is active.
// - Only forward: once acquired, the next waypoint never goes back to an
//   earlier one, so an aircraft on the way back along an out-and-back route
//   is not taken for one on the way out. Only a new plan or a relocation acquire
//   afresh.
// - Before the first waypoint: while the aircraft is short of abeam the first
//   waypoint (along-track on the first leg with a direction below zero), the
//   next waypoint is the first one.
// - Past the last waypoint: once the last leg is done there is no next waypoint.
// - A plan with one waypoint, or whose waypoints are all at one place, has no
//   leg to be abeam the end of: its first waypoint stays the next one.

#include "flight/GeodesicLeg.h"
#include "shared/FmsPlan.h"

#include <QList>
#include <optional>
#include <vector>

namespace vtl::flight {

class NextWaypoint {
public:
    // Either acquires at the next position.
    void setPlan(const QList<TPlanWaypoint>& plan);
    void reacquire();

    void update(GeoPosition aircraft);

    // The waypoint's index in the plan: none without a plan, before the first
    // position, and past the last waypoint.
    std::optional<int> index() const;
    bool pastLastWaypoint() const;

private:
    void acquire(GeoPosition aircraft);
    bool passed(int waypoint, GeoPosition aircraft) const;

    int m_waypointCount = 0;
    std::vector<GeodesicLeg> m_legs;       // leg k from waypoint k to waypoint k + 1
    std::optional<int> m_firstDirectedLeg; // the first leg that is not a point
    std::optional<int> m_next;             // none until acquired; m_waypointCount past the last
};

} // namespace vtl::flight
