/*
 * Free functions on WGS84 positions: the position check, the geodesic figures between two
 * positions, bearing and unit conversions, and the relocation test that GroundSpeed uses to start
 * its speed over. isRelocation measures its distance through geodesicBetween like the rest of the
 * flight code.
 */
#include "flight/Geodesy.h"

#include <GeographicLib/Geodesic.hpp>
#include <cmath>

namespace vtl::flight {

// Longitude gets no range check, as GeoPosition allows any finite longitude.
bool isUsablePosition(GeoPosition position) {
    return std::isfinite(position.lat) && std::isfinite(position.lon) &&
           std::abs(position.lat) <= 90.0;
}

GeodesicFigures geodesicBetween(GeoPosition from, GeoPosition to) {
    GeodesicFigures figures;
    GeographicLib::Geodesic::WGS84().Inverse(from.lat, from.lon, to.lat, to.lon, figures.metres,
                                             figures.initialAzimuth, figures.finalAzimuth);
    return figures;
}

int wholeBearing(double azimuthDegrees) {
    // Into 0..360 first, so that -0.5 and 359.5, one direction, read alike.
    double azimuth = std::fmod(azimuthDegrees, 360.0);
    if (azimuth < 0.0) {
        azimuth += 360.0;
    }
    // For example, -0.5 becomes 359.5 after the fmod step and rounds to 360, while 0.4 rounds to 0
    // and so reads as 360.
    const auto whole = static_cast<int>(std::round(azimuth));
    return whole == 0 ? 360 : whole;
}

double metresPerSecondToKnots(double metresPerSecond) {
    return metresPerSecond * kSecondsPerHour / kMetresPerNauticalMile;
}

double knotsToMetresPerSecond(double knots) {
    return knots * kMetresPerNauticalMile / kSecondsPerHour;
}

bool isRelocation(const TimedPosition& before, const TimedPosition& after) {
    const double metres = geodesicBetween(before.position, after.position).metres;
    if (metres <= kRelocationMetres) {
        return false;
    }
    const std::int64_t elapsedMs = after.timeMs - before.timeMs;
    // For example, 2 km in 2000 ms gives 2,000,000 against 617.33 × 2000 ≈ 1,234,667, which is too
    // fast. The limit of 1200 kt works out to about 617.33 m/s.
    if (elapsedMs > kUnseenMs) {
        return true;
    }
    // Compared as products, so that no time at all is simply too fast.
    return metres * 1000.0 >
           knotsToMetresPerSecond(kRelocationKnots) * static_cast<double>(elapsedMs);
}

} // namespace vtl::flight
