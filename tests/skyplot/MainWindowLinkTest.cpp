/*
 * GoogleTest cases that drive the skyplot main window through its fixture and check what it shows,
 * what it asks the stub browser to load or run, and how it talks to simulator peers. They cover
 * the checks behind the map button (a simulator present, a plug-in file, or a marker file that
 * skips both), the timed connect sequence, position records arriving by WMCopyData or over the
 * window bus, and the map controls. btnSkyplotClick and some signal handlers return only after
 * their own waits, so tests act inside them through QTimer::singleShot callbacks. Each test calls
 * open() or connectWithPage() before touching the window.
 */
#include "MainWindowFixture.h"
#include "platform/Ticks.h"
#include "platform/WindowBus.h"
#include "shared/MapPage.h"
#include "support/RawBusPeer.h"
#include "support/SimulatorPeer.h"
#include "support/WaitUntil.h"
#include "support/WarningLog.h"

#include <QButtonGroup>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <atomic>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

using namespace vtl;
using namespace vtl::test;
using namespace vtl::skyplot;
using namespace std::chrono_literals;

namespace {

// Expected pan script for a record at latitude 47.5 and longitude -122.25, the position most tests
// send.
const QString kPanTo = QStringLiteral("map.panTo(new google.maps.LatLng(47.5, -122.25))");

QString planeCall(const QString& icon) {
    return QStringLiteral("drawPlaneMarker(\"") + AssetBaseUrl + icon +
           QStringLiteral("\", \"47.5\", \"-122.25\", \"Aircraft\")");
}

class LinkTest : public MainWindowTest {
protected:
    // The map panel on screen with the page loaded, connected, as after SKYPLOT.
    void connectWithPage() {
        connectToSimulator();
        // Later expectations then see only the scripts caused by the test's own actions.
        browser->scripts.clear();
    }
};

} // namespace

// Each case opens its own window and resets it at the end, so one case's state cannot reach the
// next.
TEST_F(LinkTest, ConnectChecksFailWithTheirNotices) {
    const struct {
        const char* name;
        bool simulator;
        QStringList notices;
    } cases[] = {
        {"no simulator", false, {QStringLiteral("Please start X-Plane first!")}},
        {"no plug-in",
         true,
         {QStringLiteral("XPL file not found!"), QStringLiteral("Please install it first!"),
          QStringLiteral("See Skyplot PDF for details.")}},
    };
    for (const auto& c : cases) {
        // The peer exists only in the case that wants it and is destroyed at the end of the
        // iteration, after the window is reset.
        std::unique_ptr<SimulatorPeer> simulator;
        if (c.simulator) {
            simulator = std::make_unique<SimulatorPeer>();
        }
        open();
        const QStringList seen = noticesDuring([&] { window->btnSkyplotClick(); });
        EXPECT_EQ(seen, c.notices) << c.name;
        EXPECT_TRUE(child("pnlMapMenu")->isVisible()) << c.name;
        EXPECT_FALSE(child("pnlSkyplot")->isVisible()) << c.name;
        // No page request: the sequence stops at the checks, before the map is loaded.
        EXPECT_TRUE(browser->navigations.isEmpty()) << c.name;
        EXPECT_FALSE(window->connection().IsConnected()) << c.name;
        window.reset();
    }
}

TEST_F(LinkTest, EveryPluginFileNamePassesTheCheck) {
    open();
    // With no file written, the check must fail, so the passes below come from the files alone.
    EXPECT_FALSE(window->IsPluginInstalled());
    for (const char* name :
         {"Resources/plugins/vantrellevars.xpl", "Resources/plugins/VantrelleVARS/win.xpl",
          "Resources/plugins/VantrelleVARS/32/win.xpl",
          "Resources/plugins/VantrelleVARS/64/win.xpl", "Resources/plugins/VantrelleVARS/lin.xpl",
          "Resources/plugins/VantrelleVARS/32/lin.xpl",
          "Resources/plugins/VantrelleVARS/64/lin.xpl"}) {
        const QString path = xplaneFile(QString::fromLatin1(name));
        writeFile(path);
        EXPECT_TRUE(window->IsPluginInstalled()) << name;
        // Removing the file tests each name by itself; a file left behind would pass the next name
        // too.
        QFile::remove(path);
    }
}

