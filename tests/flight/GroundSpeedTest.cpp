#include "flight/GroundSpeed.h"

#include "TrackFlights.h"

#include <gtest/gtest.h>
#include <numbers>
#include <optional>
#include <random>
#include <vector>

namespace vtl::flight {
namespace {

using Records = std::vector<TimedPosition>;

const GeoPosition kStart{47.449, -122.309};

using test::travelled;

// A straight flight at a steady speed, one record every stepMs from fromMs to
// toMs, both included; the first record is at `from`.
Records straight(GeoPosition from, double knots, std::int64_t fromMs, std::int64_t toMs,
                 std::int64_t stepMs = 50) {
    Records records;
    for (std::int64_t timeMs = fromMs; timeMs <= toMs; timeMs += stepMs) {
        const double metres =
            knotsToMetresPerSecond(knots) * static_cast<double>(timeMs - fromMs) / 1000.0;
        records.push_back({travelled(from, 60.0, metres), timeMs});
    }
    return records;
}

Records operator+(Records first, const Records& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// Where the flight would be afterMs after its last record, had it gone on.
GeoPosition ahead(const Records& records, double knots, std::int64_t afterMs) {
    const double metres = knotsToMetresPerSecond(knots) * static_cast<double>(afterMs) / 1000.0;
    return travelled(records.back().position, 60.0, metres);
}

Records atTime(Records records, std::int64_t timeMs) {
    for (TimedPosition& record : records) {
        record.timeMs = timeMs;
    }
    return records;
}

Records everyRecordTwice(const Records& records) {
    Records twice;
    for (const TimedPosition& record : records) {
        twice.push_back(record);
        twice.push_back(record);
    }
    return twice;
}

// Two records in each arrival: the second one's time is the first one's.
Records inPairs(Records records) {
    for (std::size_t i = 1; i < records.size(); i += 2) {
        records[i].timeMs = records[i - 1].timeMs;
    }
    return records;
}

struct SpeedCase {
    const char* name;
    Records records;
    std::optional<double> knots; // within a knot
};

TEST(FlightGroundSpeed, ReadsTheSpeedOverTheLastSeconds) {
    const Records threeSeconds = straight(kStart, 250, 0, 3000);
    const GeoPosition nextPosition = ahead(threeSeconds, 250, 50);
    const GeoPosition elsewhere = travelled(kStart, 200.0, 100000.0);
    const SpeedCase cases[] = {
        {"noRecord", {}, std::nullopt},
        {"oneRecord", straight(kStart, 250, 0, 0), std::nullopt},
        {"allAtOneTime", atTime(straight(kStart, 250, 0, 2000), 1000), std::nullopt},
        {"underASecond", straight(kStart, 250, 0, 950), std::nullopt},
        {"aSecond", straight(kStart, 250, 0, 1000), 250.0},
        {"aFullWindow", straight(kStart, 250, 0, 5000), 250.0},
        {"longAfterTheStart", straight(kStart, 250, 0, 60000), 250.0},
        {"slowRecords", straight(kStart, 250, 0, 6000, 1000), 250.0},
        {"everyRecordTwice", everyRecordTwice(straight(kStart, 250, 0, 3000)), 250.0},
        {"pairsAtOneTime", inPairs(straight(kStart, 250, 0, 3000)), 250.0},
        {"parked", straight(kStart, 0, 0, 3000), 0.0},
        {"fast", straight(kStart, 1100, 0, 3000), 1100.0},
        {"slowedDown", threeSeconds + straight(ahead(threeSeconds, 100, 50), 100, 3050, 9000),
         100.0},
        {"timeWentBack", threeSeconds + straight(nextPosition, 250, 0, 500), std::nullopt},
        {"aSecondAfterTimeWentBack", threeSeconds + straight(nextPosition, 250, 0, 1500), 250.0},
        {"justAfterARelocation", threeSeconds + straight(elsewhere, 250, 3050, 3500), std::nullopt},
        {"aSecondAfterARelocation", threeSeconds + straight(elsewhere, 250, 3050, 4500), 250.0},
        {"onAfterAStall",
         threeSeconds + straight(ahead(threeSeconds, 250, 60000), 250, 63000, 64000), 250.0},
    };
    for (const SpeedCase& c : cases) {
        GroundSpeed speed;
        for (const TimedPosition& record : c.records) {
            speed.add(record);
        }
        const std::optional<double> knots = speed.knots();
        ASSERT_EQ(knots.has_value(), c.knots.has_value()) << c.name;
        if (knots) {
            EXPECT_NEAR(*knots, *c.knots, 1.0) << c.name;
            EXPECT_NEAR(*speed.metresPerSecond(), knotsToMetresPerSecond(*c.knots), 0.52) << c.name;
        }
    }
}

// Records leave the simulator steadily but arrive up to 25 ms late, as the
// event loop gets to them.
TEST(FlightGroundSpeed, LateArrivalsDoNotMoveTheFigure) {
    std::mt19937 generator(20240607);
    std::uniform_int_distribution<std::int64_t> lateness(0, 25);
    GroundSpeed speed;
    for (const TimedPosition& record : straight(kStart, 250, 0, 60000)) {
        speed.add({record.position, record.timeMs + lateness(generator)});
        if (record.timeMs >= kGroundSpeedWindowMs) {
            ASSERT_NEAR(speed.knots().value_or(0), 250.0, 1.0) << record.timeMs;
        }
    }
}

// A rate-one turn's worth and more: 10° a second, so the window spans 50° and
// its chord is 3 % short of the arc flown.
TEST(FlightGroundSpeed, ATurnReadsTheSpeedFlown) {
    const double knots = 250.0;
    const double degreesPerSecond = 10.0;
    const double radiusMetres =
        knotsToMetresPerSecond(knots) / (degreesPerSecond * std::numbers::pi / 180.0);
    GroundSpeed speed;
    for (std::int64_t timeMs = 0; timeMs <= 60000; timeMs += 50) {
        const double azimuth = degreesPerSecond * static_cast<double>(timeMs) / 1000.0;
        speed.add({travelled(kStart, azimuth, radiusMetres), timeMs});
        if (timeMs >= kGroundSpeedWindowMs) {
            ASSERT_NEAR(speed.knots().value_or(0), knots, 1.0) << timeMs;
        }
    }
}

TEST(FlightGroundSpeed, TellsARelocation) {
    struct Case {
        double metres;
        std::int64_t elapsedMs;
        bool relocation;
    } const cases[] = {
        {900, 0, false},          // too short to tell from a stutter
        {1100, 0, true},          // no time at all
        {1100, -40, true},        // time going back
        {1100, 1000, true},       // 2138 kt
        {1100, 2000, false},      // 1069 kt
        {6100, 10000, false},     // 1186 kt
        {6250, 10000, true},      // 1215 kt
        {15000, 29000, false},    // 1005 kt, flown
        {1500, 20000, false},     // twenty seconds unseen, flown on
        {15000, 60000, true},     // a minute unseen, 15 km on
        {3000, 120000, true},     // two minutes unseen, 3 km on
        {300000, 86400000, true}, // a day unseen, elsewhere
        {900, 86400000, false},   // a day unseen, in place
    };
    for (const Case& c : cases) {
        const TimedPosition before{kStart, 100000};
        const TimedPosition after{travelled(kStart, 300.0, c.metres), 100000 + c.elapsedMs};
        EXPECT_EQ(isRelocation(before, after), c.relocation) << c.metres << " " << c.elapsedMs;

        GroundSpeed speed;
        EXPECT_EQ(speed.add(before), Continuity::Continues);
        EXPECT_EQ(speed.add(after), c.relocation ? Continuity::Relocated : Continuity::Continues)
            << c.metres << " " << c.elapsedMs;
    }
}

TEST(FlightGroundSpeed, ClearForgetsEverything) {
    GroundSpeed speed;
    for (const TimedPosition& record : straight(kStart, 250, 0, 3000)) {
        speed.add(record);
    }
    ASSERT_TRUE(speed.knots());
    speed.clear();
    EXPECT_EQ(speed.knots(), std::nullopt);
    // Far away and long after: after a clear nothing is a jump.
    EXPECT_EQ(speed.add({travelled(kStart, 0.0, 500000.0), 3050}), Continuity::Continues);
    EXPECT_EQ(speed.knots(), std::nullopt);
}

} // namespace
} // namespace vtl::flight
