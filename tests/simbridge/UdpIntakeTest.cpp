#include "simbridge/UdpIntake.h"

#include "support/WaitUntil.h"

#include <QUdpSocket>
#include <gtest/gtest.h>

namespace vtl::simbridge {
namespace {

// A flood is read a bounded number of datagrams per turn of the event loop, and
// every datagram still arrives in the turns after it.
TEST(UdpIntake, AFloodIsReadABoundedNumberPerTurnAndWhole) {
    QUdpSocket receiver;
    ASSERT_TRUE(receiver.bind(QHostAddress::LocalHost, 0));
    QUdpSocket sender;
    constexpr int kSent = 3 * kDatagramsPerTurn + 5;
    for (int i = 0; i < kSent; ++i) {
        ASSERT_EQ(sender.writeDatagram(QByteArray::number(i), QHostAddress::LocalHost,
                                       receiver.localPort()),
                  QByteArray::number(i).size());
    }
    // Loopback delivers at once, but the socket learns of it through the loop.
    ASSERT_TRUE(
        test::waitUntil([&] { return receiver.hasPendingDatagrams(); }, std::chrono::seconds(5)));

    QList<QByteArray> taken;
    const auto take = [&taken](const QNetworkDatagram& d) { taken.append(d.data()); };
    readDatagrams(receiver, 16, take);
    EXPECT_EQ(taken.size(), kDatagramsPerTurn);

    ASSERT_TRUE(test::waitUntil([&] { return taken.size() == kSent; }, std::chrono::seconds(5)))
        << taken.size() << " of " << kSent;
    for (int i = 0; i < kSent; ++i) {
        EXPECT_EQ(taken[i], QByteArray::number(i));
    }
}

// A datagram larger than a sender may send is read only one byte past the limit.
TEST(UdpIntake, ReadsAtMostOneBytePastTheLimit) {
    QUdpSocket receiver;
    ASSERT_TRUE(receiver.bind(QHostAddress::LocalHost, 0));
    QUdpSocket sender;
    ASSERT_EQ(
        sender.writeDatagram(QByteArray(100, 'x'), QHostAddress::LocalHost, receiver.localPort()),
        100);
    ASSERT_TRUE(
        test::waitUntil([&] { return receiver.hasPendingDatagrams(); }, std::chrono::seconds(5)));
    QList<QByteArray> taken;
    readDatagrams(receiver, 10, [&taken](const QNetworkDatagram& d) { taken.append(d.data()); });
    ASSERT_EQ(taken.size(), 1);
    EXPECT_EQ(taken.front().size(), 11);
}

} // namespace
} // namespace vtl::simbridge