// Names copied from Windows keep the case they had there; a folder of the
// plug-in's name is not the plug-in.
TEST_F(LinkTest, PluginAndMarkerFilesMatchWithoutCaseAndOnlyAsFiles) {
    open();
    const struct {
        const char* path;
        bool folder;
        bool installed;
    } cases[] = {
        {"resources/PLUGINS/VantrelleVars.XPL", false, true},
        {"RESOURCES/plugins/vantrellevars/64/WIN.xpl", false, true},
        {"Resources/plugins/vantrellevars.xpl", true, false},
        {"Resources/plugins/VantrelleVARS/64/win.xpl", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const QString path = xplaneFile(QString::fromLatin1(c.path));
        if (c.folder) {
            // A folder at the path of a plug-in file must not count as the plug-in.
            ASSERT_TRUE(QDir().mkpath(path));
        } else {
            writeFile(path);
        }
        EXPECT_EQ(window->IsPluginInstalled(), c.installed);
        // All three spellings of the top folder are removed, so a file system that keeps case
        // leaves nothing for the next case.
        QDir(xplaneFile(QStringLiteral("Resources"))).removeRecursively();
        QDir(xplaneFile(QStringLiteral("resources"))).removeRecursively();
        QDir(xplaneFile(QStringLiteral("RESOURCES"))).removeRecursively();
    }

    // The marker that skips the checks, in the case a Windows user may give it:
    // the map opens, waiting for a simulator.
    writeFile(appFile(QStringLiteral("simconnect.cfg")));
    // The marker here is spelled in lower case, where other tests use SimConnect.CFG, so it is
    // also matched without case.
    window->btnSkyplotClick();
    EXPECT_TRUE(child("pnlSkyplot")->isVisible());
    EXPECT_EQ(window->connection().state(), skyplot::SimulatorConnection::State::Waiting);
}

TEST_F(LinkTest, ConnectRegistersWithTheSimulatorAndDropsRecordsUntilDone) {
    // The peer is created before open() so a simulator is present when the button's checks run.
    SimulatorPeer simulator;
    writeFile(xplaneFile(QStringLiteral("Resources/plugins/VantrelleVARS/64/lin.xpl")));
    open();

    // Records that come during the connecting notice and the wait after the
    // page was asked for are dropped.
    int droppedCalls = 0;
    // Both timers fire while btnSkyplotClick is still blocked in its waits: one during the
    // connecting notice and one after the page was asked for.
    for (int at : {1000, 4000}) {
        QTimer::singleShot(scaled(at), [&] {
            window->WMCopyData(1, record(10, 20, 30));
            ++droppedCalls;
        });
    }
    const QStringList seen = noticesDuring([&] { window->btnSkyplotClick(); });
    // Both callbacks ran before btnSkyplotClick returned, so the latitude check below proves the
    // records were dropped, not late.
    EXPECT_EQ(droppedCalls, 2);
    EXPECT_EQ(window->aircraft().AircraftData().Latitude(), 0.0);
    EXPECT_TRUE(browser->scripts.isEmpty());

    EXPECT_EQ(seen.value(0), QStringLiteral("Connecting to X-Plane..."));
    EXPECT_FALSE(child("pnlMapMenu")->isVisible());
    EXPECT_TRUE(child("pnlSkyplot")->isVisible());
    EXPECT_EQ(browser->navigations, QStringList{GetMapPageUrl(window->appFolder())});
    EXPECT_TRUE(window->isTrackingOn());
    EXPECT_TRUE(window->connection().IsConnected());
    // The window takes the peer's handle as the simulator window and registers itself with that
    // peer exactly once.
    EXPECT_EQ(window->connection().XPlaneWindow(), simulator.handle());
    EXPECT_EQ(window->connection().RegisterWindowHandleMsg(),
              platform::registerWindowMessage("REGISTER_WINDOW_HANDLE"));
    EXPECT_EQ(simulator.registeredWindow(), window->windowHandle32());
    EXPECT_EQ(simulator.registrations(), 1);
}

// With the marker and no simulator yet (the bridge not started), the map waits
// for one and says so; it registers with the simulator that comes, waits again
// when that one goes, and registers with the next.
TEST_F(LinkTest, TheMapWaitsForASimulatorAndFindsItAgainWhenItComesBack) {
    writeFile(appFile(QStringLiteral("SimConnect.CFG")));
    open();
    const QStringList seen = noticesDuring([&] { window->btnSkyplotClick(); });
    EXPECT_FALSE(seen.contains(QStringLiteral("Unable to connect!")));
    EXPECT_TRUE(child("pnlSkyplot")->isVisible());
    EXPECT_EQ(browser->navigations.size(), 1);
    // Lambdas so each check reads the state and bar text again after the waits below.
    const auto state = [&] { return window->connection().state(); };
    const auto barText = [&] { return child<QLabel>("lbSkyplotDisc")->text(); };
    EXPECT_EQ(state(), skyplot::SimulatorConnection::State::Waiting);
    EXPECT_FALSE(window->connection().IsConnected());
    EXPECT_TRUE(child("pnlSkyplotDisc")->isVisible());
    EXPECT_EQ(barText(), QStringLiteral("Waiting for X-Plane..."));
    EXPECT_EQ(child<QPushButton>("btnConnectSkyplot")->text(), QStringLiteral("- DISC"));

    // Two rounds show that registration is repeated with each new peer, not done only once.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        auto simulator = std::make_unique<SimulatorPeer>();
        // Nothing here asks the window to connect; it finds the new peer by itself within five
        // seconds.
        ASSERT_TRUE(waitUntil([&] { return window->connection().IsConnected(); }, 5s));
        EXPECT_EQ(simulator->registrations(), 1);
        EXPECT_EQ(simulator->registeredWindow(), window->windowHandle32());
        EXPECT_EQ(window->connection().XPlaneWindow(), simulator->handle());
        EXPECT_FALSE(child("pnlSkyplotDisc")->isVisible());
        window->WMCopyData(1, record(47.5, -122.3, 90));
        EXPECT_EQ(window->aircraft().AircraftData().Latitude(), 47.5);

        // Destroying the peer stands for the simulator going away; the window must return to
        // Waiting and clear the handle.
        simulator.reset();
        ASSERT_TRUE(
            waitUntil([&] { return state() == skyplot::SimulatorConnection::State::Waiting; }, 5s));
        EXPECT_TRUE(child("pnlSkyplotDisc")->isVisible());
        EXPECT_EQ(barText(), QStringLiteral("Waiting for X-Plane..."));
        EXPECT_EQ(window->connection().XPlaneWindow(), 0u);
    }
    // Switched off while waiting, the bar says what the switch says.
    window->btnConnectSkyplotClick();
    EXPECT_EQ(barText(), QStringLiteral("Google Map Disconnected..."));
    EXPECT_EQ(child<QPushButton>("btnConnectSkyplot")->text(), QStringLiteral("+ CONN"));
    // No simulator registers a map that is switched off.
    const SimulatorPeer ignored;
    // Expected false: over 300 ms the switched-off map never registers with the new peer.
    EXPECT_FALSE(waitUntil([&] { return ignored.registrations() > 0; }, 300ms));
}

