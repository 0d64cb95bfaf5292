#pragma once

// The flown track: the line behind the aircraft, taking every aircraft record
// (20 to 50 a second) and keeping only the points that add shape to it.
//
// Simplification, online: a record is dropped while the straight line from the
// last kept point to the newest record passes it within the tolerance; when a
// new record could not end such a line, the record before it is kept and a new
// run begins there (see TrackSleeve.h: O(1) work and memory per record). So at
// any moment every record lies within tolerance() of the kept points joined up,
// with the newest record as the line's end: what snapshot() gives. Distances
// are measured as the map draws the line, straight in Web Mercator, in metres
// on the ground at the run's first point (TrackGeometry.h); the antimeridian is
// crossed the short way.
//
// Gaps: a new segment begins at a record when, from the record before it,
// - the aircraft was moved rather than flown (isRelocation, Geodesy.h: over
//   1 km and faster than 1,200 knots, or after 30 s unseen); or
// - its time is more than kGapBackwardsMs (1 s) before the previous record's
//   (a replay, a situation loaded); smaller steps back are a record's jitter.
// The first record after restore() is measured from the stored track's last
// point the same way: yesterday's landing is not joined to today's departure.
//
// Bound: at most maxPoints() (kMaxPoints unless the constructor is given less)
// points are kept in all. Beyond it the whole track is simplified again,
// segment by segment (Douglas-Peucker), at twice the tolerance, doubled again
// until at most half the bound is kept, so that this happens seldom (O(1) per
// record still, amortised). tolerance() reports the tolerance reached. Each
// pass moves the line by the tolerance it adds, so every record, before or
// after, lies within tolerance() of the line (measured from each piece's start:
// a hair's difference of scale from the pieces replaced). Should segments alone
// outnumber half the bound, the oldest segments go.
//
// Records that are not track points (not finite, beyond -90..90 / -180..180, a
// time outside 0..kLatestTimeMs) are refused and change nothing.

#include "flight/TrackPoint.h"
#include "flight/TrackSleeve.h"

#include <optional>

namespace vtl::flight {

inline constexpr double kToleranceMetres = 5.0;
inline constexpr qsizetype kMaxPoints = 20000;

inline constexpr qint64 kGapBackwardsMs = 1000;

// What a record changed, for drawing.
enum class TrackChange {
    Nothing,    // only the newest record (latest()) moved
    Kept,       // AddResult::kept was kept at the end of the last segment
    NewSegment, // a segment began at this record; the one before it ends with the
                // record before this one, which was kept for it
    Rebuilt,    // the track was simplified again: draw it all anew
    Refused,    // not a track point: nothing changed
};

struct AddResult {
    TrackChange change = TrackChange::Nothing;
    TrackPoint kept; // for Kept only
};

class FlownTrack {
public:
    // maxPoints below 8 is taken as 8.
    explicit FlownTrack(qsizetype maxPoints = kMaxPoints);

    AddResult add(const TrackPoint& record);
    // Nothing flown; the tolerance back to kToleranceMetres.
    void clear();
    // The track as stored: the next record continues the last segment unless
    // the gap rule says otherwise. Points that are not track points and empty
    // segments are left out; a track beyond the bound is simplified again.
    void restore(const TrackSegments& segments);

    // The kept points. The newest record is not among them until it is kept.
    const TrackSegments& segments() const { return m_segments; }
    // The newest record taken (or the last point restored); none when empty.
    std::optional<TrackPoint> latest() const { return m_latest; }
    // The kept points with the newest record ending the last segment: the whole
    // line as drawn, stored and exported.
    TrackSegments snapshot() const;
    // Kept points in all segments.
    qsizetype pointCount() const { return m_pointCount; }
    double tolerance() const { return m_tolerance; }
    qsizetype maxPoints() const { return m_maxPoints; }

private:
    void startSegment(const TrackPoint& record);
    void keepLatest();
    AddResult bounded(AddResult result);
    void simplifyAgain();

    qsizetype m_maxPoints;
    double m_tolerance = kToleranceMetres;
    TrackSegments m_segments;
    qsizetype m_pointCount = 0;
    std::optional<TrackPoint> m_latest;
    bool m_latestKept = false;          // the newest record is the last kept point
    TrackSleeve m_sleeve{TrackPoint{}}; // the run from the last kept point
};

} // namespace vtl::flight
