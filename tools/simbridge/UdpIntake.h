#pragma once

// Datagrams off a UDP socket, each read at most one byte past what a sender may
// send, so that a larger one is known as such without reading it whole.

#include <QHostAddress>
#include <QNetworkDatagram>
#include <QUdpSocket>
#include <functional>

namespace vtl::simbridge {

void readDatagrams(QUdpSocket& socket, qint64 limit,
                   const std::function<void(const QNetworkDatagram&)>& take);

// The same host, whichever way an IPv4 address is written.
bool sameHost(const QHostAddress& a, const QHostAddress& b);

// The address to bind to for talking with this host: the loopback interface
// alone for a simulator on this machine, every interface otherwise.
QHostAddress bindAddressFor(const QHostAddress& host);

} // namespace vtl::simbridge
