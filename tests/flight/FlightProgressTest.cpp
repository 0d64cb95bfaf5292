/*
 * Tests FlightProgress, which takes a plan through setPlan or clearPlan and timed position records
 * through update, and reports figures(): ground speed, the next waypoint with its index, ident,
 * distance, bearing and time to go, and whether the aircraft is past the last waypoint.
 * flyStraight feeds records along a WGS84 geodesic at a steady speed, so the expected figures can
 * be checked against distances worked out independently. The second group of tests turns hand-made
 * figures into the progress line through progressLineText and compares the exact text.
 */
#include "flight/FlightProgress.h"

#include "TrackFlights.h"
#include "flight/ProgressLine.h"

#include <GeographicLib/Geodesic.hpp>
#include <GeographicLib/GeodesicLine.hpp>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <optional>

namespace vtl::flight {
namespace {

// The plan stores coordinates as floats, so 47.0009F is only close to 47.0009.
TPlanWaypoint waypoint(float lat, float lon, const char* ident) {
    return {lat, lon, QString::fromUtf8(ident)};
}

using test::travelled;

// Feeds a straight flight from one position to another at a steady speed, a
// record every stepMs from startMs on and the last one exactly at `to`, when
// the flight gets there. Returns the last record's time.
std::int64_t flyStraight(FlightProgress& progress, GeoPosition from, GeoPosition to, double knots,
                         std::int64_t startMs, std::int64_t stepMs = 500) {
    // The geodesic from `from` to `to` on the WGS84 ellipsoid; points along it are taken by
    // distance from its start.
    const GeographicLib::GeodesicLine line =
        GeographicLib::Geodesic::WGS84().InverseLine(from.lat, from.lon, to.lat, to.lon);
    // At 250 kt that is 128.611 m/s, or 0.128611 m per ms.
    const double metresPerMs = knotsToMetresPerSecond(knots) / 1000.0;
    // For example, 5000 m at 250 kt takes 5000 / 0.128611 ≈ 38877 ms.
    const auto durationMs = static_cast<std::int64_t>(std::lround(line.Distance() / metresPerMs));
    // Records at 0, 500, 1000 ms and so on, stopping before the arrival time.
    for (std::int64_t sinceStartMs = 0; sinceStartMs < durationMs; sinceStartMs += stepMs) {
        GeoPosition position;
        line.Position(metresPerMs * static_cast<double>(sinceStartMs), position.lat, position.lon);
        progress.update(position.lat, position.lon, startMs + sinceStartMs);
    }
    // The final record lies exactly on `to`, so the last position is the one the expected figures
    // assume.
    progress.update(to.lat, to.lon, startMs + durationMs);
    return startMs + durationMs;
}

// ---- the figures -----------------------------------------------------------

struct FiguresCase {
    const char* name;
    QList<TPlanWaypoint> plan;
    GeoPosition aircraft; // reached at 250 kt, flying on azimuthFlown
    double azimuthFlown;
    // The index in the plan of the waypoint expected ahead.
    int index;
    double metres;   // by geod, see below
    int bearing;     // geod's azimuth, rounded
    int secondsToGo; // the distance at 250 kt (128.611 m/s), rounded
};

// Distances and azimuths from the aircraft to the waypoint by PROJ's geod:
//     echo "47 -122 47.5 -121.5" | geod +ellps=WGS84 -I -f "%.9f" -F "%.6f"
// gives 34.067956177°, 67250.321530 m; to 48 -122: 0.000000000°, 111180.586534 m;
// from 47.5 -121.5 to 47.5 -121: 89.815680130°, 37671.718683 m.
TEST(FlightProgressFigures, TheWayToTheNextWaypoint) {
    const QList<TPlanWaypoint> route = {
        waypoint(47.0F, -122.0F, "ALPHA"), waypoint(47.5F, -122.0F, "BRAVO"),
        waypoint(47.5F, -121.0F, "CHARLIE"), waypoint(48.0F, -121.0F, "DELTA")};
    const QList<TPlanWaypoint> northEast = {waypoint(47.5F, -121.5F, "NE")};
    const QList<TPlanWaypoint> north = {waypoint(48.0F, -122.0F, "N")};
    // At 128.611 m/s: 67250.32 m takes 522.9 s, giving 523; 111180.59 m takes 864.5 s, giving 864;
    // 37671.72 m takes 292.9 s, giving 293. A waypoint due north is expected at 360, not 0. In
    // secondLeg the aircraft sits between BRAVO and CHARLIE heading east, so CHARLIE, at index 2,
    // is next.
    const FiguresCase cases[] = {
        {"oneWaypointNorthEast", northEast, {47.0, -122.0}, 0.0, 0, 67250.321530, 34, 523},
        {"oneWaypointNorth", north, {47.0, -122.0}, 270.0, 0, 111180.586534, 360, 864},
        {"secondLeg", route, {47.5, -121.5}, 89.6, 2, 37671.718683, 90, 293},
    };
    for (const FiguresCase& c : cases) {
        FlightProgress progress;
        progress.setPlan(c.plan);
        // Starts 5000 m back along the reverse azimuth, so the records end on c.aircraft while
        // heading along azimuthFlown.
        flyStraight(progress, travelled(c.aircraft, c.azimuthFlown + 180.0, 5000.0), c.aircraft,
                    250.0, 1000);
        const std::optional<ProgressFigures> figures = progress.figures();
        ASSERT_TRUE(figures) << c.name;
        EXPECT_NEAR(figures->groundSpeedKnots.value_or(0), 250.0, 0.5) << c.name;
        ASSERT_TRUE(figures->next) << c.name;
        const NextWaypointFigures& next = *figures->next;
        EXPECT_EQ(next.index, c.index) << c.name;
        EXPECT_EQ(next.ident, c.plan[c.index].Ident) << c.name;
        // The distance is turned back into metres and compared within 1 m.
        EXPECT_NEAR(next.distanceNm * kMetresPerNauticalMile, c.metres, 1.0) << c.name;
        EXPECT_EQ(next.bearing, c.bearing) << c.name;
        ASSERT_TRUE(next.secondsToGo) << c.name;
        EXPECT_NEAR(*next.secondsToGo, c.secondsToGo, 1) << c.name;
        EXPECT_FALSE(figures->pastLastWaypoint) << c.name;
    }
}

TEST(FlightProgressFigures, NoneBeforeAUsableRecord) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    FlightProgress progress;
    EXPECT_EQ(progress.figures(), std::nullopt);
    progress.setPlan({waypoint(47.5F, -121.5F, "KSEA")});
    // A NaN latitude, an infinite longitude and a latitude of 91 are each ignored, so there are
    // still no figures.
    progress.update(nan, -122.0, 0);
    progress.update(47.0, std::numeric_limits<double>::infinity(), 50);
    progress.update(91.0, -122.0, 100);
    EXPECT_EQ(progress.figures(), std::nullopt);

