// The flown track keeps every record within its tolerance: flights, shapes
// and what the caller sees.

#include "TrackFlights.h"

#include <QList>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

namespace vtl::flight {
namespace {

using namespace test;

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

} // namespace
} // namespace vtl::flight
