// The flown track's segments and bound: gaps, restoring, simplifying again
// beyond the bound, and how many points hours of flight keep.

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
