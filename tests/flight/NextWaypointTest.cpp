/*
 * Tests NextWaypoint, which is given a flight plan with setPlan and then one aircraft position per
 * update, and reports through index() the waypoint the aircraft is flying toward.
 * pastLastWaypoint() is set once every leg has been flown. A first position after a plan acquires
 * a leg from where the aircraft is. Each later position only moves the index forward, once the
 * aircraft is past abeam the waypoint ahead. reacquire and setPlan drop that sequencing, so the
 * next position is placed afresh.
 */
#include "flight/NextWaypoint.h"

#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace vtl::flight {
namespace {

// The ident goes through QString::fromUtf8, and the coordinates stay float as TPlanWaypoint holds
// them.
TPlanWaypoint waypoint(float lat, float lon, const char* ident) {
    return {lat, lon, QString::fromUtf8(ident)};
}

// North, east, north again: about 30, 40 and 30 NM.
const TPlanWaypoint kAlpha = waypoint(47.0F, -122.0F, "ALPHA");
// BRAVO is due north of ALPHA, CHARLIE due east of BRAVO and DELTA due north of CHARLIE, so each
// leg runs along a meridian or a parallel and abeam points are easy to place.
const TPlanWaypoint kBravo = waypoint(47.5F, -122.0F, "BRAVO");
const TPlanWaypoint kCharlie = waypoint(47.5F, -121.0F, "CHARLIE");
const TPlanWaypoint kDelta = waypoint(48.0F, -121.0F, "DELTA");
// Indices 0 to 3. index() of 3 means DELTA is ahead, and nullopt after any position means the
// route is done.
const QList<TPlanWaypoint> kRoute = {kAlpha, kBravo, kCharlie, kDelta};

// Out to BRAVO and back along the same way.
const QList<TPlanWaypoint> kOutAndBack = {kAlpha, kBravo, waypoint(47.0F, -122.0F, "HOME")};

// Eastward across the antimeridian, and the same way back.
const QList<TPlanWaypoint> kEastOverTheDateLine = {waypoint(10.0F, 179.5F, "E1795"),
                                                   waypoint(10.0F, -179.5F, "W1795"),
                                                   waypoint(10.0F, -179.0F, "W1790")};
// The same three places in reverse order, so the westbound leg crosses the antimeridian in the
// opposite sense.
const QList<TPlanWaypoint> kWestOverTheDateLine = {waypoint(10.0F, -179.0F, "W1790"),
                                                   waypoint(10.0F, -179.5F, "W1795"),
                                                   waypoint(10.0F, 179.5F, "E1795")};

// Over the north pole, then down the 180th meridian.
const QList<TPlanWaypoint> kOverThePole = {waypoint(89.5F, 0.0F, "N895E"),
                                           waypoint(89.5F, 180.0F, "N895W"),
                                           waypoint(89.0F, 180.0F, "N890W")};

// Each case builds a fresh NextWaypoint, sets the plan, then feeds every flown position in order
// before checking.
struct SequenceCase {
    const char* name;
    QList<TPlanWaypoint> plan;
    std::vector<GeoPosition> flown; // the aircraft's positions, one update each
    // nullopt means past the last waypoint. FollowsTheSequencingRule checks it against
    // pastLastWaypoint() being true.
    std::optional<int> next;        // none: past the last waypoint
};

TEST(FlightNextWaypoint, FollowsTheSequencingRule) {
    // Named only to make the expected column read as words.
    const std::optional<int> pastLast = std::nullopt;
    const SequenceCase cases[] = {
        // Acquisition
        {"beforeTheFirst", kRoute, {{46.8, -122.0}}, 0},
        {"beforeTheFirstAside", kRoute, {{46.9, -122.2}}, 0},
        {"onTheFirstLeg", kRoute, {{47.2, -122.0}}, 1},
        {"onTheSecondLeg", kRoute, {{47.5, -121.5}}, 2},
        {"onTheLastLeg", kRoute, {{47.8, -121.0}}, 3},
        {"beyondTheLast", kRoute, {{48.1, -121.0}}, pastLast},
        // Sequencing: abeam BRAVO runs close to its latitude; these are 110 m either side.
        {"shortOfAbeam", kRoute, {{47.2, -122.0}, {47.499, -122.05}}, 1},
        {"pastAbeam", kRoute, {{47.2, -122.0}, {47.501, -122.05}}, 2},
        {"overshoot", kRoute, {{47.2, -122.0}, {47.6, -122.0}}, 2},
        {"severalLegsAtOnce", kRoute, {{47.2, -122.0}, {47.9, -120.9}}, 3},
        {"everyLegAtOnce", kRoute, {{47.2, -122.0}, {48.1, -120.9}}, pastLast},
        {"beforeTheFirstThenOnIt", kRoute, {{46.8, -122.0}, {47.2, -122.0}}, 1},
        {"onlyForward", kRoute, {{47.8, -121.0}, {47.2, -122.0}}, 3},
        {"pastTheLastStaysPast", kRoute, {{48.1, -121.0}, {47.2, -122.0}}, pastLast},
        // Out and back: a tie on acquisition goes out; once sequenced, back stays back.
        {"outAndBackAcquiredOut", kOutAndBack, {{47.2, -122.0}}, 1},
        {"outAndBackOnTheWayBack",
         kOutAndBack,
         {{47.2, -122.0}, {47.6, -122.0}, {47.2, -122.0}},
         2},
        {"outAndBackHome", kOutAndBack, {{47.2, -122.0}, {47.6, -122.0}, {46.9, -122.0}}, pastLast},
        // Repeated waypoints
        {"repeatedAhead", {kAlpha, kBravo, kBravo, kCharlie}, {{47.2, -122.0}}, 1},
        {"repeatedPassedTogether",
         {kAlpha, kBravo, kBravo, kCharlie},
         {{47.2, -122.0}, {47.501, -122.05}},
         3},
        {"repeatedBehind", {kAlpha, kBravo, kBravo, kCharlie}, {{47.5, -121.5}}, 3},
        {"repeatedFirstBefore", {kAlpha, kAlpha, kBravo}, {{46.8, -122.0}}, 0},
        {"repeatedFirstPassed", {kAlpha, kAlpha, kBravo}, {{46.8, -122.0}, {47.2, -122.0}}, 2},
        {"repeatedLast", {kAlpha, kBravo, kBravo}, {{47.2, -122.0}, {47.6, -122.0}}, pastLast},
        // No leg at all: the one place stays ahead, even once flown over.
        {"oneWaypoint", {kBravo}, {{47.0, -122.0}}, 0},
        {"oneWaypointFlownOver", {kBravo}, {{47.0, -122.0}, {48.0, -122.0}}, 0},
        {"allAtOnePlace", {kBravo, kBravo}, {{47.0, -122.0}, {48.0, -122.0}}, 0},
        // Across the antimeridian, both ways
        {"eastOnTheFirstLeg", kEastOverTheDateLine, {{10.0, 179.9}}, 1},
        {"eastShortOfAbeam", kEastOverTheDateLine, {{10.0, 179.9}, {10.0, -179.6}}, 1},
        {"eastPastAbeam", kEastOverTheDateLine, {{10.0, 179.9}, {10.0, -179.4}}, 2},
        {"eastPastTheLast", kEastOverTheDateLine, {{10.0, 179.9}, {10.0, -178.9}}, pastLast},
        {"westOnTheLastLeg", kWestOverTheDateLine, {{10.0, -179.8}}, 2},
        {"westPastTheLast", kWestOverTheDateLine, {{10.0, -179.8}, {10.0, 179.4}}, pastLast},
        // Over the pole: along the first leg the latitude climbs and falls again.
        {"poleOnTheWayUp", kOverThePole, {{89.8, 0.0}}, 1},
        {"poleOnTheWayDown", kOverThePole, {{89.8, 0.0}, {89.8, 180.0}}, 1},
        {"polePastAbeam", kOverThePole, {{89.8, 0.0}, {89.4, 180.0}}, 2},
    };
    // A new object per case keeps state from one case out of the next.
    for (const SequenceCase& c : cases) {
        NextWaypoint next;
        next.setPlan(c.plan);
        for (const GeoPosition& position : c.flown) {
            next.update(position);
        }
        // Here index and pastLastWaypoint must agree: no index exactly when past the last.
        // NothingBeforeAPlanOrAPosition shows that no index alone can also mean nothing acquired
        // yet.
        EXPECT_EQ(next.index(), c.next) << c.name;
        EXPECT_EQ(next.pastLastWaypoint(), !c.next.has_value()) << c.name;
    }
}

// Neither a position without a plan nor a plan without a later position gives an index or counts
// as past the last.
TEST(FlightNextWaypoint, NothingBeforeAPlanOrAPosition) {
    NextWaypoint next;
    next.update({47.2, -122.0});
    EXPECT_EQ(next.index(), std::nullopt);
    EXPECT_FALSE(next.pastLastWaypoint());

    // The position fed before the plan is not kept: setting the plan alone still acquires nothing.
    next.setPlan(kRoute);
    EXPECT_EQ(next.index(), std::nullopt);
    EXPECT_FALSE(next.pastLastWaypoint());
}

// First flown out past BRAVO and back, so the index has reached HOME (2).
TEST(FlightNextWaypoint, ANewPlanOrAReacquisitionStartsAfresh) {
    NextWaypoint next;
    next.setPlan(kOutAndBack);
    for (const GeoPosition& position :
         std::vector<GeoPosition>{{47.2, -122.0}, {47.6, -122.0}, {47.2, -122.0}}) {
        next.update(position);
    }
    ASSERT_EQ(next.index(), 2);

    // After reacquire the same position at 47.2 is placed again as on the way out (index 1), since
    // the forward-only rule no longer holds it on the return leg.
    next.reacquire();
    next.update({47.2, -122.0});
    EXPECT_EQ(next.index(), 1);

    // Out past BRAVO and home past the end, which sets pastLastWaypoint.
    next.update({46.9, -122.0});
    next.update({47.6, -122.0});
    next.update({46.9, -122.0});
    ASSERT_TRUE(next.pastLastWaypoint());
    // A new plan clears the past-last state. The next position acquires the CHARLIE leg on kRoute.
    next.setPlan(kRoute);
    next.update({47.5, -121.5});
    EXPECT_EQ(next.index(), 2);

    // An empty plan has nothing to acquire, so even with a position there is no index and the
    // aircraft is not past any last waypoint.
    next.setPlan({});
    next.update({47.5, -121.5});
    EXPECT_EQ(next.index(), std::nullopt);
    EXPECT_FALSE(next.pastLastWaypoint());
}

} // namespace
} // namespace vtl::flight
