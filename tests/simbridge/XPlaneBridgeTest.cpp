// The bridge against a fake X-Plane: subscriptions as the simulator expects
// them, answers turned into records for the map window, a simulator that goes
// away and comes back, and datagrams that must never reach the map.

#include "BridgeHarness.h"
#include "FakeXPlane.h"
#include "simbridge/XPlaneSource.h"

#include <QCoreApplication>
#include <QTimer>
#include <limits>
#include <set>
#include <string>

using namespace vtl;
using namespace vtl::simbridge;
using namespace vtl::test;

namespace {

// The three datarefs under the indexes the source uses: 0 latitude, 1 longitude, 2 heading
// (true_psi). Every fake answer in these tests uses the same indexes. Comparing as a set ignores
// the order of the requests.
const std::set<std::pair<std::int32_t, std::string>> kExpectedSubscriptions = {
    {0, "sim/flightmodel/position/latitude"},
    {1, "sim/flightmodel/position/longitude"},
    {2, "sim/flightmodel/position/true_psi"},
};

// fake is held by pointer so a test can destroy the simulator and build a new one on the same
// port. Members are destroyed in reverse order: bridge, then source, then link, map and fake, and
// bus last.
class XPlaneBridge : public ::testing::Test {
protected:
    void startBridge(XPlaneSettings settings = {}) {
        // Host and port are always overwritten to point at the fake, whatever the caller passed. A
        // failing ASSERT here returns only from startBridge, not from the test.
        settings.host = QHostAddress(QHostAddress::LocalHost);
        settings.port = fake->port();
        source = std::make_unique<XPlaneSource>(settings);
        bridge = std::make_unique<Bridge>(*source, link, BridgeSettings{0, steadyClock()});
        QString error;
        ASSERT_TRUE(source->start(&error)) << error.toStdString();
    }

    // The subscription requests that came since `from`, as (index, path) and rate.
    std::set<std::pair<std::int32_t, std::string>> subscribed(std::size_t from,
                                                              std::int32_t frequency) const {
        std::set<std::pair<std::int32_t, std::string>> found;
        const auto& requests = fake->requests();
        for (std::size_t i = from; i < requests.size(); ++i) {
            // Rate 0 marks an unsubscribe, and a source built with default settings subscribes at
            // 10. from lets a test look only at the requests that came after a given point.
            if (requests[i].frequency == frequency) {
                found.insert({requests[i].index, requests[i].path.toStdString()});
            }
        }
        return found;
    }

    bool waitForRecords(std::size_t count) {
        // This waits for at least count records, so extra records would not fail it; the tests
        // check the exact size afterwards.
        return waitUntil([&] { return map.recordCount() >= count; }, kHangLimit);
    }

    PrivateBus bus;
    std::unique_ptr<FakeXPlane> fake = std::make_unique<FakeXPlane>();
    MapPeer map;
    MapLink link;
    std::unique_ptr<XPlaneSource> source;
    std::unique_ptr<Bridge> bridge;
};

} // namespace

TEST_F(XPlaneBridge, SubscribesAndAnswersReachTheMapAsRecords) {
    ASSERT_TRUE(fake->isBound());
    XPlaneSettings settings;
    // This rate becomes the frequency of every subscription request, which is why the next check
    // looks for 20.
    settings.perSecond = 20;
    startBridge(settings);
    ASSERT_TRUE(waitUntil([&] { return fake->requests().size() >= 3; }, kHangLimit));
    EXPECT_EQ(fake->badRequests(), 0);
    EXPECT_EQ(subscribed(0, 20), kExpectedSubscriptions);
    ASSERT_TRUE(registerMap(map, link));
    // Registration and subscription alone are not enough; receiving stays false until the first
    // answer.
    EXPECT_FALSE(source->receiving());

    fake->answer({{0, 47.5F}, {1, -122.25F}, {2, 123.5F}});
    ASSERT_TRUE(waitForRecords(1));
    // Values may come split over datagrams: the others stay as they were.
    fake->answer({{1, -122.5F}});
    ASSERT_TRUE(waitForRecords(2));
    // An index of someone else's beside ours changes nothing.
    fake->answer({{2, 359.75F}, {42, 1.0F}});
    ASSERT_TRUE(waitForRecords(3));

    const auto records = map.records();
    ASSERT_EQ(records.size(), 3U);
    EXPECT_EQ(records[0].lat, 47.5);
    EXPECT_EQ(records[0].lon, -122.25);
    EXPECT_EQ(records[0].heading, 123.5);
    EXPECT_EQ(records[1].lat, 47.5);
    EXPECT_EQ(records[1].lon, -122.5);
    EXPECT_EQ(records[1].heading, 123.5);
    EXPECT_EQ(records[2].heading, 359.75);
    EXPECT_EQ(map.strangeMessages(), 0);
    EXPECT_TRUE(source->receiving());
    EXPECT_EQ(bridge->counters().positions, 3U);
    // answered is awaited, not read at once, because it may lag behind the records the map has
    // already seen.
    EXPECT_TRUE(waitUntil([&] { return bridge->counters().answered == 3; }, kHangLimit));
}

