#include "tools/simbridge/UdpIntake.h"

#include <algorithm>

namespace vtl::simbridge {

void readDatagrams(QUdpSocket& socket, qint64 limit,
                   const std::function<void(const QNetworkDatagram&)>& take) {
    while (socket.hasPendingDatagrams()) {
        const qint64 size = socket.pendingDatagramSize();
        const QNetworkDatagram datagram =
            socket.receiveDatagram(std::clamp<qint64>(size, 0, limit + 1));
        if (!datagram.isValid()) {
            break; // an error, not a datagram: readyRead comes again when there is one
        }
        take(datagram);
    }
}

bool sameHost(const QHostAddress& a, const QHostAddress& b) {
    return a.isEqual(b, QHostAddress::TolerantConversion);
}

QHostAddress bindAddressFor(const QHostAddress& host) {
    const bool v6 = host.protocol() == QAbstractSocket::IPv6Protocol;
    if (host.isLoopback()) {
        return v6 ? QHostAddress(QHostAddress::LocalHostIPv6)
                  : QHostAddress(QHostAddress::LocalHost);
    }
    return v6 ? QHostAddress(QHostAddress::AnyIPv6) : QHostAddress(QHostAddress::AnyIPv4);
}

} // namespace vtl::simbridge
