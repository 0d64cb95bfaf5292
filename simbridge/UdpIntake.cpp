#include "simbridge/UdpIntake.h"

#include <QTimer>
#include <algorithm>

namespace vtl::simbridge {

void readDatagrams(QUdpSocket& socket, qint64 limit,
                   const std::function<void(const QNetworkDatagram&)>& take) {
    for (int taken = 0; socket.hasPendingDatagrams(); ++taken) {
        if (taken == kDatagramsPerTurn) {
            // The rest waits for the next turn of the event loop, after the
            // timers and the map's messages that a flood would otherwise starve.
            QTimer::singleShot(0, &socket,
                               [&socket, limit, take] { readDatagrams(socket, limit, take); });
            return;
        }
        const qint64 size = socket.pendingDatagramSize();
        const QNetworkDatagram datagram =
            socket.receiveDatagram(std::clamp<qint64>(size, 0, limit + 1));
        if (!datagram.isValid()) {
            return; // an error, not a datagram: readyRead comes again when there is one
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
