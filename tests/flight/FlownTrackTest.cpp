#include "flight/FlownTrack.h"

#include <GeographicLib/Geodesic.hpp>
#include <GeographicLib/Rhumb.hpp>
#include <QList>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <numbers>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace vtl::flight {
namespace {

constexpr double kDegree = std::numbers::pi / 180.0;
constexpr double kMetresPerSecondPerKnot = 1852.0 / 3600.0;
// Rounding in the measure, far below anything a map shows.
constexpr double kSlackMetres = 1e-6;

// ---- the measure, written apart from the track's own ------------------------
// Web Mercator metres scaled to the ground at the start of each piece, as the map
// draws the line; longitudes the short way round.

constexpr double kSphereRadius = 6378137.0;

double mercatorY(double lat) {
    return std::log(std::tan(std::numbers::pi / 4 + lat * kDegree / 2));
}

struct Metres {
    double east;
    double north;
};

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
                     qsizetype stride = 1) {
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

constexpr qint64 kStartMs = 1718035200000; // 2024-06-10 16:00 UTC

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

// ---- every record within the tolerance ------------------------------------------

struct CoverCase {
    const char* name;
    Flight flight;
};

void PrintTo(const CoverCase& c, std::ostream* out) {
    *out << c.name;
}

class FlownTrackCovers : public testing::TestWithParam<CoverCase> {};

TEST_P(FlownTrackCovers, EveryRecordLiesWithinTheToleranceOfTheLineAtEveryMoment) {
    const QList<TrackPoint> records = fly(GetParam().flight);
    FlownTrack track;
    const Fed fed = feed(track, records);
    EXPECT_LE(fed.worstAtAnyMoment, kToleranceMetres + kSlackMetres);
    EXPECT_LE(worstDistance(records, track.snapshot()), kToleranceMetres + kSlackMetres);
    EXPECT_EQ(fed.newSegments, 1) << "a flight without a jump is one segment";
    EXPECT_EQ(track.segments().size(), 1);
    EXPECT_EQ(track.tolerance(), kToleranceMetres);
    // Some shape was dropped, or the test shows nothing.
    EXPECT_LT(track.pointCount() * 4, records.size());
}

// Short legs: the check at every record costs the square of a run's length.
const Leg kStraight{120, 0, 450};
const Leg kStandardTurnRight{120, 3, 250}; // a whole circle
const Leg kTightTurnLeft{72, -10, 150};    // two circles
const Leg kHoldLeg{60, 0, 230};
const Leg kHoldTurn{60, 3, 230};

INSTANTIATE_TEST_SUITE_P(
    Flights, FlownTrackCovers,
    testing::Values(
        CoverCase{"greatCircle", {47.45, -122.31, 60, {kStraight, kStraight}}},
        CoverCase{"straightOnTheMap", {47.45, -122.31, 60, {kStraight}, true}},
        CoverCase{"standardRateTurns",
                  {47.45, -122.31, 0, {kStandardTurnRight, kStandardTurnRight}}},
        CoverCase{"tightTurns", {47.45, -122.31, 0, {kTightTurnLeft, kTightTurnLeft}}},
        CoverCase{
            "hold",
            {47.45,
             -122.31,
             0,
             {kHoldLeg, kHoldTurn, kHoldLeg, kHoldTurn, kHoldLeg, kHoldTurn, kHoldLeg, kHoldTurn}}},
        // One nautical mile around a point at 120 knots.
        CoverCase{
            "orbit",
            {47.45, -122.31, 90, {{400, 120 * kMetresPerSecondPerKnot / 1852 / kDegree, 120}}}},
        // Turned about within one record, back over the start and beyond.
        CoverCase{"reversal",
                  {47.45, -122.31, 90, {{30, 0, 250}, {0.05, 3600, 250}, {60, 0, 250}}}},
        // Out, about, and back across the start along the way out.
        CoverCase{"backOverTheStart",
                  {47.45, -122.31, 90, {{20, 0, 120}, {18, 10, 120}, {40, 0, 120}}}},
        CoverCase{"antimeridianEast", {0.5, 179.95, 90, {kStraight}}},
        CoverCase{"antimeridianWestTurning", {-16.8, -179.98, 270, {{90, 0, 450}, {120, 3, 450}}}},
        CoverCase{"highLatitude", {80.0, 15.5, 0, {kStraight, kStandardTurnRight, kTightTurnLeft}}},
        CoverCase{"nearThePole", {89.0, 0, 10, {kStandardTurnRight}}},
        CoverCase{"repeatedRecords",
                  {47.45, -122.31, 0, {kHoldLeg, kHoldTurn, kHoldLeg, kHoldTurn}, false, false, 3}},
        CoverCase{"jitteryTiming",
                  {47.45, -122.31, 0, {kHoldLeg, kHoldTurn, kTightTurnLeft}, false, true}},
        // Taxiing: 15 knots, sharp turns at the holding point.
        CoverCase{"taxi",
                  {47.45, -122.31, 160, {{60, 0, 15}, {9, -10, 15}, {30, 0, 15}, {18, 10, 8}}}},
        CoverCase{"standing", {47.45, -122.31, 160, {{60, 0, 0}}}}),
    [](const testing::TestParamInfo<CoverCase>& info) { return std::string(info.param.name); });

// Paths drawn in metres, for the cases where a cone of directions alone would
// let an end too short or turned back pass.
struct ShapeCase {
    const char* name;
    std::vector<Metres> path; // one record each 50 ms
};

void PrintTo(const ShapeCase& c, std::ostream* out) {
    *out << c.name;
}

class FlownTrackShapes : public testing::TestWithParam<ShapeCase> {};

TEST_P(FlownTrackShapes, EveryRecordLiesWithinTheToleranceOfTheLineAtEveryMoment) {
    QList<TrackPoint> records;
    for (const Metres& p : GetParam().path) {
        records.append(at(p.east, p.north, 50 * records.size()));
    }
    FlownTrack track;
    const Fed fed = feed(track, records);
    EXPECT_LE(fed.worstAtAnyMoment, kToleranceMetres + kSlackMetres);
    EXPECT_LE(worstDistance(records, track.snapshot()), kToleranceMetres + kSlackMetres);
}

std::vector<Metres> line(Metres from, Metres to, int steps) {
    std::vector<Metres> path;
    for (int i = 0; i <= steps; ++i) {
        const double f = double(i) / steps;
        path.push_back(
            {from.east + f * (to.east - from.east), from.north + f * (to.north - from.north)});
    }
    return path;
}

std::vector<Metres> joined(std::initializer_list<std::vector<Metres>> parts) {
    std::vector<Metres> path;
    for (const auto& part : parts) {
        path.insert(path.end(), part.begin(), part.end());
    }
    return path;
}

std::vector<Metres> circle(Metres centre, double radius, double startDegrees, double turns,
                           int steps) {
    std::vector<Metres> path;
    for (int i = 0; i <= steps; ++i) {
        const double angle = (startDegrees + 360 * turns * i / steps) * kDegree;
        path.push_back(
            {centre.east + radius * std::cos(angle), centre.north + radius * std::sin(angle)});
    }
    return path;
}

INSTANTIATE_TEST_SUITE_P(
    Paths, FlownTrackShapes,
    testing::Values(
        // Straight out and back along the same line, stopping halfway: the way back
        // lies in the cone but ends short of the far point.
        ShapeCase{"outAndHalfBack",
                  joined({line({0, 0}, {100, 0}, 10), line({90, 0}, {50, 0}, 4)})},
        ShapeCase{"outAndBackPastTheStart",
                  joined({line({0, 0}, {100, 0}, 10), line({90, 0}, {-100, 0}, 19)})},
        // Back alongside, 3 m off the way out.
        ShapeCase{"hairpin", joined({line({0, 0}, {200, 0}, 20), line({200, 3}, {0, 3}, 20)})},
        // A loop that starts and ends on the first point.
        ShapeCase{"loopThroughTheStart", circle({0, 30}, 30, -90, 1, 72)},
        ShapeCase{"loopsAroundTheStart", circle({0, 0}, 20, 0, 3, 216)},
        // Within the tolerance either side of a straight line.
        ShapeCase{"zigzagWithin",
                  [] {
                      std::vector<Metres> path;
                      for (int i = 0; i <= 100; ++i) {
                          path.push_back({10.0 * i, i % 2 == 0 ? 2.0 : -2.0});
                      }
                      return path;
                  }()},
        // Beyond it.
        ShapeCase{"zigzagBeyond",
                  [] {
                      std::vector<Metres> path;
                      for (int i = 0; i <= 100; ++i) {
                          path.push_back({10.0 * i, i % 2 == 0 ? 6.0 : -6.0});
                      }
                      return path;
                  }()},
        // Creeping back a little at a time along the way out.
        ShapeCase{"creepBack", joined({line({0, 0}, {50, 0}, 50), line({50, 0}, {44, 0}, 60),
                                       line({44, 0}, {60, 0}, 16)})},
        ShapeCase{"standingThenAway",
                  joined({line({0, 0}, {0, 0}, 20), line({0, 0}, {300, 40}, 30)})}),
    [](const testing::TestParamInfo<ShapeCase>& info) { return std::string(info.param.name); });

// The tolerance is metres on the ground wherever the track is, and the
// antimeridian is no bend: a line wobbling 2 m either side is one piece, and
// one wobbling 6 m keeps every bend.
struct WobbleCase {
    const char* name;
    TrackPoint place;
};

void PrintTo(const WobbleCase& c, std::ostream* out) {
    *out << c.name;
}

class FlownTrackWobbles : public testing::TestWithParam<WobbleCase> {};

TEST_P(FlownTrackWobbles, KeepsWhatIsBeyondTheToleranceAndNothingWithin) {
    for (const double wobble : {2.0, 6.0}) {
        QList<TrackPoint> records;
        // Eastward, 10 m a record, across the place.
        for (int i = -50; i <= 50; ++i) {
            records.append(near(GetParam().place, 10.0 * i, i % 2 == 0 ? wobble : -wobble,
                                50 * qint64{i + 50}));
        }
        FlownTrack track;
        feed(track, records);
        if (wobble < kToleranceMetres) {
            EXPECT_EQ(track.pointCount(), 1) << wobble;
        } else {
            EXPECT_EQ(track.pointCount(), records.size() - 1) << wobble;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Places, FlownTrackWobbles,
                         testing::Values(WobbleCase{"equator", {0, 10, 0}},
                                         WobbleCase{"midLatitude", {47.5, -122.3, 0}},
                                         WobbleCase{"highLatitude", {80, 15.5, 0}},
                                         WobbleCase{"southernHighLatitude", {-78, 166.7, 0}},
                                         WobbleCase{"antimeridian", {-17, 180, 0}},
                                         WobbleCase{"antimeridianFarNorth", {71, -180, 0}}),
                         [](const testing::TestParamInfo<WobbleCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(FlownTrack, AnAircraftStandingStillKeepsOnePoint) {
    FlownTrack track;
    // A record every 50 ms, the last at 49,950 ms.
    for (int i = 0; i < 1000; ++i) {
        track.add(at(0, 0, 50 * qint64{i}));
    }
    EXPECT_EQ(track.pointCount(), 1);
    EXPECT_EQ(track.latest(), at(0, 0, 49950));
    EXPECT_EQ(track.snapshot(), (TrackSegments{{at(0, 0, 0), at(0, 0, 49950)}}));
}

// ---- what the caller sees ------------------------------------------------------------

TEST(FlownTrack, TheNewestRecordIsKeptOnlyWhereTheLineBends) {
    FlownTrack track;
    EXPECT_EQ(track.add(at(0, 0, 0)).change, TrackChange::NewSegment);
    EXPECT_EQ(track.add(at(100, 0, 50)).change, TrackChange::Nothing);
    EXPECT_EQ(track.add(at(200, 0, 100)).change, TrackChange::Nothing);
    EXPECT_EQ(track.segments(), (TrackSegments{{at(0, 0, 0)}}));
    EXPECT_EQ(track.snapshot(), (TrackSegments{{at(0, 0, 0), at(200, 0, 100)}}));

    const AddResult turned = track.add(at(200, 100, 150));
    EXPECT_EQ(turned.change, TrackChange::Kept);
    EXPECT_EQ(turned.kept, at(200, 0, 100));
    EXPECT_EQ(track.segments(), (TrackSegments{{at(0, 0, 0), at(200, 0, 100)}}));
    EXPECT_EQ(track.snapshot(), (TrackSegments{{at(0, 0, 0), at(200, 0, 100), at(200, 100, 150)}}));
    EXPECT_EQ(track.pointCount(), 2);
}

TEST(FlownTrack, RefusesWhatIsNoPosition) {
    FlownTrack track;
    track.add(at(0, 0, 0));
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    for (const TrackPoint& bad :
         {TrackPoint{nan, 0, kStartMs}, TrackPoint{0, nan, kStartMs}, TrackPoint{inf, 0, kStartMs},
          TrackPoint{90.5, 0, kStartMs}, TrackPoint{0, -180.5, kStartMs}, TrackPoint{0, 0, -1},
          TrackPoint{0, 0, kLatestTimeMs + 1}}) {
        EXPECT_EQ(track.add(bad).change, TrackChange::Refused) << bad.lat << " " << bad.lon;
    }
    EXPECT_EQ(track.snapshot(), (TrackSegments{{at(0, 0, 0)}}));
}

TEST(FlownTrack, ClearForgetsEverything) {
    FlownTrack track;
    feed(track, fly({47.45, -122.31, 0, {kHoldTurn}}));
    track.clear();
    EXPECT_TRUE(track.segments().isEmpty());
    EXPECT_TRUE(track.snapshot().isEmpty());
    EXPECT_EQ(track.latest(), std::nullopt);
    EXPECT_EQ(track.pointCount(), 0);
    EXPECT_EQ(track.add(at(0, 0, 0)).change, TrackChange::NewSegment);
}

// ---- gaps -----------------------------------------------------------------------------

struct GapCase {
    const char* name;
    TrackPoint from;
    TrackPoint to;
    bool gap;
};

void PrintTo(const GapCase& c, std::ostream* out) {
    *out << c.name;
}

class FlownTrackGaps : public testing::TestWithParam<GapCase> {};

TEST_P(FlownTrackGaps, ANewSegmentBeginsOnlyWhereTheAircraftWasMoved) {
    const GapCase& c = GetParam();
    FlownTrack track;
    // Some flying before, so that the record before the jump is not yet kept.
    const TrackPoint before{c.from.lat - 0.001, c.from.lon, c.from.timeMs - 1000};
    track.add(before);
    track.add(c.from);
    const AddResult result = track.add(c.to);
    if (c.gap) {
        EXPECT_EQ(result.change, TrackChange::NewSegment);
        EXPECT_EQ(track.segments(), (TrackSegments{{before, c.from}, {c.to}}));
    } else {
        EXPECT_NE(result.change, TrackChange::NewSegment);
        EXPECT_EQ(track.snapshot().size(), 1);
        EXPECT_EQ(track.snapshot().last().last(), c.to);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Steps, FlownTrackGaps,
    testing::Values(
        // 50 km in a second: a relocation.
        GapCase{"relocation", {47.45, -122.31, kStartMs}, {47.9, -122.31, kStartMs + 1000}, true},
        // 2 km in a second, 3,900 knots.
        GapCase{"twoKilometresInASecond",
                {47.45, -122.31, kStartMs},
                {47.468, -122.31, kStartMs + 1000},
                true},
        // The same at once.
        GapCase{
            "twoKilometresAtOnce", {47.45, -122.31, kStartMs}, {47.468, -122.31, kStartMs}, true},
        // 900 m in 50 ms is far beyond 1,200 knots, but a step that short is no jump.
        GapCase{
            "shortStepFast", {47.45, -122.31, kStartMs}, {47.458, -122.31, kStartMs + 50}, false},
        // 1.1 km in two seconds: 1,070 knots, flown.
        GapCase{"fastJet", {47.45, -122.31, kStartMs}, {47.4599, -122.31, kStartMs + 2000}, false},
        // 1.5 km after twenty seconds without records: flown, as far as it shows.
        GapCase{"recordsStalled",
                {47.45, -122.31, kStartMs},
                {47.4635, -122.31, kStartMs + 20000},
                false},
        // 3 km after two minutes without records: a way the map did not see.
        GapCase{"unseen", {47.45, -122.31, kStartMs}, {47.477, -122.31, kStartMs + 120000}, true},
        // 2.2 km across the antimeridian in ten seconds: 430 knots.
        GapCase{"antimeridian", {0.0, 179.99, kStartMs}, {0.0, -179.99, kStartMs + 10000}, false},
        // Yesterday's landing and today's first record 300 km away: slow, but unseen.
        GapCase{
            "anotherDay", {47.45, -122.31, kStartMs}, {45.0, -121.0, kStartMs + 86400000}, true},
        // An hour's pause in place is no jump.
        GapCase{"pausedInPlace",
                {47.45, -122.31, kStartMs},
                {47.45, -122.31, kStartMs + 3600000},
                false},
        GapCase{
            "timeBackALittle", {47.45, -122.31, kStartMs}, {47.45, -122.31, kStartMs - 900}, false},
        GapCase{"timeBackMoreThanASecond",
                {47.45, -122.31, kStartMs},
                {47.45, -122.31, kStartMs - 1001},
                true}),
    [](const testing::TestParamInfo<GapCase>& info) { return std::string(info.param.name); });

TEST(FlownTrack, ATaxiingAircraftIsOneSegment) {
    FlownTrack track;
    const Fed fed =
        feed(track, fly({47.45, -122.31, 160, {{300, 0, 15}, {9, -10, 15}, {300, 1, 25}}}));
    EXPECT_EQ(fed.newSegments, 1);
}

TEST(FlownTrack, ARelocationMidFlightStartsASegmentThere) {
    QList<TrackPoint> records = fly({47.45, -122.31, 90, {{60, 3, 250}}});
    const qsizetype before = records.size();
    // One second later, 50 km north, flying on.
    Flight after{records.last().lat + 0.45, records.last().lon, 0, {{60, -3, 250}}};
    QList<TrackPoint> moved = fly(after);
    for (TrackPoint& point : moved) {
        point.timeMs += records.last().timeMs + 1000 - kStartMs;
    }
    records += moved;

    FlownTrack track;
    const Fed fed = feed(track, records);
    EXPECT_EQ(fed.newSegments, 2);
    ASSERT_EQ(track.segments().size(), 2);
    EXPECT_EQ(track.segments()[0].last(), records[before - 1]);
    EXPECT_EQ(track.segments()[1].first(), records[before]);
    EXPECT_LE(worstDistance(records, track.snapshot()), kToleranceMetres + kSlackMetres);
}

// ---- restoring -------------------------------------------------------------------------

TEST(FlownTrack, ARestoredTrackGoesOnFromItsLastPoint) {
    const TrackSegments stored{{at(0, 0, 0), at(500, 0, 10000)},
                               {at(5000, 0, 20000), at(5000, 800, 30000)}};
    FlownTrack track;
    track.restore(stored);
    EXPECT_EQ(track.segments(), stored);
    EXPECT_EQ(track.snapshot(), stored);
    EXPECT_EQ(track.latest(), stored.last().last());
    EXPECT_EQ(track.pointCount(), 4);

    EXPECT_EQ(track.add(at(5000, 900, 31000)).change, TrackChange::Nothing);
    EXPECT_EQ(track.snapshot().size(), 2);
    EXPECT_EQ(track.snapshot().last().last(), at(5000, 900, 31000));
    // Moved far away: a segment of its own.
    EXPECT_EQ(track.add(at(90000, 0, 32000)).change, TrackChange::NewSegment);
    EXPECT_EQ(track.segments().size(), 3);
    EXPECT_EQ(track.segments()[1].last(), at(5000, 900, 31000));
}

TEST(FlownTrack, RestoreLeavesOutWhatIsNoTrack) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    FlownTrack track;
    track.restore({{}, {at(0, 0, 0), {nan, 0, kStartMs}, at(10, 0, 50)}, {{95, 0, kStartMs}}});
    EXPECT_EQ(track.segments(), (TrackSegments{{at(0, 0, 0), at(10, 0, 50)}}));
    track.restore({});
    EXPECT_EQ(track.latest(), std::nullopt);
}

TEST(FlownTrack, ARestoredTrackBeyondTheBoundIsSimplified) {
    // Out east, wobbling 8 m, and back along the way out to halfway: the far end
    // lies on the line through the ends but far beyond their segment.
    TrackSegment outAndBack;
    for (int i = 0; i <= 150; ++i) {
        const int along = i <= 100 ? i : 100 - (i - 100);
        outAndBack.append(at(100.0 * along, i % 2 == 0 ? 0 : 8, 1000 * qint64{i}));
    }
    FlownTrack track(50);
    track.restore({outAndBack});
    EXPECT_LE(track.pointCount(), 25);
    EXPECT_GT(track.tolerance(), kToleranceMetres);
    EXPECT_EQ(track.segments().first().first(), outAndBack.first());
    EXPECT_EQ(track.latest(), outAndBack.last());
    EXPECT_LE(worstDistance(outAndBack, track.snapshot()), track.tolerance());
}

// ---- the bound ---------------------------------------------------------------------

TEST(FlownTrack, BeyondTheBoundTheTrackIsSimplifiedAgainAndStillCoversEveryRecord) {
    // Orbits, each circle a little off the one before: nothing repeats.
    const QList<TrackPoint> records = fly({1.0, 20.0, 0, {{1200, 3.1, 250}}});
    FlownTrack track(100);
    Fed fed = feed(track, records);
    EXPECT_GE(fed.rebuilds, 2);
    EXPECT_GE(track.tolerance(), 4 * kToleranceMetres);
    EXPECT_LE(track.pointCount(), 100);
    // Each simplification measures from the start of its own pieces, whose scale
    // differs a hair from the pieces it replaced.
    EXPECT_LE(worstDistance(records, track.snapshot()), track.tolerance() * (1 + 1e-6));
}

TEST(FlownTrack, SegmentsBeyondTheBoundGoOldestFirst) {
    FlownTrack track(8);
    EXPECT_EQ(track.maxPoints(), 8);
    qint64 ms = 0;
    for (int jump = 0; jump < 20; ++jump) {
        // 50 km on, then a bend and a stretch: three points to keep.
        track.add(at(50000.0 * jump, 0, ms));
        track.add(at(50000.0 * jump + 500, 0, ms + 2000));
        track.add(at(50000.0 * jump + 500, 500, ms + 4000));
        ms += 5000;
        EXPECT_LE(track.pointCount(), 8);
    }
    EXPECT_EQ(track.segments().last().first(), at(50000.0 * 19, 0, ms - 5000));
    EXPECT_EQ(track.snapshot().last().last(), at(50000.0 * 19 + 500, 500, ms - 1000));
}

// ---- how many points -----------------------------------------------------------------

struct CountCase {
    const char* name;
    Flight flight;
    qsizetype most; // kept points after three hours at 20 records a second
};

void PrintTo(const CountCase& c, std::ostream* out) {
    *out << c.name;
}

class FlownTrackCounts : public testing::TestWithParam<CountCase> {};

TEST_P(FlownTrackCounts, ThreeHoursStayWellWithinTheBound) {
    const CountCase& c = GetParam();
    const QList<TrackPoint> records = fly(c.flight);
    ASSERT_EQ(records.size(), 3 * 3600 * 20 + 1);
    FlownTrack track;
    qsizetype rebuilds = 0;
    for (const TrackPoint& record : records) {
        rebuilds += track.add(record).change == TrackChange::Rebuilt ? 1 : 0;
    }
    RecordProperty("keptPoints", int(track.pointCount()));
    EXPECT_EQ(rebuilds, 0);
    EXPECT_LE(track.pointCount(), c.most);
    // Every thousandth record: the whole check of each would take minutes.
    EXPECT_LE(worstDistance(records, track.snapshot(), 1000), kToleranceMetres + kSlackMetres);
}

INSTANTIATE_TEST_SUITE_P(
    ThreeHours, FlownTrackCounts,
    testing::Values(
        // A rhumb line is straight on the map, but for the ellipsoid's rhumb line
        // against the sphere's Mercator: 2,500 km bend a few metres.
        CountCase{"straightOnTheMap", {45.0, -60.0, 75, {{3 * 3600, 0, 450}}, true}, 10},
        // A great circle bends on the map, gently.
        CountCase{"greatCircle", {45.0, -60.0, 75, {{3 * 3600, 0, 450}}}, 200},
        CountCase{"standardRateTurn", {45.0, -60.0, 0, {{3 * 3600, 3, 250}}}, 6000},
        CountCase{"tightTurn", {45.0, -60.0, 0, {{3 * 3600, 10, 150}}}, 12000}),
    [](const testing::TestParamInfo<CountCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace vtl::flight
