// Looking around in the real window: the stand-in flies, the user drags the
// map with the mouse, the map stays where it was put while the aircraft and
// its track go on, and the re-centre control brings the aircraft back.

#include "MapWindowSupport.h"
#include "PageFixture.h"
#include "platform/WebBrowser.h"
#include "skyplot/AircraftMarker.h"
#include "skyplot/MainWindow.h"
#include "skyplot/SimulatorConnection.h"
#include "support/TempInstallation.h"
#include "support/TopLevelWindows.h"

#include <QAbstractButton>
#include <QJsonArray>
#include <QProcess>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>

// Xlib last: its macros clash with Qt's and the tests' names.
#include <X11/Xlib.h>

using namespace vtl;
using namespace std::chrono_literals;

namespace {

const QString kNoTiles = QStringLiteral("http://127.0.0.1:9/{z}/{x}/{y}.png");

// The aircraft's distance from the middle of the map, in pixels.
double aircraftOffCentre(platform::WebBrowser& browser) {
    const QJsonObject state = test::skyplotStateOf(browser);
    const QJsonObject plane = state.value(QStringLiteral("plane")).toObject();
    const QString offset =
        QStringLiteral(
            "(function () { var o = map.leaflet.latLngToContainerPoint([%1, %2])"
            ".subtract(map.leaflet.getSize().divideBy(2)); return Math.hypot(o.x, o.y); })()")
            .arg(plane.value(QStringLiteral("lat")).toDouble(), 0, 'g', 17)
            .arg(plane.value(QStringLiteral("lng")).toDouble(), 0, 'g', 17);
    return test::pageValue(browser, offset).toDouble(-1);
}

} // namespace

TEST(LookAround, ADragStopsFollowingAndReCentringFollowsAgain) {
    test::TempInstallation install(QStringLiteral("index.html"));
    install.addMapPageSetting(QStringLiteral("tiles"), kNoTiles);
    test::prepareForConnect(install);

    QProcess standIn;
    ASSERT_TRUE(test::startStandIn(standIn, {QStringLiteral("--rate"), QStringLiteral("20"),
                                             QStringLiteral("--speed"), QStringLiteral("2000")}));

    platform::WebBrowser* browser = nullptr;
    auto options = test::mapWindowOptions(install, QStringLiteral("VtlSkyplotLookAround"), browser,
                                          {QStringLiteral("[test]"), true, 0});
    options.trackFile = install.appFolder() + QStringLiteral("track.txt");
    skyplot::TfrmMain_Skyplot window(options);
    window.show();
    window.btnSkyplotClick();
    ASSERT_TRUE(window.connection().IsConnected());

    // The first record shows the aircraft at zoom 10 without a press of +.
    ASSERT_TRUE(test::waitUntil(
        [&] {
            const QJsonObject state = test::skyplotStateOf(*browser);
            return state.value(QStringLiteral("zoom")).toInt() == 10 &&
                   state.value(QStringLiteral("plane")).isObject();
        },
        test::kLoadTimeout));
    EXPECT_LT(aircraftOffCentre(*browser), 2.0);
    auto* recentre = window.findChild<QAbstractButton*>(QStringLiteral("btnRecentre"));
    ASSERT_NE(recentre, nullptr);
    EXPECT_FALSE(recentre->isVisible());

    // Real pointer input through the X server, as a user's hand gives it: a
    // step every 30 ms, the pace of a hand, with the events handled between.
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    const QPoint middle = browser->widget()->mapTo(&window, browser->widget()->rect().center());
    ASSERT_TRUE(test::dragInWindowOfClass(display, "TfrmMain_Skyplot", middle.x(), middle.y(), -150,
                                          -100, [] { QTest::qWait(30); }));
    XCloseDisplay(display);
    EXPECT_FALSE(window.aircraft().IsFollowing());
    EXPECT_TRUE(recentre->isVisible());
    // The aircraft flies on where the user left the map: ten more records
    // move its marker and not the map.
    EXPECT_GT(aircraftOffCentre(*browser), 100);
    const double draggedLat = window.aircraft().AircraftLat();
    const double draggedLon = window.aircraft().AircraftLon();
    ASSERT_TRUE(test::waitUntil(
        [&] {
            const double moved = std::hypot(window.aircraft().AircraftLat() - draggedLat,
                                            window.aircraft().AircraftLon() - draggedLon);
            return moved > 10 * 2000 * 1852.0 / 3600.0 / 20 / 111320.0;
        },
        10s));
    EXPECT_GT(aircraftOffCentre(*browser), 100);
    const QJsonObject track =
        test::skyplotStateOf(*browser).value(QStringLiteral("track")).toObject();
    EXPECT_FALSE(track.value(QStringLiteral("segments")).toArray().isEmpty());
    EXPECT_TRUE(track.value(QStringLiteral("end")).isArray());

    recentre->click();
    EXPECT_FALSE(recentre->isVisible());
    EXPECT_TRUE(window.aircraft().IsFollowing());
    EXPECT_TRUE(test::waitUntil([&] { return aircraftOffCentre(*browser) < 2.0; }, 10s));

    standIn.kill();
    standIn.waitForFinished();
}
