// The flight plan panel with a recording browser: what a plan file becomes on
// the map page, script by script.

#include "MainWindowFixture.h"
#include "shared/FmsPlan.h"
#include "skyplot/AircraftMarker.h"
#include "skyplot/ShellFileList.h"
#include "support/WarningLog.h"

#include <QPushButton>

using namespace vtl;
using namespace vtl::test;
using namespace vtl::skyplot;

namespace {

const QByteArray kHeader = "I\r\n3 version\r\n1\r\n2\r\n";

// Fixture whose helpers put a plan file in the simulator's plan folder, open the plan panel and
// pick files from its list; each test then compares the scripts the fake browser received with
// what the map page should be sent.
class PlanTest : public MainWindowTest {
protected:
    QString planFile(const QString& name) const {
        return xplaneFile(QStringLiteral("Output/FMS Plans/") + name);
    }
    // The window with a plan file in X-Plane's plan folder and the map shown.
    void openWithPlan(const QString& name, const QByteArray& contents) {
        // Written before the window connects, so the panel's file list can show it.
        writeFile(planFile(name), contents);
        connectToSimulator();
        window->btnPlanBoxSkyplotClick();
        // Drops the scripts sent at start-up and when the panel opened, so each test sees only
        // what its own actions sent.
        browser->scripts.clear();
    }
    void select(const QString& name) { selectFile("shlstFlightPlanSkyplot", name); }
    void selectNothing() { child<ShellFileList>("shlstFlightPlanSkyplot")->clearSelection(); }

    // Builds the exact marker script a test expects: the icon path is AssetBaseUrl followed by the
    // icon's name, and the info text goes in as the fifth quoted argument.
    static QString marker(const char* icon, const char* lat, const char* lon, const QString& info) {
        return QStringLiteral("drawFltPlnMarker(\"%1%2\", \"%3\", \"%4\", \"%5\")")
            .arg(AssetBaseUrl, QLatin1String(icon), QLatin1String(lat), QLatin1String(lon), info);
    }
};

// The route expected for the Seattle to Boise plan: one LatLng per waypoint in file order, printed
// with six decimals after single precision, so 47.449 appears as 47.449001.
const QString kRoute = QStringLiteral(
    "var flightplan = new google.maps.Polyline({ path: [new google.maps.LatLng(47.449001, "
    "-122.308998), new google.maps.LatLng(47.023956, -120.477417), new "
    "google.maps.LatLng(43.564362, -116.222748)], strokeColor: \"#FF00FF\", strokeWeight: 5, "
    "strokeOpacity: 0.6 })");

} // namespace

TEST_F(PlanTest, ThreeWaypointsWithTrackingOffDrawZoomAndMoveTheAircraft) {
    openWithPlan(QStringLiteral("KSEA-KBOI.fms"), kSeattleToBoise);
    // Connecting at this point turns tracking off, which is what lets a loaded plan zoom the map
    // and move the aircraft.
    window->btnConnectSkyplotClick(); // tracking off
    ASSERT_FALSE(window->isTrackingOn());
    browser->scripts.clear();
    select(QStringLiteral("KSEA-KBOI.fms"));
    window->btnFPLoadSkyplotClick();

    // Seven scripts in this order: one marker per waypoint, the first as departure and the last as
    // arrival, then the route, adding it to the map, the zoom to its first and last points, and
    // removing the aircraft.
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
    EXPECT_TRUE(window->planDrawing().PlanLoaded());
    // The aircraft goes to the departure airport; its position is held in single precision, so the
    // file's 47.449 compares equal only after the same float round trip.
    EXPECT_EQ(window->aircraft().AircraftLat(), static_cast<double>(47.449F));
    EXPECT_EQ(window->aircraft().AircraftLon(), static_cast<double>(-122.309F));
    // Kept lower-cased for what compares it; the file itself opened by its real name.
    EXPECT_EQ(window->planDrawing().PlanFileName(),
              planFile(QStringLiteral("KSEA-KBOI.fms")).toLower());
}

