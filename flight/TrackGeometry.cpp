/*
 * Measures distances in a local Web Mercator plane and uses them to simplify track segments.
 * LocalFrame projects points relative to an origin and scales them by the cosine of the origin's
 * latitude. distanceToSegment measures inside one frame, with the segment starting at its origin.
 * simplified builds a fresh frame at each span's first point and splits the span at its farthest
 * point beyond tolerance.
 */
#include "flight/TrackGeometry.h"

#include <QList>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace vtl::flight {

namespace {

// Web Mercator's sphere.
constexpr double kEarthRadiusMetres = 6378137.0;
constexpr double kRadiansPerDegree = std::numbers::pi / 180.0;

} // namespace

// asinh(tan) rather than log(tan(45° + lat/2)): finite at both poles.
double mercatorY(double latitudeDegrees) {
    return std::asinh(std::tan(latitudeDegrees * kRadiansPerDegree));
}

LocalFrame::LocalFrame(const TrackPoint& origin)
    : m_lon(origin.lon), m_mercatorY(mercatorY(origin.lat)),
      m_metresPerRadian(kEarthRadiusMetres * std::cos(origin.lat * kRadiansPerDegree)) {}

PlanePoint LocalFrame::at(const TrackPoint& point) const {
    // remainder by 360 yields -180..180, so an origin at -179.99 and a point at 179.99 differ by
    // 359.98, which becomes -0.02 degrees.
    const double east = std::remainder(point.lon - m_lon, 360.0) * kRadiansPerDegree;
    return {east * m_metresPerRadian, (mercatorY(point.lat) - m_mercatorY) * m_metresPerRadian};
}

double distanceToSegment(PlanePoint point, PlanePoint end) {
    const double lengthSquared = end.x * end.x + end.y * end.y;
    double along = 0;
    if (lengthSquared > 0) {
        // The fraction along the segment is clamped, so a point beyond either end measures to that
        // end. A zero-length segment leaves along at 0 and measures to the origin.
        along = std::clamp((point.x * end.x + point.y * end.y) / lengthSquared, 0.0, 1.0);
    }
    return std::hypot(point.x - along * end.x, point.y - along * end.y);
}

TrackSegment simplified(const TrackSegment& segment, double toleranceMetres) {
    const qsizetype count = segment.size();
    if (count <= 2) {
        return segment;
    }
    QList<bool> keep(count, false);
    keep.first() = true;
    keep.last() = true;
    // Spans still to split; a stack rather than recursion, as a segment may hold
    // thousands of points.
    QList<std::pair<qsizetype, qsizetype>> spans{{0, count - 1}};
    while (!spans.isEmpty()) {
        const auto [first, last] = spans.takeLast();
        const LocalFrame frame(segment[first]);
        const PlanePoint end = frame.at(segment[last]);
        // Because worst starts at the tolerance, a point must lie strictly beyond it to split the
        // span.
        double worst = toleranceMetres;
        qsizetype split = -1;
        for (qsizetype i = first + 1; i < last; ++i) {
            const double distance = distanceToSegment(frame.at(segment[i]), end);
            if (distance > worst) {
                worst = distance;
                split = i;
            }
        }
        if (split >= 0) {
            keep[split] = true;
            spans.append({first, split});
            spans.append({split, last});
        }
    }
    TrackSegment result;
    for (qsizetype i = 0; i < count; ++i) {
        if (keep[i]) {
            result.append(segment[i]);
        }
    }
    return result;
}

} // namespace vtl::flight
