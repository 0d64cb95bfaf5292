#pragma once

// Positions on the WGS84 ellipsoid and the figures between two of them. Every
// distance and azimuth the flight code shows comes from GeographicLib, which is
// exact to the nanometre on the ellipsoid: across the antimeridian, at the poles
// and between nearly antipodal points alike.

#include <cstdint>

namespace vtl::flight {

inline constexpr double kMetresPerNauticalMile = 1852.0;
inline constexpr double kSecondsPerHour = 3600.0;

struct GeoPosition {
    double lat = 0; // degrees, north positive
    double lon = 0; // degrees, east positive, any finite value
};

// Finite, with the latitude within -90..90: the only positions the geodesic
// figures are defined for.
bool isUsablePosition(GeoPosition position);

// The shortest way from one position to another.
struct GeodesicFigures {
    double metres = 0;
    double initialAzimuth = 0; // degrees true at the start, -180..180
    double finalAzimuth = 0;   // degrees true on arrival, -180..180
};

GeodesicFigures geodesicBetween(GeoPosition from, GeoPosition to);

// Whole degrees 1..360 as a pilot reads a true bearing: north is 360, never 0,
// and a half rounds clockwise (359.5 and -0.5 are 360). Any finite azimuth.
int wholeBearing(double azimuthDegrees);

double metresPerSecondToKnots(double metresPerSecond);
double knotsToMetresPerSecond(double knots);

// A jump: the simulator put the aircraft somewhere else (a new flight, a reset,
// a simulator started again) and what came before says nothing about what
// follows. Over kRelocationMetres, and either faster than kRelocationKnots (no
// time at all, or time going back, is too fast) or after kUnseenMs without a
// record: the map did not see the way (it was closed, disconnected, or the
// simulator restarted), and a straight line would show a way nobody flew. A
// shorter step is never one, so records bunched up by a stall of the event
// loop are flown.
inline constexpr double kRelocationKnots = 1200.0;
inline constexpr double kRelocationMetres = 1000.0;
inline constexpr std::int64_t kUnseenMs = 30 * 1000;

struct TimedPosition {
    GeoPosition position;
    std::int64_t timeMs = 0;
};

bool isRelocation(const TimedPosition& before, const TimedPosition& after);

} // namespace vtl::flight