TEST_F(PlanTest, WithTrackingOnThereIsNoZoomAndTheAircraftStays) {
    openWithPlan(QStringLiteral("plan.fms"), kSeattleToBoise);
    // A record places the aircraft at 10, 20; with tracking on, the plan neither zooms the map nor
    // moves the aircraft.
    window->WMCopyData(1, record(10, 20, 0));
    browser->scripts.clear();
    select(QStringLiteral("plan.fms"));
    window->btnFPLoadSkyplotClick();
    // Three markers, the route, setMap and removePlane: the seven scripts of the tracking-off case
    // without the zoom.
    EXPECT_EQ(browser->scripts.size(), 6);
    EXPECT_FALSE(browser->scripts.join(QLatin1Char('\n')).contains(QStringLiteral("zoomToPlan")));
    EXPECT_EQ(browser->scripts.back(), QStringLiteral("removePlane()"));
    EXPECT_EQ(window->aircraft().AircraftLat(), 10);
    EXPECT_EQ(window->aircraft().AircraftLon(), 20);
}

TEST_F(PlanTest, OneWaypointIsTheArrivalAndZoomsToItself) {
    // The type 0 row ends the plan and is not drawn, so KSEA is the only waypoint.
    openWithPlan(QStringLiteral("one.fms"),
                 kHeader + "1 KSEA 0.000000 47.449 -122.309\r\n0 ---- 0 0 0\r\n");
    window->btnConnectSkyplotClick(); // tracking off
    browser->scripts.clear();
    select(QStringLiteral("one.fms"));
    window->btnFPLoadSkyplotClick();
    // Marker, route, setMap, zoom and removePlane; a lone waypoint is labelled as the arrival, not
    // the departure, and the zoom runs from that point to itself.
    ASSERT_EQ(browser->scripts.size(), 5);
    EXPECT_TRUE(browser->scripts[0].contains(QStringLiteral("<b>ARRIVAL AIRPORT</b><br><br>")));
    EXPECT_TRUE(browser->scripts[0].contains(QStringLiteral("airport.png")));
    EXPECT_TRUE(browser->scripts[1].contains(
        QStringLiteral("path: [new google.maps.LatLng(47.449001, -122.308998)], ")));
    EXPECT_EQ(browser->scripts[3],
              QStringLiteral("zoomToPlan(47.449001, -122.308998, 47.449001, -122.308998)"));
}

TEST_F(PlanTest, AnEmptyPlanSendsNothingButCountsAsShown) {
    // Only the type 0 row: no waypoints, so no script is sent, yet the plan still counts as loaded
    // and Clear has something to remove.
    openWithPlan(QStringLiteral("empty.fms"), kHeader + "0 ---- 0 0 0\r\n");
    window->WMCopyData(1, record(47.5, -122.25, 0)); // the aircraft is somewhere
    browser->scripts.clear();
    select(QStringLiteral("empty.fms"));
    window->btnFPLoadSkyplotClick();
    EXPECT_TRUE(browser->scripts.isEmpty());
    EXPECT_TRUE(window->planDrawing().PlanLoaded());

    // Because a plan is loaded, Clear sends both clear scripts and then redraws the aircraft where
    // the earlier record put it.
    window->btnFPClearSkyplotClick();
    ASSERT_GE(browser->scripts.size(), 2);
    EXPECT_EQ(browser->scripts.mid(0, 2), (QStringList{QStringLiteral("clearWptIcons()"),
                                                       QStringLiteral("clearFlightPlan()")}));
    EXPECT_TRUE(browser->scripts.back().startsWith(QStringLiteral("drawPlaneMarker(")));
    EXPECT_FALSE(window->planDrawing().PlanLoaded());
}

TEST_F(PlanTest, ABadLatitudeSendsNothingAndSaysUnreadable) {
    openWithPlan(QStringLiteral("bad.fms"), kHeader + "1 KSEA 0.000000 47.449 -122.309\r\n"
                                                      "3 ELN 0.000000 47.023956 -120.477417\r\n"
                                                      "1 KBOI 0.000000 north -116.222748\r\n"
                                                      "0 ---- 0 0 0\r\n");
    const WarningLog warnings;
    bool panelShownDuringWait = false;
    // This fires while the load is still running, which shows that the load waits inside an event
    // loop; that lets the probe see the notice panel partway through.
    QTimer::singleShot(scaled(1000), [&] {
        panelShownDuringWait = child("pnlNotOrgFS9FltPlnSkyplot")->isVisible();
    });
    select(QStringLiteral("bad.fms"));
    QElapsedTimer clock;
    clock.start();
    window->btnFPLoadSkyplotClick();
    // The load returns only after the notice panel's wait of about two seconds, scaled for the
    // test run.
    EXPECT_GE(clock.elapsed(), scaled(2000));
    EXPECT_TRUE(panelShownDuringWait);
    EXPECT_FALSE(child("pnlNotOrgFS9FltPlnSkyplot")->isVisible());
    // The plan is read whole before anything is drawn: not even its good
    // waypoints reach the map, where nothing could clear them.
    EXPECT_TRUE(browser->scripts.isEmpty()) << browser->scripts.join(u'\n').toStdString();
    EXPECT_FALSE(window->planDrawing().PlanLoaded());
    // Exactly one warning, giving the file, the line and the text that could not be read.
    EXPECT_EQ(WarningLog::messages(),
              QStringList{QStringLiteral("bad.fms line 7: latitude \"north\" is not a number")});
}