// An answer that comes before registration is counted as a position but not sent. The map's first
// record is the later 47.75, not the earlier 47.5 held back for it.
TEST_F(XPlaneBridge, NothingGoesToTheMapBeforeItRegisters) {
    startBridge();
    ASSERT_TRUE(waitUntil([&] { return fake->requests().size() >= 3; }, kHangLimit));
    fake->answer({{0, 47.5F}, {1, -122.25F}, {2, 123.5F}});
    ASSERT_TRUE(waitUntil([&] { return bridge->counters().positions == 1; }, kHangLimit));
    EXPECT_EQ(bridge->counters().sent, 0U);
    ASSERT_TRUE(registerMap(map, link));
    fake->answer({{0, 47.75F}});
    ASSERT_TRUE(waitForRecords(1));
    EXPECT_EQ(map.records().front().lat, 47.75);
}

TEST_F(XPlaneBridge, UnsubscribesWhenItStops) {
    startBridge();
    ASSERT_TRUE(waitUntil([&] { return fake->subscriptions().size() == 3; }, kHangLimit));
    const std::size_t before = fake->requests().size();
    source->stop();
    ASSERT_TRUE(waitUntil([&] { return fake->subscriptions().empty(); }, kHangLimit));
    EXPECT_EQ(subscribed(before, 0), kExpectedSubscriptions);
    // After stop, the fake has three rate-0 requests. The marker is one more, so before + 4 shows
    // that the second stop and the destructor sent nothing.
    source->stop(); // twice is once
    source.reset(); // and the destructor says nothing more
    // A marker sent after all that: once it is in, anything sent before it is too.
    QUdpSocket marker;
    marker.writeDatagram(*xplane::rrefRequest(0, 99, "marker"), QHostAddress::LocalHost,
                         fake->port());
    ASSERT_TRUE(waitUntil([&] { return fake->requests().back().index == 99; }, kHangLimit));
    EXPECT_EQ(fake->requests().size(), before + 4);
}

TEST_F(XPlaneBridge, SubscribesAgainWhenTheSimulatorGoesAwayAndComesBack) {
    XPlaneSettings settings;
    // With a 500 ms silence, the loss of the simulator is noticed quickly. The new fake starts
    // with an empty request list, so the default-rate check sees only the resubscription.
    settings.silence = 500ms;
    startBridge(settings);
    ASSERT_TRUE(registerMap(map, link));
    ASSERT_TRUE(waitUntil([&] { return fake->subscriptions().size() == 3; }, kHangLimit));
    fake->answer({{0, 47.5F}, {1, -122.25F}, {2, 90.0F}});
    ASSERT_TRUE(waitForRecords(1));
    EXPECT_TRUE(source->receiving());

    // X-Plane quits; its next run listens on the same port and knows nothing
    // of the earlier subscription.
    const quint16 port = fake->port();
    fake.reset();
    ASSERT_TRUE(waitUntil([&] { return !source->receiving(); }, kHangLimit));
    const int subscriptionsWhileAway = source->subscriptions();
    fake = std::make_unique<FakeXPlane>(port);
    ASSERT_TRUE(fake->isBound());
    ASSERT_TRUE(waitUntil([&] { return fake->subscriptions().size() == 3; }, kHangLimit));
    EXPECT_EQ(subscribed(0, 10), kExpectedSubscriptions);
    EXPECT_GT(source->subscriptions(), subscriptionsWhileAway);

    fake->answer({{0, 48.0F}, {1, -123.0F}, {2, 180.0F}});
    ASSERT_TRUE(waitForRecords(2));
    const auto last = map.records().back();
    EXPECT_EQ(last.lat, 48.0);
    EXPECT_EQ(last.lon, -123.0);
    EXPECT_EQ(last.heading, 180.0);
    EXPECT_TRUE(source->receiving());

    // While answers keep coming, for longer than the silence interval, no more
    // subscriptions are sent.
    const int settled = source->subscriptions();
    QTimer answering;
    int answers = 0;
    QObject::connect(&answering, &QTimer::timeout, [&] {
        fake->answer({{0, 48.0F + 0.01F * float(++answers)}});
    });
    // 25 answers at 40 ms spacing last about a second, twice the silence interval. An unchanged
    // subscription count shows that resubscribing happens only after silence.
    answering.start(40ms);
    ASSERT_TRUE(waitUntil([&] { return answers >= 25; }, kHangLimit));
    answering.stop();
    EXPECT_EQ(source->subscriptions(), settled);
}