    // One usable record gives a position but no speed, and so no time to go.
    progress.update(47.0, -122.0, 150);
    ASSERT_TRUE(progress.figures());
    EXPECT_EQ(progress.figures()->groundSpeedKnots, std::nullopt);
    ASSERT_TRUE(progress.figures()->next);
    EXPECT_EQ(progress.figures()->next->secondsToGo, std::nullopt);
}

TEST(FlightProgressFigures, ATimeToGoOnlyWhenMovingOn) {
    struct Case {
        double knots;
        bool timeToGo;
    } const cases[] = {{0, false}, {25, false}, {35, true}, {480, true}};
    for (const Case& c : cases) {
        FlightProgress progress;
        progress.setPlan({waypoint(47.5F, -121.5F, "KSEA")});
        const GeoPosition from{47.0, -122.0};
        if (c.knots > 0) {
            // Flies 400 m toward the waypoint; at 25 kt (12.86 m/s) that takes about 31 s.
            flyStraight(progress, from, travelled(from, 34.0, 400.0), c.knots, 0);
        }
        // Standing still, seven records at one place from 0 to 3000 ms, so a speed of zero is
        // known.
        for (std::int64_t timeMs = 0; c.knots == 0 && timeMs <= 3000; timeMs += 500) {
            progress.update(from.lat, from.lon, timeMs);
        }
        const std::optional<ProgressFigures> figures = progress.figures();
        ASSERT_TRUE(figures && figures->next && figures->groundSpeedKnots) << c.knots;
        EXPECT_EQ(figures->next->secondsToGo.has_value(), c.timeToGo) << c.knots;
    }
}

TEST(FlightProgressFigures, SeveralLegsInOneRecord) {
    // Waypoints 100 m apart; one record 556 m on, two seconds later: fast, but
    // no jump.
    FlightProgress progress;
    progress.setPlan({waypoint(47.0F, -122.0F, "A"), waypoint(47.0009F, -122.0F, "B"),
                      waypoint(47.0018F, -122.0F, "C"), waypoint(47.0027F, -122.0F, "D"),
                      waypoint(47.0036F, -122.0F, "E"), waypoint(47.01F, -122.0F, "F")});
    progress.update(46.999, -122.0, 0);
    ASSERT_EQ(progress.figures()->next->index, 0);
    // About 556 m north in 2 s, roughly 540 kt. 47.004 lies past E (47.0036) and short of F
    // (47.01), so A to E are all passed in one step.
    progress.update(47.004, -122.0, 2000);
    ASSERT_TRUE(progress.figures()->next);
    EXPECT_EQ(progress.figures()->next->ident, QStringLiteral("F"));
}

TEST(FlightProgressFigures, ARelocationAcquiresAfresh) {
    // Out and back: on the way back the waypoint ahead is HOME, until the
    // simulator puts the aircraft down again a few miles on.
    FlightProgress progress;
    progress.setPlan({waypoint(47.0F, -122.0F, "OUT"), waypoint(47.5F, -122.0F, "TURN"),
                      waypoint(47.0F, -122.0F, "HOME")});
    std::int64_t timeMs = flyStraight(progress, {47.2, -122.0}, {47.6, -122.0}, 250.0, 0);
    // Back south past TURN to 47.2, so HOME is ahead.
    timeMs = flyStraight(progress, {47.6, -122.0}, {47.2, -122.0}, 250.0, timeMs + 500);
    ASSERT_EQ(progress.figures()->next->ident, QStringLiteral("HOME"));

    // About 5.6 km in 50 ms counts as a relocation. The next waypoint is found afresh as TURN, and
    // the speed is forgotten.
    progress.update(47.25, -122.0, timeMs + 50);
    EXPECT_EQ(progress.figures()->next->ident, QStringLiteral("TURN"));
    EXPECT_EQ(progress.figures()->groundSpeedKnots, std::nullopt);
}

TEST(FlightProgressFigures, APlanTakesEffectAtOnce) {
    FlightProgress progress;
    const std::int64_t timeMs = flyStraight(progress, {46.9, -122.0}, {47.6, -122.0}, 250.0, 0);
    ASSERT_TRUE(progress.figures());
    EXPECT_EQ(progress.figures()->next, std::nullopt);
    EXPECT_FALSE(progress.figures()->pastLastWaypoint);

    // Both waypoints lie behind the aircraft at 47.6, so it is past the last, and BRAVO is named.
    progress.setPlan({waypoint(47.0F, -122.0F, "ALPHA"), waypoint(47.5F, -122.0F, "BRAVO")});
    EXPECT_EQ(progress.figures()->next, std::nullopt);
    EXPECT_TRUE(progress.figures()->pastLastWaypoint);
    EXPECT_EQ(progress.figures()->lastWaypointIdent, QStringLiteral("BRAVO"));

    // CHARLIE at 48.0 lies ahead, so the new plan replaces the past-last state at once.
    progress.setPlan({waypoint(47.5F, -122.0F, "BRAVO"), waypoint(48.0F, -122.0F, "CHARLIE")});
    ASSERT_TRUE(progress.figures()->next);
    EXPECT_EQ(progress.figures()->next->ident, QStringLiteral("CHARLIE"));
    EXPECT_FALSE(progress.figures()->pastLastWaypoint);

    progress.clearPlan();
    EXPECT_EQ(progress.figures()->next, std::nullopt);
    EXPECT_FALSE(progress.figures()->pastLastWaypoint);
    EXPECT_TRUE(progress.figures()->lastWaypointIdent.isEmpty());
    // About 55 m in 0.5 s, roughly 216 kt; clearing the plan did not drop the position history
    // needed for a speed.
    progress.update(47.6005, -122.0, timeMs + 500);
    EXPECT_TRUE(progress.figures()->groundSpeedKnots);
}

// ---- the line ----------------------------------------------------------------

struct LineCase {
    const char* name;
    ProgressFigures figures;
    const char* text;
};

NextWaypointFigures nextWaypoint(const char* ident, double distanceNm, int bearing,
                                 std::optional<int> secondsToGo) {
    // The index is fixed at 3; none of the expected lines contains it.
    return {3, QString::fromUtf8(ident), distanceNm, bearing, secondsToGo};
}

TEST(FlightProgressLine, ShowsWhatIsKnown) {
    const std::nullopt_t none = std::nullopt;
    // Speed is rounded half up (248.5 becomes 249). Distance has one decimal below 100 NM and none
    // from 100 on (99.96 rounds to 100). Bearing has three digits and a degree sign. ETE is m:ss
    // under an hour and h:mm:ss from 3600 s on. An unknown value shows as "--".
    const LineCase cases[] = {
        {"noPlan", {248.4, none, false, {}}, "GS 248 kt"},
        {"noPlanNoSpeed", {none, none, false, {}}, "GS -- kt"},
        {"roundedSpeed", {248.5, none, false, {}}, "GS 249 kt"},
        {"standingStill", {0.2, none, false, {}}, "GS 0 kt"},
        {"full",
         {248.0, nextWaypoint("KSEA", 12.44, 87, 180), false, "KBOI"},
         "GS 248 kt   KSEA 12.4 NM 087\u00B0   ETE 3:00"},
        {"noSpeed",
         {none, nextWaypoint("KSEA", 12.44, 87, none), false, "KBOI"},
         "GS -- kt   KSEA 12.4 NM 087\u00B0   ETE --"},
        {"slow",
         {12.0, nextWaypoint("KSEA", 0.04, 360, none), false, {}},
         "GS 12 kt   KSEA 0.0 NM 360\u00B0   ETE --"},
        {"justUnderAHundredMiles",
         {248.0, nextWaypoint("OLM", 99.94, 5, 1451), false, {}},
         "GS 248 kt   OLM 99.9 NM 005\u00B0   ETE 24:11"},
        {"aHundredMilesRounded",
         {248.0, nextWaypoint("OLM", 99.96, 5, 1451), false, {}},
         "GS 248 kt   OLM 100 NM 005\u00B0   ETE 24:11"},
        {"anHourAway",
         {248.0, nextWaypoint("BOI", 413.3, 123, 3600), false, {}},
         "GS 248 kt   BOI 413 NM 123\u00B0   ETE 1:00:00"},
        {"justUnderAnHour",
         {248.0, nextWaypoint("BOI", 413.3, 123, 3599), false, {}},
         "GS 248 kt   BOI 413 NM 123\u00B0   ETE 59:59"},
        {"manyHours",
         {31.0, nextWaypoint("BOI", 413.3, 123, 48005), false, {}},
         "GS 31 kt   BOI 413 NM 123\u00B0   ETE 13:20:05"},
        {"underAMinute",
         {248.0, nextWaypoint("BOI", 0.2, 123, 7), false, {}},
         "GS 248 kt   BOI 0.2 NM 123\u00B0   ETE 0:07"},
        {"identTakenAsItIs",
         {248.0, nextWaypoint("%1X%2", 1.0, 1, 15), false, {}},
         "GS 248 kt   %1X%2 1.0 NM 001\u00B0   ETE 0:15"},
        {"pastTheLast", {248.0, none, true, "KBOI"}, "GS 248 kt   past last waypoint KBOI"},
        {"pastTheLastNoSpeed", {none, none, true, "KBOI"}, "GS -- kt   past last waypoint KBOI"},
    };
    for (const LineCase& c : cases) {
        // The "%1X%2" case requires the ident to appear literally, with nothing substituted into
        // it.
        EXPECT_EQ(progressLineText(c.figures), QString::fromUtf8(c.text)) << c.name;
    }
}

} // namespace
} // namespace vtl::flight