TEST_F(LinkTest, AnUnansweredRegistrationIsAFailedConnection) {
    // This peer is built with false; the test treats it as one that never answers the
    // registration.
    SimulatorPeer silent(false);
    writeFile(appFile(QStringLiteral("SimConnect.CFG")));
    open();
    const QStringList seen = noticesDuring([&] { window->btnSkyplotClick(); });
    // The failure notice is the last one shown during the sequence.
    EXPECT_EQ(seen.value(seen.size() - 1), QStringLiteral("Unable to connect!"));
    EXPECT_FALSE(window->connection().IsConnected());
    EXPECT_TRUE(window->isTrackingOn()); // as the failed sequence left it
    EXPECT_TRUE(child("pnlSkyplot")->isVisible());

    // The tracking button registers again: a simulator that still does not
    // answer leaves the map waiting, and is not asked again and again.
    window->btnConnectSkyplotClick();
    EXPECT_FALSE(window->connection().IsConnected());
    // Two presses both leave the window unconnected; the end state is Waiting with the waiting bar
    // text.
    window->btnConnectSkyplotClick();
    EXPECT_FALSE(window->connection().IsConnected());
    EXPECT_EQ(window->connection().state(), skyplot::SimulatorConnection::State::Waiting);
    EXPECT_EQ(child<QLabel>("lbSkyplotDisc")->text(), QStringLiteral("Waiting for X-Plane..."));
}

