// The replay against a clock the test moves: positions follow the track in
// its own time from the first map registration, and it ends or starts over.

#include "BridgeHarness.h"
#include "simbridge/ReplaySource.h"

#include <QFile>
#include <QSignalSpy>
#include <QTimer>
#include <vector>

using namespace vtl;
using namespace vtl::simbridge;
using namespace vtl::test;

namespace {

// Ten seconds north from 47°, then ten seconds east.
Track testTrack() {
    return Track({{100, {47, -122, 0}}, {110, {48, -122, 0}}, {120, {48, -121, 90}}});
}

class Replay : public ::testing::Test {
protected:
    ReplaySettings settings(bool loop) {
        ReplaySettings s;
        s.name = QStringLiteral("test track");
        s.loop = loop;
        s.perSecond = 1; // the timer seldom fires: the test moves time itself
        s.clock = [this] { return now; };
        return s;
    }

    SteadyTime now{std::chrono::hours(1)};
};

} // namespace

TEST_F(Replay, WaitsForAMapThenFollowsTheTrackInItsTime) {
    ReplaySource source(testTrack(), settings(false));
    std::vector<Position> given;
    QObject::connect(&source, &PositionSource::position,
                     [&](const Position& p) { given.push_back(p); });
    QSignalSpy finished(&source, &PositionSource::finished);
    QString error;
    ASSERT_TRUE(source.start(&error));
    now += 30s; // no map yet: the replay has not begun
    source.advance();
    EXPECT_TRUE(given.empty());
    EXPECT_FALSE(source.playing());

    source.mapRegistered();
    ASSERT_EQ(given.size(), 1U);
    EXPECT_EQ(given.back(), (Position{47, -122, 0}));
    const struct {
        std::chrono::milliseconds at;
        Position expected;
    } steps[] = {
        {2500ms, {47.25, -122, 0}}, {10s, {48, -122, 0}},  {15s, {48, -121.5, 45}},
        {19s, {48, -121.1, 81}},    {20s, {48, -121, 90}},
    };
    const SteadyTime start = now;
    for (const auto& step : steps) {
        now = start + step.at;
        source.advance();
        ASSERT_FALSE(given.empty());
        EXPECT_NEAR(given.back().lat, step.expected.lat, 1e-9) << step.at.count();
        EXPECT_NEAR(given.back().lon, step.expected.lon, 1e-9) << step.at.count();
        EXPECT_NEAR(given.back().heading, step.expected.heading, 1e-9) << step.at.count();
    }
    EXPECT_EQ(finished.count(), 1);
    EXPECT_FALSE(source.playing());
    // Over: no more positions, and a second registration does not start it again.
    const std::size_t count = given.size();
    now += 5s;
    source.advance();
    source.mapRegistered();
    EXPECT_EQ(given.size(), count);
}

TEST_F(Replay, LoopsFromTheStart) {
    ReplaySource source(testTrack(), settings(true));
    std::vector<Position> given;
    QObject::connect(&source, &PositionSource::position,
                     [&](const Position& p) { given.push_back(p); });
    QSignalSpy finished(&source, &PositionSource::finished);
    source.mapRegistered();
    const SteadyTime start = now;
    now = start + 25s; // 5 s into the second round
    source.advance();
    EXPECT_NEAR(given.back().lat, 47.5, 1e-9);
    now = start + 3600s + 15s;
    source.advance();
    EXPECT_NEAR(given.back().lon, -121.5, 1e-9);
    EXPECT_EQ(finished.count(), 0);
    EXPECT_TRUE(source.playing());
    // Later registrations (the map reconnecting) do not restart it.
    source.mapRegistered();
    EXPECT_NEAR(given.back().lon, -121.5, 1e-9);
}

TEST_F(Replay, TheTimerPacesItWithoutTheTestsHelp) {
    PrivateBus bus;
    ReplaySettings paced = settings(false);
    paced.perSecond = 50;
    ReplaySource source(testTrack(), paced);
    int given = 0;
    QObject::connect(&source, &PositionSource::position, [&] { ++given; });
    source.mapRegistered();
    ASSERT_TRUE(waitUntil([&] { return given >= 5; }, kHangLimit));
    source.stop();
    const int stopped = given;
    // A stopped replay's timer is off: a marker timer of the same rate runs
    // several times while the replay gives nothing more.
    int ticks = 0;
    QTimer marker;
    QObject::connect(&marker, &QTimer::timeout, [&] { ++ticks; });
    marker.start(20ms);
    ASSERT_TRUE(waitUntil([&] { return ticks >= 5; }, kHangLimit));
    EXPECT_EQ(given, stopped);
}

TEST_F(Replay, EndsTheBridgeOnceTheLastRecordIsAnswered) {
    PrivateBus bus;
    MapPeer map;
    MapLink link;
    ReplaySource source(testTrack(), settings(false));
    Bridge bridge(source, link, BridgeSettings{0, steadyClock()});
    QSignalSpy finished(&bridge, &Bridge::finished);
    ASSERT_TRUE(registerMap(map, link));
    ASSERT_TRUE(waitUntil([&] { return map.recordCount() >= 1; }, kHangLimit));
    EXPECT_EQ(map.records().front().lat, 47);
    now += 60s;
    source.advance();
    ASSERT_TRUE(waitUntil([&] { return finished.count() == 1; }, kHangLimit));
    ASSERT_GE(map.recordCount(), 2U);
    EXPECT_EQ(map.records().back().lat, 48);
    EXPECT_EQ(map.records().back().lon, -121);
}

TEST_F(Replay, TrackFilesThatWillNotLoadSayWhereAndWhy) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bad.txt"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("0 47 -122 0\n1 47 -122\n");
    file.close();
    const auto bad = loadTrack(path);
    ASSERT_TRUE(std::holds_alternative<QString>(bad));
    EXPECT_TRUE(std::get<QString>(bad).startsWith(path + QStringLiteral(", line 2: ")))
        << std::get<QString>(bad).toStdString();
    const auto missing = loadTrack(dir.filePath(QStringLiteral("missing.txt")));
    ASSERT_TRUE(std::holds_alternative<QString>(missing));
    EXPECT_TRUE(std::get<QString>(missing).contains(QLatin1String("cannot open")));
}
