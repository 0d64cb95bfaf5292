// The flight plan panel with a recording browser: what a plan file becomes on
// the map page, script by script.

#include "MainWindowFixture.h"
#include "skyplot/FmsPlan.h"
#include "skyplot/ShellFileList.h"

#include <QPushButton>

using namespace vtl;
using namespace vtl::test;
using namespace vtl::skyplot;

namespace {

const QByteArray kHeader = "I\r\n3 version\r\n1\r\n2\r\n";
const QByteArray kSeattleToBoise = kHeader + "1 KSEA 0.000000 47.449 -122.309\r\n"
                                             "3 ELN 0.000000 47.023956 -120.477417\r\n"
                                             "1 KBOI 0.000000 43.564362 -116.222748\r\n"
                                             "0 ---- 0 0.000000 0.000000\r\n";

class PlanTest : public MainWindowTest {
protected:
    QString planFile(const QString& name) const {
        return xplaneFile(QStringLiteral("Output/FMS Plans/") + name);
    }
    // The window with a plan file in X-Plane's plan folder and the map shown.
    void openWithPlan(const QString& name, const QByteArray& contents) {
        writeFile(planFile(name), contents);
        writeFile(appFile(QStringLiteral("SimConnect.CFG")));
        open();
        window->btnSkyplotClick();
        ASSERT_TRUE(IsConnected);
        window->btnPlanBoxSkyplotClick();
        browser->scripts.clear();
        PlanLoaded = false;
    }
    void select(const QString& name) {
        auto* list = child<ShellFileList>("shlstFlightPlanSkyplot");
        list->refresh();
        const auto items = list->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << name.toStdString();
        list->setCurrentItem(items.front());
    }
    void selectNothing() { child<ShellFileList>("shlstFlightPlanSkyplot")->clearSelection(); }

    static QString marker(const char* icon, const char* lat, const char* lon, const QString& info) {
        return QStringLiteral("drawFltPlnMarker(\"%1%2\", \"%3\", \"%4\", \"%5\")")
            .arg(AssetBaseUrl, QLatin1String(icon), QLatin1String(lat), QLatin1String(lon), info);
    }
};

const QString kRoute = QStringLiteral(
    "var flightplan = new google.maps.Polyline({ path: [new google.maps.LatLng(47.449001, "
    "-122.308998), new google.maps.LatLng(47.023956, -120.477417), new "
    "google.maps.LatLng(43.564362, -116.222748)], strokeColor: \"#FF00FF\", strokeWeight: 5, "
    "strokeOpacity: 0.6 })");

} // namespace

TEST_F(PlanTest, ThreeWaypointsWithTrackingOffDrawZoomAndMoveTheAircraft) {
    openWithPlan(QStringLiteral("KSEA-KBOI.fms"), kSeattleToBoise);
    window->btnConnectSkyplotClick(); // tracking off
    ASSERT_FALSE(window->isTrackingOn());
    browser->scripts.clear();
    select(QStringLiteral("KSEA-KBOI.fms"));
    window->btnFPLoadSkyplotClick();

    const QStringList expected = {
        marker("airport.png", "47.449001", "-122.308998",
               QStringLiteral("<b>DEPARTURE AIRPORT</b><br><br><b>IDENT:</b> KSEA<br><b>LAT:</b> "
                              "N47.449001<br><b>LON:</b> W122.308998")),
        marker("waypnt.png", "47.023956", "-120.477417",
               QStringLiteral("<b>WAYPOINT [2]</b><br><br><b>IDENT:</b> ELN<br><b>LAT:</b> "
                              "N47.023956<br><b>LON:</b> W120.477417")),
        marker("airport.png", "43.564362", "-116.222748",
               QStringLiteral("<b>ARRIVAL AIRPORT</b><br><br><b>IDENT:</b> KBOI<br><b>LAT:</b> "
                              "N43.564362<br><b>LON:</b> W116.222748")),
        kRoute,
        QStringLiteral("flightplan.setMap(map)"),
        QStringLiteral("zoomToPlan(47.449001, -122.308998, 43.564362, -116.222748)"),
        QStringLiteral("removePlane()"),
    };
    EXPECT_EQ(browser->scripts, expected);
    EXPECT_TRUE(PlanLoaded);
    EXPECT_EQ(AircraftLat, static_cast<double>(47.449F));
    EXPECT_EQ(AircraftLon, static_cast<double>(-122.309F));
    // Kept lower-cased for what compares it; the file itself opened by its real name.
    EXPECT_EQ(PlanFileName, planFile(QStringLiteral("KSEA-KBOI.fms")).toLower());
}

