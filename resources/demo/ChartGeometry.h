#pragma once

// Where the demo chart lies and how it is projected: in the map's own
// projection (spherical Mercator) at the scale of map zoom 11, so at that zoom
// it lies on the map pixel for pixel.

#include <QPointF>
#include <cmath>
#include <numbers>
#include <vector>

namespace vtl::demochart {

// The edges lie on grid lines, so the calibration is the grid itself.
inline constexpr double kWest = -122.8;
inline constexpr double kEast = -121.9;
inline constexpr double kSouth = 47.2;
inline constexpr double kNorth = 48.0;
// Where the map centres when the chart is loaded: downtown Seattle.
inline constexpr double kCentreLat = 47.55;
inline constexpr double kCentreLon = -122.3;
inline constexpr double kGridStep = 0.1;

// Map pixels per degree of longitude at zoom 11: 256 * 2^11 / 360.
inline constexpr double kPixelsPerDegree = 256.0 * 2048.0 / 360.0;

inline double mercatorY(double lat) {
    const double phi = lat * std::numbers::pi / 180.0;
    return std::log(std::tan(std::numbers::pi / 4.0 + phi / 2.0));
}

inline const int kWidth = static_cast<int>(std::lround((kEast - kWest) * kPixelsPerDegree));
inline const int kHeight = static_cast<int>(std::lround(
    (mercatorY(kNorth) - mercatorY(kSouth)) * kPixelsPerDegree * 180.0 / std::numbers::pi));

// Picture position of a latitude and longitude.
inline QPointF at(double lat, double lon) {
    const double x = (lon - kWest) / (kEast - kWest) * kWidth;
    const double y =
        (mercatorY(kNorth) - mercatorY(lat)) / (mercatorY(kNorth) - mercatorY(kSouth)) * kHeight;
    return {x, y};
}

// Picture pixels per nautical mile (a minute of latitude) near the centre.
inline double pixelsPerNauticalMile() {
    return at(kCentreLat - 1.0 / 120.0, kCentreLon).y() -
           at(kCentreLat + 1.0 / 120.0, kCentreLon).y();
}

struct LatLon {
    double lat;
    double lon;
};

using Trace = std::vector<LatLon>;

} // namespace vtl::demochart
