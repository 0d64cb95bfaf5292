#pragma once

// What the flown track's tests share: a measure of the line written apart from
// the track's own (Web Mercator metres scaled to the ground at the start of
// each piece, as the map draws the line; longitudes the short way round),
// flights that send records as an aircraft does, and feeding a track with a
// check at every record.

#include "flight/FlownTrack.h"
#include "flight/Geodesy.h"

#include <QList>
#include <numbers>
#include <vector>

namespace vtl::flight::test {

inline constexpr double kDegree = std::numbers::pi / 180.0;
inline constexpr double kMetresPerSecondPerKnot = 1852.0 / 3600.0;
// Rounding in the measure, far below anything a map shows.
inline constexpr double kSlackMetres = 1e-6;
inline constexpr double kSphereRadius = 6378137.0;
inline constexpr qint64 kStartMs = 1718035200000; // 2024-06-10 16:00 UTC

// ---- the measure ----------------------------------------------------------------

double mercatorY(double lat);

struct Metres {
    double east;
    double north;
};

Metres offset(const TrackPoint& from, const TrackPoint& to);
double distanceToPiece(const TrackPoint& point, const TrackPoint& from, const TrackPoint& to);
// From the point to the nearest piece of the line (a lone point is a piece too).
double distanceToLine(const TrackPoint& point, const TrackSegments& line);
// The farthest of every stride-th record from the line.
double worstDistance(const QList<TrackPoint>& records, const TrackSegments& line,
                     qsizetype stride = 1);
qsizetype pointsIn(const TrackSegments& segments);

// ---- flights --------------------------------------------------------------------

// Where a flight from `from` along the azimuth ends after so many metres, on the
// WGS84 ellipsoid.
GeoPosition travelled(GeoPosition from, double azimuth, double metres);

struct Leg {
    double seconds;
    double turnDegreesPerSecond; // right positive
    double knots;
};

struct Flight {
    double lat;
    double lon;
    double heading;
    std::vector<Leg> legs;
    bool rhumb = false;     // constant heading, straight on the map; else great circles
    bool irregular = false; // steps of 0 to 150 ms and arrival times ±400 ms off
    int copies = 1;         // each record arrives this many times
    qint64 stepMs = 50;     // 20 records a second
};

// The records an aircraft sends while it flies the legs, from its start.
QList<TrackPoint> fly(const Flight& flight);
// Metres east and north of a place on the map, scaled to the ground there.
TrackPoint near(const TrackPoint& place, double east, double north, qint64 ms);
// Around a place in Washington State.
TrackPoint at(double east, double north, qint64 ms);

// ---- feeding, checked at every record ----------------------------------------------

struct Fed {
    double worstAtAnyMoment = 0; // over every record, against the line as drawn then
    int newSegments = 0;
    int rebuilds = 0;
};

// Adds the records one by one. After each, every record since the last kept point
// must lie within the tolerance of the piece from that point to the newest record,
// the one piece that moves; with a check of the whole line at the end, every
// record is checked against the line at every moment. Each result must also
// agree with what the track now holds.
Fed feed(FlownTrack& track, const QList<TrackPoint>& records);

} // namespace vtl::flight::test