TEST_F(PlanTest, WithTrackingOnThereIsNoZoomAndTheAircraftStays) {
    openWithPlan(QStringLiteral("plan.fms"), kSeattleToBoise);
    AircraftLat = 10;
    AircraftLon = 20;
    select(QStringLiteral("plan.fms"));
    window->btnFPLoadSkyplotClick();
    EXPECT_EQ(browser->scripts.size(), 6);
    EXPECT_FALSE(browser->scripts.join(QLatin1Char('\n')).contains(QStringLiteral("zoomToPlan")));
    EXPECT_EQ(browser->scripts.back(), QStringLiteral("removePlane()"));
    EXPECT_EQ(AircraftLat, 10);
    EXPECT_EQ(AircraftLon, 20);
}

TEST_F(PlanTest, OneWaypointIsTheArrivalAndZoomsToItself) {
    openWithPlan(QStringLiteral("one.fms"),
                 kHeader + "1 KSEA 0.000000 47.449 -122.309\r\n0 ---- 0 0 0\r\n");
    window->btnConnectSkyplotClick(); // tracking off
    browser->scripts.clear();
    select(QStringLiteral("one.fms"));
    window->btnFPLoadSkyplotClick();
    ASSERT_EQ(browser->scripts.size(), 5);
    EXPECT_TRUE(browser->scripts[0].contains(QStringLiteral("<b>ARRIVAL AIRPORT</b><br><br>")));
    EXPECT_TRUE(browser->scripts[0].contains(QStringLiteral("airport.png")));
    EXPECT_TRUE(browser->scripts[1].contains(
        QStringLiteral("path: [new google.maps.LatLng(47.449001, -122.308998)], ")));
    EXPECT_EQ(browser->scripts[3],
              QStringLiteral("zoomToPlan(47.449001, -122.308998, 47.449001, -122.308998)"));
}

TEST_F(PlanTest, AnEmptyPlanSendsNothingButCountsAsShown) {
    openWithPlan(QStringLiteral("empty.fms"), kHeader + "0 ---- 0 0 0\r\n");
    select(QStringLiteral("empty.fms"));
    window->btnFPLoadSkyplotClick();
    EXPECT_TRUE(browser->scripts.isEmpty());
    EXPECT_TRUE(PlanLoaded);

    window->btnFPClearSkyplotClick();
    ASSERT_GE(browser->scripts.size(), 2);
    EXPECT_EQ(browser->scripts.mid(0, 2), (QStringList{QStringLiteral("clearWptIcons()"),
                                                       QStringLiteral("clearFlightPlan()")}));
    EXPECT_TRUE(browser->scripts.back().startsWith(QStringLiteral("drawPlaneMarker(")));
    EXPECT_FALSE(PlanLoaded);
}

TEST_F(PlanTest, ABadLatitudeLeavesTheMarkersBeforeItAndSaysUnreadable) {
    openWithPlan(QStringLiteral("bad.fms"), kHeader + "1 KSEA 0.000000 47.449 -122.309\r\n"
                                                      "3 ELN 0.000000 47.023956 -120.477417\r\n"
                                                      "1 KBOI 0.000000 north -116.222748\r\n"
                                                      "0 ---- 0 0 0\r\n");
    bool panelShownDuringWait = false;
    QTimer::singleShot(scaled(1000), [&] {
        panelShownDuringWait = child("pnlNotOrgFS9FltPlnSkyplot")->isVisible();
    });
    select(QStringLiteral("bad.fms"));
    QElapsedTimer clock;
    clock.start();
    window->btnFPLoadSkyplotClick();
    EXPECT_GE(clock.elapsed(), scaled(2000));
    EXPECT_TRUE(panelShownDuringWait);
    EXPECT_FALSE(child("pnlNotOrgFS9FltPlnSkyplot")->isVisible());
    ASSERT_EQ(browser->scripts.size(), 2);
    EXPECT_TRUE(browser->scripts[0].startsWith(QStringLiteral("drawFltPlnMarker(")));
    EXPECT_TRUE(browser->scripts[1].startsWith(QStringLiteral("drawFltPlnMarker(")));
    EXPECT_FALSE(PlanLoaded);
}

TEST_F(PlanTest, LoadWithNothingSelectedClearsTheShownPlan) {
    openWithPlan(QStringLiteral("plan.fms"), kSeattleToBoise);
    select(QStringLiteral("plan.fms"));
    window->btnFPLoadSkyplotClick();
    ASSERT_TRUE(PlanLoaded);
    browser->scripts.clear();

    selectNothing();
    window->shlstFlightPlanSkyplotDblClick(); // nothing selected: nothing happens
    EXPECT_TRUE(browser->scripts.isEmpty());
    window->btnFPLoadSkyplotClick();
    ASSERT_EQ(browser->scripts.size(), 4); // clear twice, then the aircraft redrawn
    EXPECT_EQ(browser->scripts[0], QStringLiteral("clearWptIcons()"));
    EXPECT_EQ(browser->scripts[1], QStringLiteral("clearFlightPlan()"));
    EXPECT_FALSE(PlanLoaded);
    EXPECT_TRUE(PlanFileName.isEmpty());
}

