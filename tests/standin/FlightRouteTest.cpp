#include "tools/simstandin/FlightRoute.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vtl::standin;

namespace {
// Plan positions are read as the map reads them, into 32-bit floats.
constexpr double kFloat = 1e-5;
} // namespace

TEST(StandInRoute, HeadingFollowsTheTrack) {
    const FlightRoute route({{47, -122}, {48, -122}, {48, -121}}, false);
    const struct {
        double flownNm;
        double heading;
    } cases[] = {{0, 0}, {30, 0}, {59, 0}, {61, 90}, {1000, 90}};
    for (const auto& c : cases) {
        EXPECT_NEAR(route.stateAt(c.flownNm).heading, c.heading, 1.0) << c.flownNm;
    }
    // An open route stops at its last point; a closed one comes round again.
    EXPECT_NEAR(route.stateAt(1e6).position.lon, -121, 1e-9);
    const FlightRoute circuit({{47, -122}, {48, -122}}, true);
    EXPECT_NEAR(circuit.stateAt(circuit.lengthNm() + 1).position.lat, 47 + 1.0 / 60, 1e-3);
}

TEST(StandInRoute, ReadsThePlanWaypointsUpToTheEndMarker) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("plan.fms"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(
        "I\r\n3 version\r\n1\r\n3\r\n1 KSEA 0 47.449 -122.309\r\n11 ALKIS 0 47.576 -122.415\r\n"
        "1 KBLI 0 48.7925 -122.5375\r\n0 ---- 0 0 0\r\n1 XXXX 0 10 10\r\n");
    file.close();
    QString error;
    const auto route = FlightRoute::fromFmsFile(path, &error);
    ASSERT_TRUE(route) << error.toStdString();
    EXPECT_NEAR(route->stateAt(0).position.lat, 47.449, kFloat);
    EXPECT_NEAR(route->stateAt(1e6).position.lat, 48.7925, kFloat);
}

// Plans as X-Plane 11 and 12 write them: the latitude and longitude stand in
// other columns, after the airway.
TEST(StandInRoute, ReadsCurrentSimulatorPlansToo) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("KPDX-KSEA.fms"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("I\n1100 Version\nCYCLE 2313\nADEP KPDX\nADES KSEA\nNUMENR 3\n"
               "1 KPDX ADEP 31.000000 45.588722 -122.597500\n"
               "3 OLM V23 9000.000000 46.971500 -122.902444\n"
               "1 KSEA ADES 433.000000 47.449000 -122.309000\n");
    file.close();
    QString error;
    const auto route = FlightRoute::fromFmsFile(path, &error);
    ASSERT_TRUE(route) << error.toStdString();
    EXPECT_NEAR(route->stateAt(0).position.lat, 45.588722, kFloat);
    EXPECT_NEAR(route->stateAt(1e6).position.lat, 47.449, kFloat);
    EXPECT_NEAR(route->stateAt(1e6).position.lon, -122.309, kFloat);
}

// The stand-in reads plans with the map program's reader: the same rows give
// the same waypoints, and the same damage the same cause.
TEST(StandInRoute, ClassicFieldsAreSplitAtRunsOfBlanks) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("KABE-KMDT.fms"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("I\r\n3 version\r\n1\r\n3\r\n1 KABE 0.000000 40.652100 -75.440804\r\n"
               "28 WP_Ridge  4900 40.686886 -75.930634\r\n"
               "1 KMDT 0.000000 40.193501 -76.763397\r\n0 ---- 0 0.000000 0.000000\r\n");
    file.close();
    QString error;
    const auto route = FlightRoute::fromFmsFile(path, &error);
    ASSERT_TRUE(route) << error.toStdString();
    const GeoPoint ridge =
        route->stateAt(distanceNm({40.6521, -75.440804}, {40.686886, -75.930634})).position;
    EXPECT_NEAR(ridge.lat, 40.686886, 1e-4);
    EXPECT_NEAR(ridge.lon, -75.930634, 1e-4);
}

TEST(StandInRoute, UnusablePlansAreRefusedWithTheReadersCause) {
    QTemporaryDir dir;
    const QByteArray header = "I\r\n3 version\r\n1\r\n1\r\n";
    const struct {
        const char* what;
        QByteArray text;
        const char* error;
    } cases[] = {
        {"words for numbers", header + "1 KSEA 0 north west\r\n1 KBFI 0 47.5 -122.3\r\n",
         "bad.fms line 5: latitude \"north\" is not a number"},
        // A damaged row is never passed over: the route would not be the plan's.
        {"a waypoint out of range among good ones",
         header + "1 KSEA 0 47.449 -122.309\r\n1 KBFI 0 6000 47.5\r\n1 KPAE 0 47.9 -122.28\r\n",
         "bad.fms line 6: latitude 6000 is out of range"},
        {"one waypoint", header + "1 KSEA 0 47.449 -122.309\r\n0 ---- 0 0 0\r\n",
         "bad.fms holds 1 waypoint; a route needs at least two"},
    };
    const QString path = dir.filePath(QStringLiteral("bad.fms"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.text);
        file.close();
        QString error;
        EXPECT_FALSE(FlightRoute::fromFmsFile(path, &error));
        EXPECT_EQ(error, QString::fromUtf8(c.error));
    }
    QString error;
    const QString missing = dir.filePath(QStringLiteral("missing.fms"));
    EXPECT_FALSE(FlightRoute::fromFmsFile(missing, &error));
    EXPECT_TRUE(error.contains(missing)) << error.toStdString();
}