TEST_F(LinkTest, APageThatCannotBeLoadedIsAFailedConnection) {
    writeFile(appFile(QStringLiteral("SimConnect.CFG")));
    open();
    // Makes the stub's page load fail, so the sequence fails before registration.
    browser->navigationFails = true;
    const QStringList seen = noticesDuring([&] { window->btnSkyplotClick(); });
    EXPECT_EQ(seen.value(seen.size() - 1), QStringLiteral("Unable to connect!"));
    EXPECT_FALSE(window->connection().IsConnected());
    // Unlike an unanswered registration, a failed load leaves tracking off.
    EXPECT_FALSE(window->isTrackingOn()); // the sequence stopped before tracking
    EXPECT_TRUE(child("pnlSkyplot")->isVisible());
}

// Closing inside one of the sequence's waits ends it there: nothing more is
// loaded, registered or connected.
TEST_F(LinkTest, ClosingWhileConnectingStopsTheSequence) {
    const struct {
        const char* name;
        int closeAtMs; // inside the connecting notice, then inside the wait after loading
        int navigations;
    } cases[] = {{"during the connecting notice", 1000, 0},
                 {"after the page was asked for", 4000, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SimulatorPeer simulator;
        writeFile(appFile(QStringLiteral("SimConnect.CFG")));
        open();
        // The close comes from a timer because btnSkyplotClick does not return until its sequence
        // ends.
        QTimer::singleShot(scaled(c.closeAtMs), [&] { window->imgCloseClick(); });
        window->btnSkyplotClick();
        EXPECT_TRUE(window->isClosing());
        // Closing during the notice comes before the page request (0); closing after it leaves
        // exactly that one request (1).
        EXPECT_EQ(browser->navigations.size(), c.navigations);
        EXPECT_EQ(simulator.registrations(), 0);
        EXPECT_FALSE(window->connection().IsConnected());
        // Closing does not count as a failed connection, so the failure notice must not be the
        // last one shown.
        EXPECT_NE(noticeText(), QStringLiteral("Unable to connect!"));
    }
}

TEST_F(LinkTest, ARecordPansThenRedrawsTheMarker) {
    connectWithPage();
    // A handled record is answered with 0.
    EXPECT_EQ(window->WMCopyData(1, record(47.5, -122.25, 95)), 0);
    // The first record after the page came also shows the aircraft at the zoom
    // flown at (the first time, 10); the records after it the three scripts alone.
    EXPECT_EQ(mapScripts(),
              (QStringList{kPanTo, QStringLiteral("removePlane()"), planeCall("plane100.png"),
                           QStringLiteral("map.setZoom(10)")}));
    // Cleared so the second record's scripts are checked alone, without the zoom call.
    browser->scripts.clear();
    window->WMCopyData(1, record(47.5, -122.25, 95));
    EXPECT_EQ(mapScripts(),
              (QStringList{kPanTo, QStringLiteral("removePlane()"), planeCall("plane100.png")}));
    EXPECT_EQ(window->aircraft().AircraftLat(), 47.5);
    EXPECT_EQ(window->aircraft().AircraftLon(), -122.25);
    EXPECT_EQ(window->aircraft().AircraftHeading(), 95);
}

TEST_F(LinkTest, RecordsAreKeptButNotDrawnWhileTheMapCannotShowThem) {
    connectWithPage();
    // The first press hides the map; the second, below, shows it again.
    window->hkShowHidePress(); // hidden
    window->WMCopyData(1, record(47.5, -122.25, 10));
    EXPECT_TRUE(browser->scripts.isEmpty());
    EXPECT_EQ(window->aircraft().AircraftLat(), 47.5);
    window->hkShowHidePress();

    // A busy page takes no scripts, yet the record is still stored.
    browser->busy = true;
    window->WMCopyData(1, record(48, -121, 20));
    EXPECT_TRUE(browser->scripts.isEmpty());
    EXPECT_EQ(window->aircraft().AircraftLat(), 48.0);
    EXPECT_EQ(window->aircraft().AircraftHeading(), 20);
    browser->busy = false;

    // Four scripts: the zoom was never sent, because no earlier record was drawn.
    window->WMCopyData(1, record(47.5, -122.25, 10));
    // The first record drawn sets the zoom flown at.
    EXPECT_EQ(mapScripts().size(), 4);
}

TEST_F(LinkTest, BadRecordsAreDropped) {
    connectWithPage();
    window->WMCopyData(1, record(47.5, -122.25, 90));
    browser->scripts.clear();
    // Snapshot of the stored record bytes, compared after all the bad records below.
    const TAircraftData before = window->aircraft().AircraftData();

    // Wrong dwData, a record cut to 135 bytes and an empty one are all answered 0 and change
    // nothing.
    EXPECT_EQ(window->WMCopyData(2, record(1, 2, 3)), 0);
    EXPECT_EQ(window->WMCopyData(1, record(1, 2, 3).left(135)), 0);
    EXPECT_EQ(window->WMCopyData(1, QByteArray()), 0);
    {
        // A position that is no place on earth is never drawn nor kept; a run of
        // them is logged once.
        const WarningLog warnings;
        const double nan = std::nan("");
        const double inf = std::numeric_limits<double>::infinity();
        // NaN, infinities, latitudes beyond plus or minus 90 and longitudes beyond plus or minus
        // 180.
        const std::pair<double, double> positions[] = {{nan, 1},  {1, nan}, {inf, 1},   {1, -inf},
                                                       {90.5, 1}, {-91, 1}, {1, 180.5}, {1, -200}};
        for (const auto& [lat, lon] : positions) {
            EXPECT_EQ(window->WMCopyData(1, record(lat, lon, 3)), 0);
        }
        // Eight bad positions in a row give one warning, not eight.
        EXPECT_EQ(WarningLog::messages().size(), 1);
    }
    EXPECT_TRUE(browser->scripts.isEmpty());
    EXPECT_EQ(window->aircraft().AircraftData().bytes, before.bytes);

    // A heading that is no usable number keeps the last one; the position still moves.
    for (double heading : {std::nan(""), 1e12, -std::numeric_limits<double>::infinity()}) {
        window->WMCopyData(1, record(47.5, -122.25, heading));
        // 90 is the heading kept from the record sent before the bad ones.
        EXPECT_EQ(window->aircraft().AircraftHeading(), 90);
        EXPECT_EQ(mapScripts().back(), planeCall("plane90.png"));
    }
}

TEST_F(LinkTest, TrackingButtonSwitchesBothWaysButNotDuringALoad) {
    connectWithPage();
    auto* button = child<QPushButton>("btnConnectSkyplot");
    window->btnConnectSkyplotClick();
    EXPECT_EQ(button->text(), QStringLiteral("+ CONN"));
    EXPECT_TRUE(child("pnlSkyplotDisc")->isVisible());
    EXPECT_FALSE(window->connection().IsConnected());
    // Switching off removes the marker and runs no other script.
    EXPECT_EQ(browser->scripts, QStringList{QStringLiteral("removePlane()")});

    window->WMCopyData(1, record(47.5, -122.25, 0));
    // Latitude 0.0 shows the record was not even stored while tracking is off, unlike a hidden
    // map.
    EXPECT_EQ(window->aircraft().AircraftData().Latitude(), 0.0); // dropped while off

    browser->busy = true;
    // While the page is busy the press is ignored and the button keeps its text.
    window->btnConnectSkyplotClick();
    EXPECT_EQ(button->text(), QStringLiteral("+ CONN"));
    browser->busy = false;

    window->btnConnectSkyplotClick();
    EXPECT_EQ(button->text(), QStringLiteral("- DISC"));
    EXPECT_FALSE(child("pnlSkyplotDisc")->isVisible());
    EXPECT_TRUE(window->connection().IsConnected());
    window->WMCopyData(1, record(47.5, -122.25, 0));
    // contains, not equality: scripts were not cleared, so earlier ones remain in the list.
    EXPECT_TRUE(mapScripts().contains(planeCall("plane0.png")));
}

TEST_F(LinkTest, RecordsArriveOverTheBusEvenInsideAWait) {
    connectWithPage();
    const platform::WindowHandle target = window->windowHandle32();
    std::optional<std::int64_t> answer;
    std::atomic<bool> answered{false};
    // sendMessage blocks this thread until the window answers, so it runs off the main thread.
    std::thread sender([&] {
        platform::BusMessage message;
        message.message = platform::WM_COPYDATA;
        message.dwData = 1;
        message.data = record(47.5, -122.25, 355);
        answer = platform::sendMessage(target, message);
        answered = true;
    });
    // The record is answered from inside a wait, as inside a notice.
    QElapsedTimer waiting;
    waiting.start();
    // The main thread waits in platform::Pause, and the record must still be answered from inside
    // it; the loop gives up after 20 s.
    while (!answered && waiting.elapsed() < 20000) {
        platform::Pause(10);
    }
    // Joining before the answer would block the thread that must give it.
    EXPECT_TRUE(answered);
    sender.join();
    // The bus carries the window's answer back, and it equals WMCopyData's 0.
    EXPECT_EQ(answer, std::optional<std::int64_t>(0));
    EXPECT_EQ(mapScripts(),
              (QStringList{kPanTo, QStringLiteral("removePlane()"), planeCall("plane0.png"),
                           QStringLiteral("map.setZoom(10)")}));
}

TEST_F(LinkTest, HostilePeersLeaveTheWindowResponsive) {
    connectWithPage();
    const platform::WindowHandle target = window->windowHandle32();

    // runWhileServing keeps the window serving its bus while the helper sends bytes and hangs up;
    // it must report success.
    auto sendRaw = [&](const QByteArray& bytes) {
        EXPECT_TRUE(runWhileServing([&] { sendRawAndHangUp(target, bytes); }));
    };

    platform::BusMessage copy;
    copy.message = platform::WM_COPYDATA;
    copy.dwData = 1;
    copy.data = record(1, 2, 3);
    QByteArray wrongMagic = platform::encodeRequest(copy);
    // Only the first byte of a good request is changed.
    wrongMagic[0] = 'X';
    QByteArray huge = platform::encodeRequest(copy);
    // A good request cut to 36 bytes with four 0xff bytes appended.
    huge.truncate(36);
    huge.append(QByteArray("\xff\xff\xff\xff", 4));
    sendRaw(wrongMagic);
    sendRaw(huge);
    // A good request cut off after 60 bytes.
    sendRaw(platform::encodeRequest(copy).left(60));
    EXPECT_TRUE(browser->scripts.isEmpty());

    std::optional<std::int64_t> answer;
    // After the three broken requests, a good one must still be answered and drawn.
    EXPECT_TRUE(runWhileServing([&] {
        copy.data = record(47.5, -122.25, 100);
        answer = platform::sendMessage(target, copy);
    }));
    EXPECT_TRUE(answer);
    EXPECT_EQ(mapScripts().size(), 4); // with the zoom flown at
}

TEST_F(LinkTest, ReloadQuestionYesResetsControlsAndLoadsThePageAgain) {
    connectWithPage();
    window->rgMapTypeClick(2);
    auto* satellite = child<QRadioButton>("rgMapType_SATELLITE");
    satellite->setChecked(true);
    auto* zoom = child<QSpinBox>("seZoom");
    // Zoom goes from 2 to 3 here, so the reset to 2 below shows.
    window->btnSkyplotZoomInClick();
    EXPECT_EQ(zoom->value(), 3);

    emit browser->refreshRequest();
    EXPECT_TRUE(child("pnlReloadSkyplot")->isVisible());
    // The refresh request only asks; nothing is reloaded yet.
    EXPECT_EQ(browser->refreshes, 0);
    // Answering no hides the question and loads nothing.
    window->imgReloadSkyplotNoClick();
    EXPECT_FALSE(child("pnlReloadSkyplot")->isVisible());
    EXPECT_EQ(browser->navigations.size(), 1);

    emit browser->refreshRequest();
    window->imgReloadSkyplotYesClick();
    EXPECT_FALSE(child("pnlReloadSkyplot")->isVisible());
    EXPECT_TRUE(child<QRadioButton>("rgMapType_TERRAIN")->isChecked());
    EXPECT_EQ(zoom->value(), 2);
    // The toolbar index keeps the SATELLITE value 2 set above; the reset changes the radio group
    // and the zoom, not this index.
    EXPECT_EQ(window->toolBar().MapTypeIndex(), 2);
    EXPECT_EQ(browser->navigations.size(), 2);
    // The page is loaded again from the same URL as the first time.
    EXPECT_EQ(browser->navigations.back(), GetMapPageUrl(window->appFolder()));
}

TEST_F(LinkTest, LoadingBarStaysASecondAfterEachCompletedDownload) {
    connectWithPage();
    auto* bar = child("pnlLoadingSkyplot");
    emit browser->downloadBegin();
    EXPECT_TRUE(bar->isVisible());
    bool shownDuringWait = false;
    // Fires while the completion handler is still waiting, to see the bar shown mid-wait.
    QTimer::singleShot(scaled(500), [&] { shownDuringWait = bar->isVisible(); });
    QElapsedTimer clock;
    clock.start();
    // The emit returns only after the handler's wait, which the elapsed check shows is at least a
    // scaled second.
    emit browser->downloadComplete();
    EXPECT_GE(clock.elapsed(), scaled(1000));
    EXPECT_TRUE(shownDuringWait);
    EXPECT_FALSE(bar->isVisible());
}

TEST_F(LinkTest, ShowingTheVisibleMapPanelChangesNothing) {
    connectWithPage();
    QWidget* panel = child("pnlSkyplot");
    panel->setGeometry(60, 70, 100, 100); // moved by hand: must stay so
    // Showing the panel that is already visible must keep its hand-set geometry.
    window->ShowMapPanel(panel);
    EXPECT_EQ(panel->geometry(), QRect(60, 70, 100, 100));
    EXPECT_TRUE(panel->isVisible());
}

// The group raises its handler only when the user chooses another type.
TEST_F(LinkTest, ClickingTheChosenMapTypeDoesNothing) {
    connectWithPage();
    auto* roads = child<QRadioButton>("rgMapType_ROADS");
    // The click lands near the button's left edge, halfway down, where the radio indicator is.
    QTest::mouseClick(roads, Qt::LeftButton, {}, QPoint(5, roads->height() / 2));
    // Choosing ROADS sends one map-type script and sets the toolbar index to 1.
    EXPECT_EQ(browser->scripts,
              QStringList{QStringLiteral("map.setMapTypeId(google.maps.MapTypeId.ROADMAP)")});
    EXPECT_EQ(window->toolBar().MapTypeIndex(), 1);
    // A second click on the chosen button sends nothing.
    QTest::mouseClick(roads, Qt::LeftButton, {}, QPoint(5, roads->height() / 2));
    EXPECT_EQ(browser->scripts.size(), 1);

    // After a full reload the group shows TERRAIN while the page still has
    // ROADS; clicking TERRAIN during the next load changes nothing.
    window->imgReloadSkyplotYesClick();
    // With the page busy, clicking TERRAIN, which the group already shows after the reload,
    // changes neither the index nor the page.
    browser->busy = true;
    auto* terrain = child<QRadioButton>("rgMapType_TERRAIN");
    QTest::mouseClick(terrain, Qt::LeftButton, {}, QPoint(5, terrain->height() / 2));
    EXPECT_TRUE(terrain->isChecked());
    EXPECT_EQ(window->toolBar().MapTypeIndex(), 1);
    EXPECT_EQ(browser->scripts.size(), 1);
}

TEST_F(LinkTest, MapControlsRespectTheBusyPage) {
    connectWithPage();
    auto* zoom = child<QSpinBox>("seZoom");
    window->rgMapTypeClick(2);
    EXPECT_EQ(mapScripts().back(),
              QStringLiteral("map.setMapTypeId(google.maps.MapTypeId.SATELLITE)"));
    EXPECT_EQ(window->toolBar().MapTypeIndex(), 2);

    browser->scripts.clear();
    // While busy, a type change and both zoom buttons are refused: no scripts, the group goes back
    // to SATELLITE and the zoom stays 2.
    browser->busy = true;
    child<QRadioButton>("rgMapType_HYBRID")->setChecked(true);
    window->rgMapTypeClick(3);
    window->btnSkyplotZoomInClick();
    window->btnSkyplotZoomOutClick();
    EXPECT_TRUE(browser->scripts.isEmpty());
    EXPECT_TRUE(child<QRadioButton>("rgMapType_SATELLITE")->isChecked());
    EXPECT_EQ(zoom->value(), 2);
    browser->busy = false;

    // At either limit the counter stays and the page is still asked to zoom.
    const struct {
        const char* name;
        void (TfrmMain_Skyplot::*click)();
        int limit;
        const char* script;
    } limits[] = {
        {"in", &TfrmMain_Skyplot::btnSkyplotZoomInClick, 20, "zoomIn()"},
        {"out", &TfrmMain_Skyplot::btnSkyplotZoomOutClick, 1, "zoomOut()"},
    };
    for (const auto& c : limits) {
        SCOPED_TRACE(c.name);
        zoom->setValue(c.limit);
        browser->scripts.clear();
        (window.get()->*c.click)();
        EXPECT_EQ(zoom->value(), c.limit);
        EXPECT_EQ(browser->scripts, QStringList{QString::fromLatin1(c.script)});
    }
    zoom->setValue(11); // as a chart sets it
    // The change handler, not setValue alone, sends the new zoom to the page.
    window->seZoomChange();
    EXPECT_EQ(mapScripts().back(), QStringLiteral("map.setZoom(11)"));
}
