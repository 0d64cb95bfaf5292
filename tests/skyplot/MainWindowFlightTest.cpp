// The flight as it goes, with a recording browser: the zoom flown at, looking
// around and coming back, the flown track on the page and on disk, and the
// progress line.

#include "MainWindowFixture.h"
#include "platform/Registry.h"
#include "skyplot/FlightOnMap.h"
#include "skyplot/MapOverlay.h"
#include "skyplot/ShellFileList.h"
#include "skyplot/TrackDrawing.h"
#include "support/WarningLog.h"

#include <QDirIterator>
#include <QPushButton>
#include <QSpinBox>

using namespace vtl;
using namespace vtl::test;
using namespace vtl::skyplot;

namespace {

// This is the registry key under which the window stores FlightZoom, the zoom flown at.
const QString kFlightKey = QStringLiteral("Software\\Vantrelle\\Skyplot");

// The helpers feed records through WMCopyData. m_now is the time both window clocks read once
// useTestClocks has run; before that, the records are timed by the window's own clocks.
class FlightTest : public MainWindowTest {
protected:
    // Records 50 ms apart by the window's clocks, from 47.5 N 122.25 W north
    // at about 430 kt, or east at about 290 kt.
    void fly(int count) { flyOn(count, 0.0001, 0); }
    void flyEast(int count) { flyOn(count, 0, 0.0001); }
    // Each record first advances the clock by 50 ms and then sends the current position before
    // stepping, so the first record is exactly 47.5, -122.25. A step of 0.0001 degrees of latitude
    // is about 11 m per 50 ms, or roughly 430 kt.
    void flyOn(int count, double north, double east) {
        for (int i = 0; i < count; ++i) {
            m_now += 50;
            // The heading is 90 only when stepping east, and 0 otherwise.
            window->WMCopyData(1, record(47.5 + m_north, -122.25 + m_east, east > 0 ? 90 : 0));
            m_north += north;
            m_east += east;
        }
    }
    // Both clocks return m_now, so track and speed time advance only as records are flown, 50 ms
    // at a time.
    void useTestClocks() {
        window->flight().setClocks([this] { return m_now; }, [this] { return m_now; });
    }
    QStringList trackScripts() const {
        QStringList kept;
        for (const QString& script : browser->scripts) {
            if (isTrackScript(script)) {
                kept.append(script);
            }
        }
        return kept;
    }
    // This opens the same registry.json that open() gave the window, so the test reads what the
    // window wrote.
    platform::Registry registry() const {
        return platform::Registry(root.filePath(QStringLiteral("registry.json")));
    }
    QAbstractButton* recentre() const { return child<QAbstractButton>("btnRecentre"); }

    qint64 m_now = 1'700'000'000'000;
    double m_north = 0;
    double m_east = 0;
};

} // namespace

