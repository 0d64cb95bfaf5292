#include "simbridge/Position.h"

#include <cmath>

namespace vtl::simbridge {

Parsed<Position> usablePosition(double lat, double lon, double heading) {
    if (!std::isfinite(lat) || !std::isfinite(lon) || !std::isfinite(heading) ||
        std::abs(lat) > 90 || std::abs(lon) > 180) {
        return Rejection::BadValue;
    }
    double normalised = std::fmod(heading, 360.0);
    if (normalised < 0) {
        normalised += 360.0;
    }
    // fmod of a tiny negative number can round up to exactly 360.
    if (normalised >= 360.0) {
        normalised = 0;
    }
    return Position{lat, lon, normalised};
}

Clock steadyClock() {
    return [] { return std::chrono::steady_clock::now(); };
}

} // namespace vtl::simbridge
