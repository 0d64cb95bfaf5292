#pragma once

// The track's geometry as the map draws it: the line between two kept points is
// straight in Web Mercator, so distances to it are measured there, in Mercator
// metres scaled to metres on the ground at the latitude the measure starts from.

#include "flight/TrackPoint.h"

namespace vtl::flight {

// Web Mercator's northing of a latitude, in radians of its sphere: finite at
// both poles.
double mercatorY(double latitudeDegrees);

// Metres east and north of a frame's origin.
struct PlanePoint {
    double x = 0;
    double y = 0;
};

// Web Mercator around one origin, in metres on the ground at the origin's
// latitude. Longitudes are taken the short way round, so that points either side
// of the antimeridian lie side by side (179.99 and -179.99 are 2 km apart at the
// equator, not 40,000 km). Good for spans well short of half the globe.
class LocalFrame {
public:
    explicit LocalFrame(const TrackPoint& origin);

    PlanePoint at(const TrackPoint& point) const;

private:
    double m_lon;
    double m_mercatorY;
    double m_metresPerRadian; // the sphere's radius times the scale at the origin
};

// From point to the segment that runs from the frame's origin to end.
double distanceToSegment(PlanePoint point, PlanePoint end);

// Douglas-Peucker: the fewest points, ends kept, such that every point of the
// segment lies within tolerance of the line through them.
TrackSegment simplified(const TrackSegment& segment, double toleranceMetres);

} // namespace vtl::flight