TEST_F(FlightTest, TheFirstRecordAfterAPageShowsTheZoomFlownAt) {
    const struct {
        const char* name;
        std::optional<std::uint32_t> stored;
        QString zoom;
    } cases[] = {
        {"first flight", std::nullopt, QStringLiteral("map.setZoom(10)")},
        {"flown at 14", 14, QStringLiteral("map.setZoom(14)")},
        {"a stored 0 is no zoom", 0, QStringLiteral("map.setZoom(10)")},
        {"a stored 99 is no zoom", 99, QStringLiteral("map.setZoom(10)")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Removing the registry file gives each case a fresh store, with no zoom left from the
        // previous case.
        QFile::remove(root.filePath(QStringLiteral("registry.json")));
        if (c.stored) {
            platform::Registry store = registry();
            ASSERT_TRUE(store.createKey(kFlightKey));
            ASSERT_TRUE(store.writeNumber(kFlightKey, QStringLiteral("FlightZoom"), *c.stored));
        }
        // The window is reset before the simulator, the same order the fixture's members keep, so
        // the window never waits on a simulator that is already gone.
        window.reset();
        simulator.reset();
        connectToSimulator();
        browser->scripts.clear();
        fly(2);
        EXPECT_EQ(mapScripts().count(c.zoom), 1);
        // "map.setZoom(" is 12 characters long, so for example "map.setZoom(14)" becomes "14)" and
        // then 14 after chopping the bracket.
        EXPECT_EQ(window->findChild<QSpinBox*>(QStringLiteral("seZoom"))->value(),
                  c.zoom.mid(12).chopped(1).toInt());
        // A new page (a reload) shows it once more, at its first record.
        browser->load();
        browser->scripts.clear();
        fly(2);
        EXPECT_EQ(mapScripts().count(c.zoom), 1);
    }
}

TEST_F(FlightTest, TheZoomFlownAtIsKeptAcrossSessions) {
    connectToSimulator();
    fly(1);
    window->btnSkyplotZoomInClick();
    window->btnSkyplotZoomInClick();
    // Starting from the default 10, two zoom-ins give 12, stored at once while records are being
    // drawn.
    EXPECT_EQ(registry().readNumber(kFlightKey, QStringLiteral("FlightZoom")),
              std::optional<std::uint32_t>(12));
    // Zooms made while no records are drawn are no zoom flown at.
    window->btnConnectSkyplotClick();
    window->btnSkyplotZoomOutClick();
    EXPECT_EQ(registry().readNumber(kFlightKey, QStringLiteral("FlightZoom")),
              std::optional<std::uint32_t>(12));

    // A new window and connection must start at the stored 12.
    window.reset();
    simulator.reset();
    connectToSimulator();
    browser->scripts.clear();
    fly(1);
    EXPECT_TRUE(mapScripts().contains(QStringLiteral("map.setZoom(12)")));
}

TEST_F(FlightTest, ADragStopsFollowingAndTheRecentreControlBringsTheAircraftBack) {
    connectToSimulator();
    fly(1);
    EXPECT_FALSE(recentre()->isVisible());

    // A click, and a move too short to drag, leave the map following.
    dragMap(0);
    dragMap(2);
    EXPECT_TRUE(window->aircraft().IsFollowing());

    dragMap(40);
    EXPECT_FALSE(window->aircraft().IsFollowing());
    EXPECT_TRUE(recentre()->isVisible());
    browser->scripts.clear();
    fly(1);
    // The marker still moves; the map stays where the user put it.
    EXPECT_EQ(mapScripts(), (QStringList{QStringLiteral("removePlane()"), mapScripts().value(1)}));
    EXPECT_TRUE(mapScripts().value(1).startsWith(QStringLiteral("drawPlaneMarker(")));

    // Zooming looks closer without following again.
    window->btnSkyplotZoomInClick();
    browser->scripts.clear();
    fly(1);
    EXPECT_FALSE(mapScripts().join(QLatin1Char(' ')).contains(QStringLiteral("map.panTo")));

    browser->scripts.clear();
    recentre()->click();
    EXPECT_FALSE(recentre()->isVisible());
    // Recentring alone sends exactly one pan and hides the control.
    ASSERT_EQ(mapScripts().size(), 1);
    EXPECT_TRUE(mapScripts().front().startsWith(QStringLiteral("map.panTo(")));
    browser->scripts.clear();
    fly(1);
    EXPECT_TRUE(mapScripts().front().startsWith(QStringLiteral("map.panTo(")));
}

TEST_F(FlightTest, ZoomingWhileFollowingKeepsFollowing) {
    connectToSimulator();
    fly(1);
    window->btnSkyplotZoomInClick();
    // An in-and-out pair returns to the same zoom and must not count as looking around.
    window->btnSkyplotZoomOutClick();
    EXPECT_TRUE(window->aircraft().IsFollowing());
    browser->scripts.clear();
    fly(1);
    EXPECT_TRUE(mapScripts().front().startsWith(QStringLiteral("map.panTo(")));
}

TEST_F(FlightTest, ADragWithoutRecordsIsNoLookingAround) {
    connectToSimulator();
    window->btnConnectSkyplotClick(); // "+ CONN": nothing followed
    dragMap(40);
    EXPECT_TRUE(window->aircraft().IsFollowing());
    EXPECT_FALSE(recentre()->isVisible());
}

TEST_F(FlightTest, ANewPageFollowsTheAircraftAgain) {
    connectToSimulator();
    fly(1);
    dragMap(40);
    browser->load();
    EXPECT_TRUE(window->aircraft().IsFollowing());
    EXPECT_FALSE(recentre()->isVisible());
}

TEST_F(FlightTest, TheTrackGoesToThePageAsItIsKept) {
    connectToSimulator();
    useTestClocks();
    browser->load(); // the page gets the track it holds: none
    EXPECT_EQ(trackScripts(), QStringList{QStringLiteral("drawTrack([])")});
    browser->scripts.clear();

    fly(40);     // straight north: nothing kept but the start
    flyEast(10); // a turn east keeps the corner
    const QStringList sent = trackScripts();
    EXPECT_TRUE(std::any_of(sent.begin(), sent.end(), [](const QString& s) {
        return s.startsWith(QStringLiteral("extendTrack("));
    }));
    // The open end follows a few times a second, not with every record.
    const auto ends = std::count_if(sent.begin(), sent.end(), [](const QString& s) {
        return s.startsWith(QStringLiteral("moveTrackEnd("));
    });
    EXPECT_GE(ends, 2);
    // The upper bound is 50 records × 50 ms = 2500 ms of test clock divided by the open-end
    // interval, plus one for the first move.
    EXPECT_LE(ends, 50 * 50 / TrackDrawing::kOpenEndIntervalMs + 1);

    // A new page gets the whole track at once.
    browser->scripts.clear();
    browser->load();
    ASSERT_FALSE(trackScripts().isEmpty());
    // The whole track starts at the first record, 47.5, written with seven decimals.
    EXPECT_TRUE(trackScripts().front().startsWith(QStringLiteral("drawTrack([[[47.5000000")))
        << trackScripts().front().left(80).toStdString();
}

TEST_F(FlightTest, AHiddenTrackSendsNothingAndComesBackWhole) {
    connectToSimulator();
    useTestClocks();
    fly(20);
    window->flight().btnTrackClick();
    EXPECT_TRUE(child("pnlTrack")->isVisible());
    // Twenty records straight north keep only two points. Their 950 ms span, from 50 to 1000 on
    // the test clock, shows as 0 min.
    EXPECT_EQ(child<QLabel>("lbTrackSummary")->text(), QStringLiteral("2 points over 0 min"));

    browser->scripts.clear();
    child<QPushButton>("btnTrackShow")->click();
    // The button now offers to show the track again. One clearTrack() takes the track off, and
    // nothing further is sent while it is hidden.
    EXPECT_EQ(child<QPushButton>("btnTrackShow")->text(), QStringLiteral("Show"));
    EXPECT_EQ(trackScripts(), QStringList{QStringLiteral("clearTrack()")});
    browser->scripts.clear();
    fly(20);
    EXPECT_TRUE(trackScripts().isEmpty());

    child<QPushButton>("btnTrackShow")->click();
    ASSERT_FALSE(trackScripts().isEmpty());
    EXPECT_TRUE(trackScripts().front().startsWith(QStringLiteral("drawTrack([[[47.5000000")));
}

TEST_F(FlightTest, ClearingAsksFirst) {
    // The track file has to be set before connectToSimulator, because open() hands it to the
    // window.
    trackFile = root.filePath(QStringLiteral("data/track.txt"));
    connectToSimulator();
    useTestClocks();
    fly(5);
    // The answer No comes first and must keep the track; then Yes clears it. Each click must ask
    // exactly once.
    for (const auto answer : {platform::MessageResult::No, platform::MessageResult::Yes}) {
        platform::ScopedMessageBoxAnswerer answerer(
            [answer](const platform::MessageBoxRequest&) { return answer; });
        browser->scripts.clear();
        child<QPushButton>("btnTrackClear")->click();
        ASSERT_EQ(answerer.requests().size(), 1U);
        const bool cleared = answer == platform::MessageResult::Yes;
        EXPECT_EQ(trackScripts().contains(QStringLiteral("clearTrack()")), cleared);
        EXPECT_EQ(window->flight().track().track().latest().has_value(), !cleared);
    }
    // Cleared in the store as well, at once.
    window.reset();
    simulator.reset();
    connectToSimulator();
    browser->load();
    EXPECT_FALSE(window->flight().track().track().latest().has_value());
}

TEST_F(FlightTest, TheTrackOutlivesTheWindow) {
    trackFile = root.filePath(QStringLiteral("data/track.txt"));
    connectToSimulator();
    useTestClocks();
    fly(30);
    window->WMCopyData(1, record(47.6, -122.1, 90));
    // The snapshot is taken before the window is destroyed, so that it can be compared with what a
    // new window reads from the file.
    const flight::TrackSegments flown = window->flight().track().track().snapshot();
    window.reset(); // written at the end
    simulator.reset();
    ASSERT_TRUE(QFileInfo::exists(trackFile));

    connectToSimulator();
    // Read when the map first needs it, not while the window is made.
    EXPECT_TRUE(window->flight().track().track().snapshot().isEmpty());
    browser->scripts.clear();
    browser->load();
    EXPECT_EQ(window->flight().track().track().snapshot(), flown);
    EXPECT_TRUE(trackScripts().front().startsWith(QStringLiteral("drawTrack([[[47.5000000")));
}

TEST_F(FlightTest, ADamagedStoreIsSetAsideWithANotice) {
    trackFile = root.filePath(QStringLiteral("data/track.txt"));
    const QByteArray junk = "vantrelle-track 1\nsegment\n47.5 north 1700000000000\n";
    writeFile(trackFile, junk);
    WarningLog warnings;
    connectToSimulator();
    EXPECT_FALSE(window->flight().track().track().latest().has_value());
    // The notice comes once the page's handler is done, and goes again.
    QStringList notices;
    QTimer sampler;
    QObject::connect(&sampler, &QTimer::timeout, [&] {
        if (noticeShown() && !notices.contains(noticeText())) {
            notices.append(noticeText());
        }
    });
    // The notice can appear and go quickly, so sampling runs every millisecond and records each
    // distinct text once.
    sampler.start(1);
    browser->load();
    // This waits up to 10 s for the notice to have been seen and then hidden.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !notices.isEmpty() && !noticeShown(); }, 10000));
    EXPECT_TRUE(notices.contains(QStringLiteral("Stored track unreadable, set aside!")));
    EXPECT_TRUE(warnings.messages().join(QLatin1Char('\n')).contains(QStringLiteral("line 3")));

    QStringList setAside;
    for (QDirIterator it(QFileInfo(trackFile).path()); it.hasNext();) {
        const QString path = it.next();
        // The damaged file is kept under a track.damaged- name; exactly one such file must exist,
        // holding the original bytes unchanged.
        if (QFileInfo(path).fileName().startsWith(QStringLiteral("track.damaged-"))) {
            setAside.append(path);
        }
    }
    ASSERT_EQ(setAside.size(), 1);
    QFile kept(setAside.front());
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), junk);
}