// A marker the page refused (or never answered) is a plan not shown: the user
// is told, the plan is taken off again, and neither the zoom nor the aircraft
// change.
TEST_F(PlanTest, APlanThePageDidNotDrawIsToldAndTakenOff) {
    openWithPlan(QStringLiteral("KSEA-KBOI.fms"), kSeattleToBoise);
    window->btnConnectSkyplotClick(); // tracking off: a drawn plan would zoom
    select(QStringLiteral("KSEA-KBOI.fms"));
    // The second marker is first refused with false and then left unanswered with an empty
    // optional; both passes must end the same way.
    for (const std::optional<QVariant>& secondAnswer :
         {std::optional<QVariant>(false), std::optional<QVariant>()}) {
        browser->scripts.clear();
        // Every script except the one holding the ELN waypoint is answered true, so only waypoint
        // 2 fails.
        browser->answerFor = [&secondAnswer](const QString& script) -> std::optional<QVariant> {
            return script.contains(QStringLiteral("ELN")) ? secondAnswer : QVariant(true);
        };
        // A fresh log for each pass, so the last message checked belongs to this pass.
        const WarningLog warnings;
        const QStringList seen = noticesDuring([&] { window->btnFPLoadSkyplotClick(); });
        EXPECT_EQ(seen, QStringList{QStringLiteral("Unable to draw flight plan on the map!")});
        // Five scripts go out before the failure is acted on, then the two clear scripts take the
        // plan off the map.
        ASSERT_EQ(browser->scripts.size(), 7);
        EXPECT_EQ(browser->scripts.mid(5), (QStringList{QStringLiteral("clearWptIcons()"),
                                                        QStringLiteral("clearFlightPlan()")}));
        EXPECT_FALSE(window->planDrawing().PlanLoaded());
        EXPECT_FALSE(WarningLog::messages().isEmpty());
        EXPECT_TRUE(WarningLog::messages().back().endsWith(
            QStringLiteral("KSEA-KBOI.fms: the map page did not draw waypoint 2")));
    }
}

