// The bridge taking FlightGear's generic protocol output: lines from the
// simulator's sender reach the map; strangers and junk do not.

#include "BridgeHarness.h"
#include "simbridge/FlightGearSource.h"

#include <QUdpSocket>

using namespace vtl;
using namespace vtl::simbridge;
using namespace vtl::test;

namespace {

class FlightGearBridge : public ::testing::Test {
protected:
    void startBridge(FlightGearSettings settings = {}) {
        settings.port = 0; // a free one
        source = std::make_unique<FlightGearSource>(settings);
        bridge = std::make_unique<Bridge>(*source, link, BridgeSettings{0, steadyClock()});
        QString error;
        ASSERT_TRUE(source->start(&error)) << error.toStdString();
        ASSERT_NE(source->localPort(), 0);
    }

    void send(QUdpSocket& from, const QByteArray& line) {
        from.writeDatagram(line, QHostAddress::LocalHost, source->localPort());
    }

    PrivateBus bus;
    MapPeer map;
    MapLink link;
    std::unique_ptr<FlightGearSource> source;
    std::unique_ptr<Bridge> bridge;
};

} // namespace

TEST_F(FlightGearBridge, LinesReachTheMapAsRecords) {
    startBridge();
    ASSERT_TRUE(registerMap(map, link));
    QUdpSocket flightgear;
    // One at a time: a record still waiting to go would give way to a newer one.
    send(flightgear, "47.44900000,-122.30900000,123.45\n");
    ASSERT_TRUE(waitUntil([&] { return map.recordCount() == 1; }, kHangLimit));
    send(flightgear, "47.45000000,-122.31000000,-5.00\n");
    ASSERT_TRUE(waitUntil([&] { return map.recordCount() == 2; }, kHangLimit));
    const auto records = map.records();
    EXPECT_DOUBLE_EQ(records[0].lat, 47.449);
    EXPECT_DOUBLE_EQ(records[0].lon, -122.309);
    EXPECT_DOUBLE_EQ(records[0].heading, 123.45);
    EXPECT_DOUBLE_EQ(records[1].heading, 355);
    EXPECT_TRUE(source->receiving());
    EXPECT_TRUE(source->silenceAdvice().contains(
        QStringLiteral(",127.0.0.1,%1,udp,vantrelle").arg(source->localPort())));
    // FlightGear says in its log why it sends nothing.
    EXPECT_TRUE(source->silenceAdvice().contains(QLatin1String("fgfs.log")));
}

TEST_F(FlightGearBridge, JunkIsDroppedAndCounted) {
    startBridge();
    ASSERT_TRUE(registerMap(map, link));
    QUdpSocket flightgear;
    const struct {
        QByteArray datagram;
        Rejection why;
    } cases[] = {
        {QByteArray(), Rejection::Short},
        {"47.449,-122.30", Rejection::Malformed},
        {"47,449,-122,309,90,0\n", Rejection::Malformed},
        {"nan,-122.3,90\n", Rejection::BadValue},
        {"95,-122.3,90\n", Rejection::BadValue},
        {QByteArray(2000, '7') + '\n', Rejection::Oversized},
    };
    Counters expected;
    for (const auto& c : cases) {
        send(flightgear, c.datagram);
        ++expected.rejectedFor(c.why);
        ASSERT_TRUE(
            waitUntil([&] { return bridge->counters().rejected == expected.rejected; }, kHangLimit))
            << c.datagram.left(40).toStdString();
    }
    send(flightgear, "1,2,3\n");
    ASSERT_TRUE(waitUntil([&] { return map.recordCount() == 1; }, kHangLimit));
    EXPECT_EQ(map.records().front().lat, 1);
    EXPECT_EQ(bridge->counters().positions, 1U);
}

TEST_F(FlightGearBridge, FromTakesOneHostOnly) {
    FlightGearSettings settings;
    settings.from = QHostAddress(QStringLiteral("127.0.0.2"));
    startBridge(settings);
    ASSERT_TRUE(registerMap(map, link));
    QUdpSocket stranger;
    ASSERT_TRUE(stranger.bind(QHostAddress::LocalHost, 0));
    QUdpSocket flightgear;
    ASSERT_TRUE(flightgear.bind(QHostAddress(QStringLiteral("127.0.0.2")), 0));
    send(stranger, "10,10,10\n");
    ASSERT_TRUE(waitUntil(
        [&] { return bridge->counters().rejectedFor(Rejection::WrongSender) == 1; }, kHangLimit));
    send(flightgear, "20,20,20\n");
    ASSERT_TRUE(waitUntil([&] { return map.recordCount() == 1; }, kHangLimit));
    EXPECT_EQ(map.records().front().lat, 20);
}

TEST_F(FlightGearBridge, APortInUseIsReported) {
    QUdpSocket holder;
    ASSERT_TRUE(holder.bind(QHostAddress::LocalHost, 0));
    FlightGearSettings settings;
    settings.port = holder.localPort();
    FlightGearSource taken(settings);
    QString error;
    EXPECT_FALSE(taken.start(&error));
    EXPECT_TRUE(error.contains(QString::number(holder.localPort()))) << error.toStdString();
}
