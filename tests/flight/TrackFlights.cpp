#include "TrackFlights.h"

#include <GeographicLib/Geodesic.hpp>
#include <GeographicLib/Rhumb.hpp>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <random>

namespace vtl::flight::test {

GeoPosition travelled(GeoPosition from, double azimuth, double metres) {
    GeoPosition to;
    GeographicLib::Geodesic::WGS84().Direct(from.lat, from.lon, azimuth, metres, to.lat, to.lon);
    return to;
}

// ---- the measure, written apart from the track's own ------------------------
// Web Mercator metres scaled to the ground at the start of each piece, as the map
// draws the line; longitudes the short way round.

double mercatorY(double lat) {
    return std::log(std::tan(std::numbers::pi / 4 + lat * kDegree / 2));
}

Metres offset(const TrackPoint& from, const TrackPoint& to) {
    const double scale = kSphereRadius * std::cos(from.lat * kDegree);
    double lon = to.lon - from.lon;
    if (lon > 180) {
        lon -= 360;
    } else if (lon < -180) {
        lon += 360;
    }
    return {lon * kDegree * scale, (mercatorY(to.lat) - mercatorY(from.lat)) * scale};
}

double distanceToPiece(const TrackPoint& point, const TrackPoint& from, const TrackPoint& to) {
    const Metres p = offset(from, point);
    const Metres end = offset(from, to);
    const double length2 = end.east * end.east + end.north * end.north;
    const double along =
        length2 == 0 ? 0
                     : std::clamp((p.east * end.east + p.north * end.north) / length2, 0.0, 1.0);
    return std::hypot(p.east - along * end.east, p.north - along * end.north);
}

// From the point to the nearest piece of the line (a lone point is a piece too).
double distanceToLine(const TrackPoint& point, const TrackSegments& line) {
    double nearest = std::numeric_limits<double>::infinity();
    for (const TrackSegment& segment : line) {
        nearest = std::min(nearest, distanceToPiece(point, segment.first(), segment.first()));
        for (qsizetype i = 1; i < segment.size(); ++i) {
            nearest = std::min(nearest, distanceToPiece(point, segment[i - 1], segment[i]));
        }
    }
    return nearest;
}

// The farthest of every stride-th record from the line.
double worstDistance(const QList<TrackPoint>& records, const TrackSegments& line,
                     qsizetype stride) {
    double worst = 0;
    for (qsizetype i = 0; i < records.size(); i += stride) {
        worst = std::max(worst, distanceToLine(records[i], line));
    }
    return worst;
}

qsizetype pointsIn(const TrackSegments& segments) {
    qsizetype count = 0;
    for (const TrackSegment& segment : segments) {
        count += segment.size();
    }
    return count;
}

// ---- flights ------------------------------------------------------------------

// The records an aircraft sends while it flies the legs, from its start.
QList<TrackPoint> fly(const Flight& flight) {
    const GeographicLib::Geodesic& geodesic = GeographicLib::Geodesic::WGS84();
    const GeographicLib::Rhumb& rhumb = GeographicLib::Rhumb::WGS84();
    std::mt19937 random(20240610);
    std::uniform_int_distribution<qint64> step(0, 150);
    std::uniform_int_distribution<qint64> lateness(-400, 400);

    double lat = flight.lat;
    double lon = flight.lon;
    double heading = flight.heading;
    qint64 timeMs = kStartMs;
    QList<TrackPoint> records;
    const auto send = [&] {
        const qint64 arrival = timeMs + (flight.irregular ? lateness(random) : 0);
        for (int copy = 0; copy < flight.copies; ++copy) {
            records.append({lat, lon, arrival});
        }
    };
    send();
    for (const Leg& leg : flight.legs) {
        for (qint64 elapsed = 0; elapsed < qint64(leg.seconds * 1000);) {
            const qint64 dtMs = flight.irregular ? step(random) : flight.stepMs;
            const double metres = leg.knots * kMetresPerSecondPerKnot * double(dtMs) / 1000.0;
            double nextLat = 0;
            double nextLon = 0;
            double azimuth = heading;
            if (flight.rhumb) {
                rhumb.Direct(lat, lon, heading, metres, nextLat, nextLon);
            } else {
                geodesic.Direct(lat, lon, heading, metres, nextLat, nextLon, azimuth);
            }
            lat = nextLat;
            lon = nextLon;
            heading = azimuth + leg.turnDegreesPerSecond * double(dtMs) / 1000.0;
            elapsed += dtMs;
            timeMs += dtMs;
            send();
        }
    }
    return records;
}

// Metres east and north of a place on the map, scaled to the ground there.
TrackPoint near(const TrackPoint& place, double east, double north, qint64 ms) {
    const double scale = kSphereRadius * std::cos(place.lat * kDegree);
    const double y = mercatorY(place.lat) + north / scale;
    return {std::atan(std::sinh(y)) / kDegree,
            std::remainder(place.lon + east / scale / kDegree, 360.0), kStartMs + ms};
}

// Around a place in Washington State.
TrackPoint at(double east, double north, qint64 ms) {
    return near({47.5, -122.3, 0}, east, north, ms);
}

// ---- feeding, checked at every record -----------------------------------------

// Adds the records one by one. After each, every record since the last kept point
// must lie within the tolerance of the piece from that point to the newest record,
// the one piece that moves; with a check of the whole line at the end, every
// record is checked against the line at every moment. Each result must also
// agree with what the track now holds.
Fed feed(FlownTrack& track, const QList<TrackPoint>& records) {
    Fed fed;
    // The records since the last kept point, measured from it.
    std::optional<TrackPoint> anchor;
    std::vector<Metres> run;
    for (qsizetype i = 0; i < records.size(); ++i) {
        const AddResult result = track.add(records[i]);
        EXPECT_NE(result.change, TrackChange::Refused) << "record " << i;
        if (result.change == TrackChange::Kept) {
            EXPECT_EQ(result.kept, records[i - 1]) << "record " << i;
            EXPECT_EQ(track.segments().last().last(), records[i - 1]) << "record " << i;
        }
        if (result.change == TrackChange::NewSegment) {
            ++fed.newSegments;
            EXPECT_EQ(track.segments().last(), TrackSegment{records[i]}) << "record " << i;
        }
        if (result.change == TrackChange::Rebuilt) {
            ++fed.rebuilds;
        }
        EXPECT_EQ(track.latest(), records[i]);
        EXPECT_EQ(track.pointCount(), pointsIn(track.segments()));
        EXPECT_LE(track.pointCount(), track.maxPoints());

        const TrackPoint& kept = track.segments().last().last();
        if (anchor != kept) {
            anchor = kept;
            qsizetype start = i;
            while (start >= 0 && !(records[start] == kept)) {
                --start;
            }
            if (start < 0) {
                ADD_FAILURE() << "the last kept point is no record, at record " << i;
                return fed;
            }
            run.clear();
            for (qsizetype j = start; j < i; ++j) {
                run.push_back(offset(kept, records[j]));
            }
        }
        run.push_back(offset(kept, records[i]));
        const Metres end = run.back();
        const double length2 = end.east * end.east + end.north * end.north;
        for (qsizetype j = 0; j < qsizetype(run.size()); ++j) {
            const Metres& p = run[j];
            const double along =
                length2 == 0
                    ? 0
                    : std::clamp((p.east * end.east + p.north * end.north) / length2, 0.0, 1.0);
            double distance = std::hypot(p.east - along * end.east, p.north - along * end.north);
            if (distance > track.tolerance()) {
                // Another piece may pass it closer; the line is what counts.
                const qsizetype record = i - qsizetype(run.size()) + 1 + j;
                distance = std::min(distance, distanceToLine(records[record], track.snapshot()));
            }
            fed.worstAtAnyMoment = std::max(fed.worstAtAnyMoment, distance);
        }
    }
    return fed;
}

} // namespace vtl::flight::test
