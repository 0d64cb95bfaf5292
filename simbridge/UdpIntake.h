#pragma once

// Datagrams off a UDP socket, each read at most one byte past what a sender may
// send, so that a larger one is known as such without reading it whole, and a
// bounded number per turn, so that a flood from strangers starves nothing.

#include <QHostAddress>
#include <QNetworkDatagram>
#include <QUdpSocket>
#include <functional>

namespace vtl::simbridge {

// At most this many datagrams are read in one turn of the event loop; the rest
// in the turns after it.
inline constexpr int kDatagramsPerTurn = 64;

void readDatagrams(QUdpSocket& socket, qint64 limit,
                   const std::function<void(const QNetworkDatagram&)>& take);

// The same host, whichever way an IPv4 address is written.
bool sameHost(const QHostAddress& a, const QHostAddress& b);

// The address to bind to for talking with this host: the loopback interface
// alone for a simulator on this machine, every interface otherwise.
QHostAddress bindAddressFor(const QHostAddress& host);

} // namespace vtl::simbridge
