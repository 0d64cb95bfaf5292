#pragma once

// The online simplification's state for one run of dropped points: from the last
// kept point (the anchor), the directions in which a straight line still passes
// every dropped point within the tolerance, and how far it must reach.
//
// A dropped point q at distance r > tolerance from the anchor allows the
// directions within asin(tolerance / r) of its own; a line from the anchor in
// such a direction passes q within the tolerance. Those directions are an arc
// shorter than half a turn, so the arcs of all dropped points meet in one arc
// (or none), kept as two angles: O(1) work and memory per point. A point within
// the tolerance of the anchor allows every direction.
//
// The line must also reach past every dropped point: an end short of them
// (the aircraft turned back, or circled back over the anchor) would leave the
// far ones beyond the tolerance although its direction is right. So an end
// is admitted only at least as far from the anchor as the farthest dropped point.

#include "flight/TrackGeometry.h"
#include "flight/TrackPoint.h"

namespace vtl::flight {

class TrackSleeve {
public:
    // Nothing dropped yet: every end is admitted.
    explicit TrackSleeve(const TrackPoint& anchor);

    // Whether the line from the anchor to end passes every point taken so far
    // within the tolerance it was taken with.
    bool admits(const TrackPoint& end) const;

    // Drops point: from now on only ends whose line passes it within tolerance
    // are admitted.
    void take(const TrackPoint& point, double toleranceMetres);

private:
    LocalFrame m_frame;
    bool m_narrowed = false; // whether any point has narrowed the directions
    double m_low = 0;        // radians, counter-clockwise from east; m_low <= m_high
    double m_high = 0;       // unless no direction is left
    double m_reach = 0;      // metres from the anchor to the farthest dropped point
};

} // namespace vtl::flight
