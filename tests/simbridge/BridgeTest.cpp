// The bridge between any source and the map window: the rate limit, a map that
// goes away and another that registers, the end of a source.

#include "BridgeHarness.h"
#include "shared/PluginProtocol.h"
#include "simbridge/PositionSource.h"
#include "simbridge/StatusReporter.h"

#include <QSignalSpy>

using namespace vtl;
using namespace vtl::simbridge;
using namespace vtl::test;

namespace {

// Hands on whatever the test says, when it says so.
class ScriptedSource : public PositionSource {
public:
    bool start(QString*) override { return true; }
    QString description() const override { return QStringLiteral("script"); }
    void mapRegistered() override { ++registrations; }
    void give(const Position& position) { deliver(position); }
    void end() { emit finished(); }
    int registrations = 0;
};

class BridgeTest : public ::testing::Test {
protected:
    PrivateBus bus;
    ScriptedSource source;
    MapLink link;
};

} // namespace

TEST_F(BridgeTest, ABurstGoesAsFarAsTheAllowanceAndThenTheNewestOnceQuiet) {
    MapPeer map;
    Bridge bridge(source, link, BridgeSettings{20, steadyClock()}); // an allowance of 20
    ASSERT_TRUE(registerMap(map, link));
    EXPECT_EQ(source.registrations, 1);
    // Far faster than 20 a second: all within one interval.
    for (int i = 0; i < 50; ++i) {
        source.give({double(i), -122.0, 90});
    }
    ASSERT_TRUE(waitUntil(
        [&] { return map.recordCount() > 0 && map.records().back().lat == 49 && link.idle(); },
        kHangLimit));
    // The first twenty went at once (the sender passing on the newest of them
    // while one was in flight), the rest but the newest were thinned.
    const auto records = map.records();
    EXPECT_LE(records.front().lat, 19);
    for (std::size_t i = 1; i < records.size(); ++i) {
        EXPECT_GT(records[i].lat, records[i - 1].lat) << "older after newer at " << i;
    }
    // The newest waited for the stream to be quiet for an interval (loosely:
    // the sends' own times vary).
    EXPECT_GE(records.back().at - records.front().at, 30ms);
    EXPECT_EQ(bridge.counters().positions, 50U);
    EXPECT_EQ(bridge.counters().sent, 21U);
    EXPECT_EQ(bridge.counters().thinned, 29U);
    // The sender keeps only the newest while one is in flight.
    EXPECT_EQ(records.size() + bridge.counters().replaced, 21U);
}

TEST_F(BridgeTest, WithoutALimitEveryPositionGoesOrIsReplacedByANewer) {
    MapPeer map;
    Bridge bridge(source, link, BridgeSettings{0, steadyClock()});
    ASSERT_TRUE(registerMap(map, link));
    for (int i = 0; i < 200; ++i) {
        source.give({double(i) / 10, -122.0, 90});
    }
    ASSERT_TRUE(waitUntil([&] { return link.idle() && map.recordCount() > 0; }, kHangLimit));
    ASSERT_TRUE(
        waitUntil([&] { return bridge.counters().answered == map.recordCount(); }, kHangLimit));
    const auto records = map.records();
    // The sender keeps only the newest while one is in flight, never an older.
    for (std::size_t i = 1; i < records.size(); ++i) {
        EXPECT_GT(records[i].lat, records[i - 1].lat);
    }
    EXPECT_EQ(records.back().lat, 19.9);
    EXPECT_EQ(bridge.counters().sent, 200U);
    EXPECT_EQ(records.size() + bridge.counters().replaced, 200U);
}