TEST_F(XPlaneBridge, DropsAndCountsWhatIsNotAUsableAnswer) {
    startBridge();
    ASSERT_TRUE(registerMap(map, link));
    ASSERT_TRUE(waitUntil([&] { return fake->subscriptions().size() == 3; }, kHangLimit));
    fake->answer({{0, 47.5F}, {1, -122.25F}, {2, 90.0F}});
    ASSERT_TRUE(waitForRecords(1));

    const QByteArray good = FakeXPlane::answerBytes({{0, 10.0F}, {1, 10.0F}, {2, 10.0F}});
    const struct {
        const char* name;
        QByteArray datagram;
        Rejection why;
    } cases[] = {
        {"empty", QByteArray(), Rejection::Short},
        {"cut in the header", good.left(3), Rejection::Short},
        {"cut in a pair", good.chopped(3), Rejection::Malformed},
        {"wrong header", QByteArray("DATA*") + good.mid(5), Rejection::Malformed},
        {"trailing garbage", good + "garbage", Rejection::Malformed},
        {"oversized", QByteArray(8000, 'R'), Rejection::Oversized},
        {"NaN latitude", FakeXPlane::answerBytes({{0, std::numeric_limits<float>::quiet_NaN()}}),
         Rejection::BadValue},
        {"infinite heading", FakeXPlane::answerBytes({{2, std::numeric_limits<float>::infinity()}}),
         Rejection::BadValue},
        {"latitude out of range", FakeXPlane::answerBytes({{0, 95.0F}}), Rejection::BadValue},
        {"longitude out of range", FakeXPlane::answerBytes({{1, 181.0F}}), Rejection::BadValue},
    };
    Counters expected = bridge->counters();
    // Each case should add exactly one to a single reason. The expected counters are built up case
    // by case, and the wait compares the rejection counts in full. Three bytes stop inside the
    // header and give Short. A complete header with a cut pair gives Malformed.
    for (const auto& c : cases) {
        fake->sendRaw(c.datagram);
        ++expected.rejectedFor(c.why);
        ASSERT_TRUE(
            waitUntil([&] { return bridge->counters().rejected == expected.rejected; }, kHangLimit))
            << c.name;
    }

    // A good answer from anyone but the simulator subscribed to is a stranger's:
    // another port on the same host, or another host.
    QUdpSocket samePortElsewhere;
    ASSERT_TRUE(samePortElsewhere.bind(QHostAddress(QStringLiteral("127.0.0.2")), fake->port()));
    QUdpSocket otherPort;
    ASSERT_TRUE(otherPort.bind(QHostAddress::LocalHost, 0));
    for (QUdpSocket* stranger : {&samePortElsewhere, &otherPort}) {
        stranger->writeDatagram(good, QHostAddress::LocalHost, source->localPort());
        ++expected.rejectedFor(Rejection::WrongSender);
        ASSERT_TRUE(waitUntil([&] { return bridge->counters().rejected == expected.rejected; },
                              kHangLimit));
    }

    // Then a good answer: the map has the first and this one, nothing between.
    fake->answer({{0, 47.75F}});
    ASSERT_TRUE(waitForRecords(2));
    ASSERT_TRUE(waitUntil([&] { return bridge->counters().answered == 2; }, kHangLimit));
    const auto records = map.records();
    ASSERT_EQ(records.size(), 2U);
    EXPECT_EQ(records[1].lat, 47.75);
    EXPECT_EQ(records[1].lon, -122.25);
    EXPECT_EQ(records[1].heading, 90.0);
    EXPECT_EQ(bridge->counters().positions, 2U);
}

TEST_F(XPlaneBridge, AnswersFromAnotherPortWhenToldSo) {
    // Some setups answer from a port of their own; --answer-port names it.
    QUdpSocket answerer;
    ASSERT_TRUE(answerer.bind(QHostAddress::LocalHost, 0));
    XPlaneSettings settings;
    // Once an answer port is set, answers are accepted only from it. The same answer sent from the
    // fake's request port counts as WrongSender, and the last record keeps 1.0.
    settings.answerPort = answerer.localPort();
    startBridge(settings);
    ASSERT_TRUE(registerMap(map, link));
    ASSERT_TRUE(waitUntil([&] { return fake->subscriptions().size() == 3; }, kHangLimit));
    answerer.writeDatagram(FakeXPlane::answerBytes({{0, 1.0F}, {1, 2.0F}, {2, 3.0F}}),
                           QHostAddress::LocalHost, source->localPort());
    ASSERT_TRUE(waitForRecords(1));
    fake->answer({{0, 5.0F}, {1, 6.0F}, {2, 7.0F}}); // the request port is not the answer port
    ASSERT_TRUE(waitUntil(
        [&] { return bridge->counters().rejectedFor(Rejection::WrongSender) == 1; }, kHangLimit));
    EXPECT_EQ(map.records().back().lat, 1.0);
}
