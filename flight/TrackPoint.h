#pragma once

// A point of the flown track and the lists it is kept in; what the track, its
// store and its export have in common.

#include <QList>
#include <QtGlobal>

namespace vtl::flight {

struct TrackPoint {
    double lat = 0;    // degrees, north positive, -90 to 90
    double lon = 0;    // degrees, east positive, -180 to 180
    qint64 timeMs = 0; // UTC milliseconds since the epoch, as the record arrived

    friend bool operator==(const TrackPoint&, const TrackPoint&) = default;
};

// Oldest first. A segment is never empty.
using TrackSegment = QList<TrackPoint>;
// A new segment begins where the aircraft was moved rather than flown.
using TrackSegments = QList<TrackSegment>;

// 9999-12-31T23:59:59.999Z: the last time a four-digit year (GPX, ISO 8601) can
// write. A track holds times from the epoch to this one, so that everything it
// holds can be stored and exported.
inline constexpr qint64 kLatestTimeMs = 253402300799999;

// Finite, latitude -90..90, longitude -180..180, time 0..kLatestTimeMs.
bool isTrackPoint(const TrackPoint& point);

} // namespace vtl::flight