// A plan that cannot be read leaves the map as it was: the plan shown before
// stays, and so does what Clear knows of it, however often the load is tried.
TEST_F(PlanTest, AFailedLoadLeavesTheShownPlanAsItWas) {
    const QByteArray head1100 = "I\n1100 Version\nCYCLE 2313\nADEP KPDX\nADES KSEA\n";
    // Each case is a file that cannot be read, paired with the one warning its load must give.
    const struct {
        const char* what;
        QByteArray text;
        const char* cause;
    } cases[] = {
        {"third waypoint not a number",
         kHeader + "1 KSEA 0 47.449 -122.309\r\n3 ELN 0 47.023956 -120.477417\r\n"
                   "1 KBOI 0 43.56x -116.222748\r\n",
         "bad.fms line 7: latitude \"43.56x\" is not a number"},
        {"latitude and longitude swapped",
         kHeader + "1 KSEA 0 47.449 -122.309\r\n3 ELN 0 -120.477417 47.023956\r\n",
         "bad.fms line 6: latitude -120.477417 is out of range"},
        {"longitude beyond 180", kHeader + "1 KSEA 0 47.449 -122.309\r\n3 ELN 0 47 180.5\r\n",
         "bad.fms line 6: longitude 180.5 is out of range"},
        {"classic row without longitude", kHeader + "1 KSEA 0 47.449\r\n",
         "bad.fms line 5: waypoint 1 has 4 fields; a waypoint row holds type, ident, altitude, "
         "latitude and longitude"},
        {"1100 row without its airway",
         head1100 + "NUMENR 2\n1 KPDX ADEP 31 45.588722 -122.5975\n3 BTG 0 45.747803 -122.591743\n",
         "bad.fms line 8: waypoint 2 has 5 fields; a waypoint row holds type, ident, via, "
         "altitude, latitude and longitude"},
        {"1100 count that is no number",
         head1100 + "NUMENR three\n1 KPDX ADEP 31 45.588722 -122.5975\n",
         "bad.fms line 6: NUMENR says \"three\", which is no waypoint count"},
    };
    // A good plan is shown first, so each failed load can be checked against it.
    openWithPlan(QStringLiteral("good.fms"), kSeattleToBoise);
    select(QStringLiteral("good.fms"));
    window->btnFPLoadSkyplotClick();
    ASSERT_TRUE(window->planDrawing().PlanLoaded());
    const QString shownPlan = window->planDrawing().PlanFileName();

    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case rewrites the same bad.fms; after the loop it is still the selected file,
        // which the file-gone check relies on.
        writeFile(planFile(QStringLiteral("bad.fms")), c.text);
        select(QStringLiteral("bad.fms"));
        browser->scripts.clear();
        const WarningLog warnings;
        window->btnFPLoadSkyplotClick();
        window->btnFPLoadSkyplotClick(); // and once more: still nothing stacks up
        EXPECT_TRUE(browser->scripts.isEmpty()) << browser->scripts.join(u'\n').toStdString();
        EXPECT_TRUE(window->planDrawing().PlanLoaded());
        EXPECT_EQ(window->planDrawing().PlanFileName(), shownPlan);
        // Two loads give two identical warnings: each failure is reported once, and nothing is
        // kept from the earlier try.
        EXPECT_EQ(WarningLog::messages(), QStringList(2, QString::fromUtf8(c.cause)));
    }

    // A file gone between choosing and loading is a plan that cannot be read too.
    const WarningLog warnings;
    // bad.fms is still selected from the last case, so the next load opens a path that no longer
    // exists.
    QFile::remove(planFile(QStringLiteral("bad.fms")));
    browser->scripts.clear();
    window->btnFPLoadSkyplotClick();
    EXPECT_TRUE(browser->scripts.isEmpty());
    EXPECT_TRUE(window->planDrawing().PlanLoaded());
    ASSERT_EQ(WarningLog::messages().size(), 1);
    // The warning holds the full path, not only the file name.
    EXPECT_TRUE(WarningLog::messages().front().contains(planFile(QStringLiteral("bad.fms"))))
        << WarningLog::messages().front().toStdString();

    // What was shown is still there to clear.
    window->btnFPClearSkyplotClick();
    // The clear scripts are sent because the good plan still counts as loaded.
    EXPECT_EQ(browser->scripts.mid(0, 2), (QStringList{QStringLiteral("clearWptIcons()"),
                                                       QStringLiteral("clearFlightPlan()")}));
    EXPECT_FALSE(window->planDrawing().PlanLoaded());
}

// Writers line their columns up with more than one blank, or with tabs.
TEST_F(PlanTest, ClassicFieldsAreSplitAtRunsOfBlanksAndTabs) {
    // The second row has two blanks after its ident, and the third uses tabs, a double tab and
    // three blanks; every row must split into the same five fields as single blanks would give.
    openWithPlan(QStringLiteral("aligned.fms"), kHeader +
                                                    "1 KABE 0.000000 40.652100 -75.440804\r\n"
                                                    "28 WP_Ridge  4900 40.686886 -75.930634\r\n"
                                                    "1\tKMDT\t\t310 40.193501   -76.763397\r\n"
                                                    "0 ---- 0 0.000000 0.000000\r\n");
    select(QStringLiteral("aligned.fms"));
    window->btnFPLoadSkyplotClick();
    // Three markers, the route, setMap and removePlane.
    ASSERT_EQ(browser->scripts.size(), 6) << browser->scripts.join(u'\n').toStdString();
    EXPECT_EQ(
        browser->scripts[1],
        marker("waypnt.png", "40.686886", "-75.930634",
               QStringLiteral("<b>WAYPOINT [2]</b><br><br><b>IDENT:</b> WP_Ridge<br><b>LAT:</b> "
                              "N40.686886<br><b>LON:</b> W75.930634")));
    EXPECT_TRUE(browser->scripts[2].contains(QStringLiteral("<b>IDENT:</b> KMDT<br>")))
        << browser->scripts[2].toStdString();
    EXPECT_TRUE(window->planDrawing().PlanLoaded());
}

