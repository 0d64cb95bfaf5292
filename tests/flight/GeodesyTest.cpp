#include "flight/Geodesy.h"

#include "flight/GeodesicLeg.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace vtl::flight {
namespace {

// The difference of two azimuths, -180..180: 180 and -180 are one direction.
double azimuthDifference(double a, double b) {
    return std::remainder(a - b, 360.0);
}

// ---- distance and bearing --------------------------------------------------

struct WayCase {
    const char* name;
    GeoPosition from;
    GeoPosition to;
    double metres;
    double azimuth; // initial, degrees true
};

// Expected values from PROJ's geod, which solves the same problem on its own:
//     echo "lat1 lon1 lat2 lon2" | geod +ellps=WGS84 -I -f "%.9f" -F "%.6f"
// prints the initial azimuth, the back azimuth and the distance in metres.
TEST(FlightGeodesy, DistanceAndBearingMatchAnIndependentSolution) {
    const WayCase cases[] = {
        {"shortLeg", {47.449, -122.309}, {47.461, -122.3}, 1496.852841, 26.958643468},
        {"longLeg", {47.449, -122.309}, {51.47, -0.4543}, 7725583.540270, 34.447367794},
        {"antimeridianEastward", {10, 179.9}, {10, -179.9}, 21927.872478, 89.982635165},
        {"antimeridianWestward", {10, -179.9}, {10, 179.9}, 21927.872478, -89.982635165},
        {"acrossTheNorthPole", {89.9, 0}, {89.9, 180}, 22338.795683, 0.000000000},
        {"nearTheSouthPole", {-89.99, 10}, {-89.9, 100}, 11225.105851, 95.710587406},
        {"equatorDueEast", {0, 10}, {0, 11}, 111319.490793, 90.000000000},
        {"equatorDueWest", {0, 11}, {0, 10}, 111319.490793, -90.000000000},
        {"dueNorth", {45, 7}, {46, 7}, 111141.548474, 0.000000000},
        {"dueSouth", {46, 7}, {45, 7}, 111141.548474, 180.000000000},
        {"alongAParallel", {45, 7}, {45, 8}, 78846.334710, 89.646442107},
        {"nearlyAntipodal", {0, 0}, {0.5, 179.5}, 19936288.578965, 25.671872868},
    };
    for (const WayCase& c : cases) {
        const GeodesicFigures way = geodesicBetween(c.from, c.to);
        EXPECT_NEAR(way.metres, c.metres, 0.001) << c.name;
        EXPECT_NEAR(azimuthDifference(way.initialAzimuth, c.azimuth), 0.0, 1e-6) << c.name;
    }
}

TEST(FlightGeodesy, BearingsAreWholeDegreesWithNorthAs360) {
    struct Case {
        double azimuth;
        int bearing;
    } const cases[] = {
        {0.0, 360},    {-0.0, 360},   {0.49, 360},  {-0.49, 360},  {0.5, 1},     {359.5, 360},
        {359.49, 359}, {-0.5, 360},   {-0.51, 359}, {87.4, 87},    {-90.0, 270}, {180.0, 180},
        {-180.0, 180}, {-179.6, 180}, {720.2, 360}, {-360.0, 360},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(wholeBearing(c.azimuth), c.bearing) << c.azimuth;
    }
}

TEST(FlightGeodesy, UsablePositions) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        GeoPosition position;
        bool usable;
    } const cases[] = {
        {{47.5, -122.3}, true}, {{90, 0}, true},    {{-90, 0}, true},  {{0, 540}, true},
        {{90.001, 0}, false},   {{-91, 0}, false},  {{nan, 0}, false}, {{0, nan}, false},
        {{inf, 0}, false},      {{0, -inf}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isUsablePosition(c.position), c.usable)
            << c.position.lat << " " << c.position.lon;
    }
}

// ---- along-track and cross-track ---------------------------------------------

struct OffsetCase {
    const char* name;
    GeoPosition from;
    GeoPosition to;
    GeoPosition position;
    double along;
    double cross;
    double toSegment; // the distance to the leg between its ends
};

// Each position is built with geod from its foot: the point "along" metres
// from the start on the leg's geodesic, then "cross" metres at a right angle
// to the leg (right positive).
//     echo "latA lonA latB lonB" | geod +ellps=WGS84 -I -f "%.12f"   # az1
//     echo "latA lonA az1 along" | geod +ellps=WGS84 -f "%.12f"     # foot, baz
//     echo "latF lonF baz+270 cross" | geod +ellps=WGS84 -f "%.12f" # position
// Beyond the ends, the distance to the leg is the one to the nearer end, again
// by geod -I.
TEST(FlightGeodesicLeg, AlongAndCrossTrackMatchTheConstruction) {
    const OffsetCase cases[] = {
        {"onTheLegRight",
         {47, -122},
         {48, -120},
         {47.248810757894, -121.449654509094},
         50000,
         3000,
         3000.0},
        {"beforeTheStartLeft",
         {47, -122},
         {48, -120},
         {46.926917830631, -122.248950524046},
         -20000,
         -5000,
         20615.526142},
        {"beyondTheEnd",
         {47, -122},
         {48, -120},
         {48.055806796750, -119.849369276373},
         200000,
         1500,
         12834.539587},
        {"acrossTheAntimeridian",
         {10, 179.5},
         {10.5, -179.5},
         {10.138646610022, 179.735929280629},
         30000,
         -2000,
         2000.0},
        {"overTheNorthPole",
         {89.5, 0},
         {89.5, 180},
         {89.857839283816, 3.610781630368},
         40000,
         1000,
         1000.0},
        {"farOffTheEquator",
         {0, 0},
         {0, 1},
         {-1.003849088156, 0.494073406266},
         55000,
         111000,
         111000.0},
        {"farOffALongLeg",
         {47.449, -122.309},
         {51.47, -0.4543},
         {63.774399541398, -82.763100242848},
         3000000,
         200000,
         200000.0},
    };
    for (const OffsetCase& c : cases) {
        const GeodesicLeg leg(c.from, c.to);
        const LegOffset offset = leg.offsetOf(c.position);
        EXPECT_NEAR(offset.alongMetres, c.along, 0.01) << c.name;
        EXPECT_NEAR(offset.crossMetres, c.cross, 0.01) << c.name;
        EXPECT_NEAR(leg.distanceMetres(c.position), c.toSegment, 0.01) << c.name;
    }
}

TEST(FlightGeodesicLeg, APointLegHasNoTrack) {
    const GeoPosition place{47.5, -122.0};
    const GeoPosition aside{47.5, -121.99}; // 753.435673 m away, by geod -I
    for (const GeodesicLeg& leg :
         {GeodesicLeg(place, place), GeodesicLeg(place, {47.5 + 1e-6, -122.0})}) {
        EXPECT_TRUE(leg.isPoint());
        const LegOffset offset = leg.offsetOf(aside);
        EXPECT_EQ(offset.alongMetres, 0.0);
        EXPECT_NEAR(offset.crossMetres, 753.435673, 0.001);
        EXPECT_NEAR(leg.distanceMetres(aside), offset.crossMetres, 1e-9);
    }
}

} // namespace
} // namespace vtl::flight