TEST_F(FlightTest, ExportWritesTheTrackWhereTheUserChose) {
    connectToSimulator();
    useTestClocks();
    fly(10);
    const QString target = root.filePath(QStringLiteral("export/flight.gpx"));
    QDir().mkpath(QFileInfo(target).path());
    const struct {
        const char* name;
        QString chosen;
        QString notice;
    } cases[] = {
        {"cancelled", QString(), QString()},
        {"a folder that is not there", root.filePath(QStringLiteral("nowhere/x/flight.gpx")),
         QStringLiteral("Unable to export the track!")},
        {"chosen", target, QStringLiteral("Track exported...")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QString suggested;
        // The chooser records the path the window suggests and returns the case's choice in place
        // of a dialog.
        window->flight().setExportFileChooser([&](const QString& path) {
            suggested = path;
            return c.chosen;
        });
        const QStringList notices =
            noticesDuring([&] { child<QPushButton>("btnTrackExport")->click(); });
        EXPECT_TRUE(suggested.endsWith(QStringLiteral(".gpx")));
        EXPECT_EQ(notices, c.notice.isEmpty() ? QStringList() : QStringList{c.notice});
    }
    QFile written(target);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // Only the chosen case writes the target file, whose points begin at the first record's 47.5.
    EXPECT_TRUE(written.readAll().contains("<trkpt lat=\"47.5"));
}

TEST_F(FlightTest, TheProgressLineShowsWhileRecordsAreDrawn) {
    // The plan's second waypoint lies due north on the flown longitude, so after loading it the
    // progress line can name NORTH.
    writeFile(xplaneFile(QStringLiteral("Output/FMS Plans/north.fms")),
              "I\r\n3 version\r\n1\r\n2\r\n"
              "1 KSEA 0.000000 47.449 -122.25\r\n"
              "11 NORTH 0.000000 48.5 -122.25\r\n");
    connectToSimulator();
    useTestClocks();
    auto* line = child<QLabel>("lbProgress");
    EXPECT_FALSE(line->isVisible());
    fly(40);
    ASSERT_TRUE(line->isVisible());
    // Forty records north at roughly 430 kt show a ground speed beginning with 43.
    EXPECT_TRUE(line->text().startsWith(QStringLiteral("GS 43"))) << line->text().toStdString();

    window->btnPlanBoxSkyplotClick();
    auto* list = child<ShellFileList>("shlstFlightPlanSkyplot");
    list->refresh();
    list->setCurrentItem(list->findItems(QStringLiteral("north.fms"), Qt::MatchExactly).front());
    window->btnFPLoadSkyplotClick();
    EXPECT_TRUE(line->text().contains(QStringLiteral("NORTH"))) << line->text().toStdString();
    // The line keeps to the top row between the page's zoom buttons (up to
    // 54 px) and the window's own controls (from 436 px), clear of the credits.
    EXPECT_LE(line->geometry().bottom(), 40);
    EXPECT_GE(line->x(), 54);
    EXPECT_LE(line->geometry().right(), 436);

    window->btnFPClearSkyplotClick();
    // Clearing the plan removes the waypoint from the line, and "+ CONN" hides the line, since no
    // records are drawn any more.
    EXPECT_FALSE(line->text().contains(QStringLiteral("NORTH")));
    window->btnConnectSkyplotClick();
    EXPECT_FALSE(line->isVisible());
}