// A published plan whose writer counted two runway points it did not write:
// every row it holds is a whole waypoint, so those rows are the plan.
TEST_F(PlanTest, APlanCountingMoreRowsThanItHoldsDrawsTheRowsItHolds) {
    // NUMENR says 11, but the loop below writes only 9 rows and no end row.
    QByteArray plan = "I\n1100 Version\nCYCLE 2401\nADEP KABE\nDEPRWY RW06\nADES KMDT\n"
                      "DESRWY RW31\nNUMENR 11\n";
    // Each row holds six fields; for i = 2 it reads "28 WP2 DRCT 4900.000000 40.600002 -75.92",
    // and rows 1 and 9 are the two airports.
    for (int i = 1; i <= 9; ++i) {
        plan += (i == 1   ? "1 KABE ADEP "
                 : i == 9 ? "1 KMDT ADES "
                          : "28 WP" + QByteArray::number(i) + " DRCT ") +
                QByteArray("4900.000000 40.") + QByteArray::number(600000 + i) + " -75.9" +
                QByteArray::number(i) + "\n";
    }
    openWithPlan(QStringLiteral("KABE-KMDT.fms"), plan);
    select(QStringLiteral("KABE-KMDT.fms"));
    const WarningLog warnings;
    window->btnFPLoadSkyplotClick();
    // Nine markers, the route, setMap and removePlane; index 8 is the ninth marker, the last row
    // read, which becomes the arrival.
    ASSERT_EQ(browser->scripts.size(), 12) << browser->scripts.join(u'\n').toStdString();
    EXPECT_TRUE(browser->scripts[8].contains(QStringLiteral("<b>ARRIVAL AIRPORT</b>")));
    EXPECT_TRUE(browser->scripts[8].contains(QStringLiteral("<b>IDENT:</b> KMDT<br>")));
    EXPECT_TRUE(window->planDrawing().PlanLoaded());
    // A count larger than the number of rows gives no warning.
    EXPECT_TRUE(WarningLog::messages().isEmpty());
}

// The aircraft is drawn only where it is known to be: a record put it there, or
// a plan's departure while the map does not follow the aircraft.
TEST_F(PlanTest, ClearDrawsTheAircraftOnlyWhereItsPositionIsKnown) {
    openWithPlan(QStringLiteral("plan.fms"), kSeattleToBoise);
    // With no plan loaded and no record yet, Clear has nothing to remove and no position to draw
    // the aircraft at.
    window->btnFPClearSkyplotClick();
    EXPECT_TRUE(browser->scripts.isEmpty()) << browser->scripts.join(u'\n').toStdString();

    // The record's third value picks the aircraft picture, 90 giving plane90.png.
    window->WMCopyData(1, record(47.5, -122.25, 90));
    browser->scripts.clear();
    window->btnFPClearSkyplotClick();
    // No plan is loaded, so Clear only removes the aircraft and redraws it.
    EXPECT_EQ(browser->scripts,
              (QStringList{QStringLiteral("removePlane()"),
                           QStringLiteral("drawPlaneMarker(\"%1plane90.png\", \"47.5\", "
                                          "\"-122.25\", \"Aircraft\")")
                               .arg(AssetBaseUrl)}));
}

TEST_F(PlanTest, APlanGivesTheAircraftItsDepartureWhileTheMapDoesNotFollowIt) {
    openWithPlan(QStringLiteral("plan.fms"), kSeattleToBoise);
    window->btnConnectSkyplotClick(); // tracking off
    select(QStringLiteral("plan.fms"));
    // With tracking off, the load moved the aircraft to KSEA, so Clear can redraw it there even
    // though no record has come.
    window->btnFPLoadSkyplotClick();
    browser->scripts.clear();
    window->btnFPClearSkyplotClick();
    // The expected position goes through float, as the aircraft's own stored position does.
    EXPECT_EQ(browser->scripts.back(),
              drawPlaneMarkerScript(AssetBaseUrl + QStringLiteral("plane0.png"),
                                    static_cast<double>(47.449F), static_cast<double>(-122.309F)));
}