// An ident is text from a file: it must neither end the script's string nor
// become markup in the info window.
TEST_F(PlanTest, HostileIdentsAreEscapedForTheScriptAndTheInfoWindow) {
    const struct {
        QByteArray ident;
        QString shown; // as it stands inside the script's string
    } cases[] = {
        {"KS\"EA", QStringLiteral("KS&quot;EA")},
        {"KS\\EA", QStringLiteral("KS\\\\EA")},
        {"<img>", QStringLiteral("&lt;img&gt;")},
        {"A'B", QStringLiteral("A&#39;B")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ident.toStdString());
        openWithPlan(QStringLiteral("hostile.fms"),
                     kHeader + "1 " + c.ident + " 0.000000 47.449 -122.309\r\n0 ---- 0 0 0\r\n");
        select(QStringLiteral("hostile.fms"));
        window->btnFPLoadSkyplotClick();
        ASSERT_FALSE(browser->scripts.isEmpty());
        EXPECT_TRUE(browser->scripts[0].contains(QStringLiteral("<b>IDENT:</b> ") + c.shown +
                                                 QStringLiteral("<br>")))
            << browser->scripts[0].toStdString();
        window.reset();
    }
}

// Plans as X-Plane 11 and 12 write them: airways, runway lines and user
// waypoints become the same markers, in file order.
TEST_F(PlanTest, CurrentSimulatorPlansDrawTheirWaypointsInOrder) {
    const QByteArray plan = "I\n1100 Version\nCYCLE 2313\nADEP KPDX\nDEPRWY RW28L\n"
                            "ADES KSEA\nDESRWY RW16R\nNUMENR 4\n"
                            "1 KPDX ADEP 31.000000 45.588722 -122.597500\n"
                            "3 OLM V23 9000.000000 46.971500 -122.902444\n"
                            "28 +47.250_-122.450 DRCT 6000.000000 47.250000 -122.450000\n"
                            "1 KSEA ADES 433.000000 47.449000 -122.309000\n";
    openWithPlan(QStringLiteral("KPDX-KSEA.fms"), plan);
    select(QStringLiteral("KPDX-KSEA.fms"));
    window->btnFPLoadSkyplotClick();
    ASSERT_EQ(browser->scripts.size(), 7); // four markers, route, setMap, removePlane
    const char* const idents[] = {"KPDX", "OLM", "+47.250_-122.450", "KSEA"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(browser->scripts[i].contains(QStringLiteral("<b>IDENT:</b> ") +
                                                 QLatin1String(idents[i]) + QStringLiteral("<br>")))
            << browser->scripts[i].toStdString();
    }
    EXPECT_TRUE(browser->scripts[4].contains(QStringLiteral(
        "new google.maps.LatLng(47.250000, -122.449997), new google.maps.LatLng(47.449001, "
        "-122.308998)]")));
    EXPECT_TRUE(PlanLoaded);

    // Fewer rows than its count says: unreadable before anything is drawn.
    writeFile(planFile(QStringLiteral("damaged.fms")),
              QByteArray(plan).replace("NUMENR 4", "NUMENR 6"));
    browser->scripts.clear();
    select(QStringLiteral("damaged.fms"));
    window->btnFPLoadSkyplotClick();
    EXPECT_EQ(browser->scripts.mid(0, 2), (QStringList{QStringLiteral("clearWptIcons()"),
                                                       QStringLiteral("clearFlightPlan()")}));
    EXPECT_FALSE(browser->scripts.join(QLatin1Char('\n')).contains(QStringLiteral("drawFltPln")));
    EXPECT_FALSE(PlanLoaded);
}

TEST_F(PlanTest, ThePanelListsPlanFilesOnlyAndClosesWithoutTouchingTheMap) {
    openWithPlan(QStringLiteral("b.fms"), kSeattleToBoise);
    writeFile(planFile(QStringLiteral("A.FMS")), kSeattleToBoise);
    writeFile(planFile(QStringLiteral("notes.txt")));
    QDir().mkpath(planFile(QStringLiteral("folder.fms")));
    auto* list = child<ShellFileList>("shlstFlightPlanSkyplot");
    list->refresh();
    QStringList names;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        names.append(list->topLevelItem(i)->text(0));
    }
    EXPECT_EQ(names, (QStringList{QStringLiteral("A.FMS"), QStringLiteral("b.fms")}));
    EXPECT_TRUE(child("pnlLoadFlightPlanSkyplot")->isVisible());
    window->btnFPHideSkyplotClick();
    EXPECT_FALSE(child("pnlLoadFlightPlanSkyplot")->isVisible());
    EXPECT_TRUE(browser->scripts.isEmpty());
}
