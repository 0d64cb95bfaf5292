#pragma once

// One leg of a plan: the geodesic from one waypoint to the next, and where an
// aircraft stands relative to it.

#include "flight/Geodesy.h"

#include <GeographicLib/GeodesicLine.hpp>

namespace vtl::flight {

// Where a position stands relative to a leg, through the foot of the geodesic
// that meets the leg's geodesic at a right angle.
struct LegOffset {
    double alongMetres = 0; // from the start to the foot; negative before the start
    double crossMetres = 0; // from the foot to the position; negative left of the leg
};

// Legs shorter than this have no direction worth the name: repeated waypoints
// and ones a rounding apart.
inline constexpr double kPointLegMetres = 1.0;

class GeodesicLeg {
public:
    GeodesicLeg(GeoPosition from, GeoPosition to);

    double lengthMetres() const { return m_line.Distance(); }
    bool isPoint() const { return lengthMetres() < kPointLegMetres; }

    // Along-track and cross-track on the leg's whole geodesic, also beyond its
    // ends. A point leg has no track: along is 0 and cross the distance to it.
    LegOffset offsetOf(GeoPosition position) const;

    // The shortest distance to any point of the leg between its ends.
    double distanceMetres(GeoPosition position) const;

private:
    GeoPosition m_from;
    GeoPosition m_to;
    GeographicLib::GeodesicLine m_line;
};

} // namespace vtl::flight