TEST_F(PlanTest, LoadWithNothingSelectedClearsTheShownPlan) {
    openWithPlan(QStringLiteral("plan.fms"), kSeattleToBoise);
    select(QStringLiteral("plan.fms"));
    window->btnFPLoadSkyplotClick();
    ASSERT_TRUE(window->planDrawing().PlanLoaded());
    browser->scripts.clear();

    selectNothing();
    // A double-click with no selection sends nothing, while the Load button with no selection
    // clears the shown plan.
    window->shlstFlightPlanSkyplotDblClick(); // nothing selected: nothing happens
    EXPECT_TRUE(browser->scripts.isEmpty());
    window->btnFPLoadSkyplotClick();
    // Clear twice; no aircraft, as no record has said where it is.
    EXPECT_EQ(browser->scripts, (QStringList{QStringLiteral("clearWptIcons()"),
                                             QStringLiteral("clearFlightPlan()")}));
    EXPECT_FALSE(window->planDrawing().PlanLoaded());
    // The stored file name is emptied as well as the loaded flag.
    EXPECT_TRUE(window->planDrawing().PlanFileName().isEmpty());
}

// An ident is text from a file: it must neither end the script's string nor
// become markup in the info window.
TEST_F(PlanTest, HostileIdentsAreEscapedForTheScriptAndTheInfoWindow) {
    // Each ident paired with how it must read inside the marker script.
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
        // Each pass writes a one-waypoint plan whose only row carries the ident under test.
        openWithPlan(QStringLiteral("hostile.fms"),
                     kHeader + "1 " + c.ident + " 0.000000 47.449 -122.309\r\n0 ---- 0 0 0\r\n");
        select(QStringLiteral("hostile.fms"));
        window->btnFPLoadSkyplotClick();
        ASSERT_FALSE(browser->scripts.isEmpty());
        // Double quotes, apostrophes and angle brackets become HTML entities, and a backslash is
        // doubled for the script's string.
        EXPECT_TRUE(browser->scripts[0].contains(QStringLiteral("<b>IDENT:</b> ") + c.shown +
                                                 QStringLiteral("<br>")))
            << browser->scripts[0].toStdString();
        // Drops the window, so the next case starts with a fresh one.
        window.reset();
    }
}

// Plans as X-Plane 11 and 12 write them: airways, runway lines and user
// waypoints become the same markers, in file order.
TEST_F(PlanTest, CurrentSimulatorPlansDrawTheirWaypointsInOrder) {
    // Version 1100 rows carry a via column between the ident and the altitude (ADEP, V23, DRCT,
    // ADES), six fields in all.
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
    // The route ends with the user waypoint and KSEA; -122.45 reads as -122.449997 after single
    // precision.
    EXPECT_TRUE(browser->scripts[4].contains(QStringLiteral(
        "new google.maps.LatLng(47.250000, -122.449997), new google.maps.LatLng(47.449001, "
        "-122.308998)]")));
    EXPECT_TRUE(window->planDrawing().PlanLoaded());

    // A row without its longitude: unreadable, and the plan shown stays.
    writeFile(planFile(QStringLiteral("damaged.fms")),
              QByteArray(plan).replace(" -122.902444", ""));
    browser->scripts.clear();
    select(QStringLiteral("damaged.fms"));
    window->btnFPLoadSkyplotClick();
    EXPECT_TRUE(browser->scripts.isEmpty()) << browser->scripts.join(u'\n').toStdString();
    EXPECT_TRUE(window->planDrawing().PlanLoaded());
}

TEST_F(PlanTest, ThePanelListsPlanFilesOnlyAndClosesWithoutTouchingTheMap) {
    openWithPlan(QStringLiteral("b.fms"), kSeattleToBoise);
    // An upper-case extension still counts as a plan file.
    writeFile(planFile(QStringLiteral("A.FMS")), kSeattleToBoise);
    // A file that is not a plan, and on the next line a folder with a plan file's name: neither is
    // listed.
    writeFile(planFile(QStringLiteral("notes.txt")));
    QDir().mkpath(planFile(QStringLiteral("folder.fms")));
    auto* list = child<ShellFileList>("shlstFlightPlanSkyplot");
    // Refreshed so that files written after the panel opened are read.
    list->refresh();
    QStringList names;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        names.append(list->topLevelItem(i)->text(0));
    }
    EXPECT_EQ(names, (QStringList{QStringLiteral("A.FMS"), QStringLiteral("b.fms")}));
    EXPECT_TRUE(child("pnlLoadFlightPlanSkyplot")->isVisible());
    // Hiding the panel sends no script to the map.
    window->btnFPHideSkyplotClick();
    EXPECT_FALSE(child("pnlLoadFlightPlanSkyplot")->isVisible());
    EXPECT_TRUE(browser->scripts.isEmpty());
}