TEST_F(BridgeTest, AMapThatGoesAwayIsForgottenUntilOneRegisters) {
    Bridge bridge(source, link, BridgeSettings{0, steadyClock()});
    QSignalSpy notes(&bridge, &Bridge::note);
    {
        MapPeer first;
        ASSERT_TRUE(registerMap(first, link));
        source.give({1, 1, 1});
        ASSERT_TRUE(waitUntil([&] { return first.recordCount() == 1; }, kHangLimit));
    }
    // The map closed: the next record goes unanswered and the link lets go.
    source.give({2, 2, 2});
    ASSERT_TRUE(waitUntil([&] { return link.mapWindow() == 0; }, kHangLimit));
    EXPECT_EQ(bridge.counters().lost, 1U);
    ASSERT_TRUE(waitUntil([&] { return link.idle(); }, kHangLimit));
    source.give({3, 3, 3});
    EXPECT_EQ(bridge.counters().sent, 2U) << "nothing is sent without a map";

    MapPeer second;
    ASSERT_TRUE(registerMap(second, link));
    EXPECT_EQ(source.registrations, 2);
    source.give({4, 4, 4});
    ASSERT_TRUE(waitUntil([&] { return second.recordCount() == 1; }, kHangLimit));
    EXPECT_EQ(second.records().front().lat, 4);

    QStringList said;
    for (const auto& arguments : notes) {
        said << arguments.at(0).toString();
    }
    ASSERT_EQ(said.size(), 3) << said.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(said[0].contains(QLatin1String("registered")));
    EXPECT_TRUE(said[1].contains(QLatin1String("did not answer")));
    EXPECT_TRUE(said[2].contains(QString::number(second.handle())));
}

TEST_F(BridgeTest, RegistrationsOtherThanAMapWindowAreRefused) {
    Bridge bridge(source, link, BridgeSettings{0, steadyClock()});
    const auto registerMessage =
        platform::registerWindowMessage(protocol::kRegisterWindowHandleMessage);
    const struct {
        const char* name;
        std::uint32_t message;
        std::uint64_t wParam;
        std::int64_t answer;
    } cases[] = {
        {"no handle", registerMessage, 0, 0},
        {"handle beyond 32 bits", registerMessage, 0x1'0000'0001ULL, 0},
        {"another message", registerMessage + 1, 1234, 0},
        {"a record sent to the simulator", platform::WM_COPYDATA, 1234, 0},
    };
    for (const auto& c : cases) {
        platform::BusMessage message;
        message.message = c.message;
        message.wParam = c.wParam;
        std::optional<std::int64_t> answer;
        ASSERT_TRUE(runWhileServing([&] {
            answer = platform::sendMessage(link.simulatorWindow(), message);
        })) << c.name;
        ASSERT_TRUE(answer) << c.name;
        EXPECT_EQ(*answer, c.answer) << c.name;
        EXPECT_EQ(link.mapWindow(), 0U) << c.name;
    }
    EXPECT_EQ(source.registrations, 0);
}

TEST_F(BridgeTest, FinishesOnceTheSourceEndsAndTheLastRecordIsAnswered) {
    MapPeer map;
    Bridge bridge(source, link, BridgeSettings{5, steadyClock()}); // an allowance of five
    QSignalSpy finished(&bridge, &Bridge::finished);
    ASSERT_TRUE(registerMap(map, link));
    for (int i = 1; i <= 6; ++i) {
        source.give({double(i), 1, 1}); // the sixth is held by the rate limit
    }
    source.end();
    EXPECT_EQ(finished.count(), 0) << "the last position has not gone yet";
    ASSERT_TRUE(waitUntil([&] { return finished.count() == 1; }, kHangLimit));
    EXPECT_EQ(map.records().back().lat, 6);
    EXPECT_EQ(bridge.counters().sent, 6U);
}

// The status line says a map registered as soon as it has, not at the next
// reading of the rates.
TEST_F(BridgeTest, TheStatusSaysAMapRegisteredAtOnce) {
    Bridge bridge(source, link, BridgeSettings{0, steadyClock()});
    QByteArray out;
    StatusPrinter printer([&out](const QByteArray& bytes) { out += bytes; }, false);
    const StatusReporter reporter(bridge, printer, steadyClock(), std::chrono::hours(1));
    MapPeer map;
    ASSERT_TRUE(registerMap(map, link));
    ASSERT_TRUE(waitUntil(
        [&] {
            return out.contains(QStringLiteral("map %1 registered").arg(map.handle()).toUtf8());
        },
        kHangLimit))
        << out.toStdString();
}
