#pragma once

// Positions from FlightGear's generic protocol output (vantrelle.xml): one line
// per UDP datagram on a port of the user's choice, optionally only from one
// host.

#include "simbridge/FlightGearProtocol.h"
#include "simbridge/PositionSource.h"

#include <QHostAddress>
#include <QUdpSocket>
#include <chrono>
#include <optional>

namespace vtl::simbridge {

struct FlightGearSettings {
    // The loopback interface unless FlightGear runs on another machine.
    QHostAddress listen{QHostAddress::LocalHost};
    quint16 port = flightgear::kDefaultPort;
    // Datagrams from any other host are dropped.
    std::optional<QHostAddress> from;
    // Without a position for this long FlightGear counts as not sending.
    std::chrono::milliseconds silence{3000};
};

class FlightGearSource : public PositionSource {
    Q_OBJECT
public:
    explicit FlightGearSource(FlightGearSettings settings, QObject* parent = nullptr);

    bool start(QString* error) override;
    QString description() const override;
    QString silenceAdvice() const override;

    // The port listened on (the one asked for, or the one given for 0); 0 before start.
    quint16 localPort() const;

private:
    void readLines();

    FlightGearSettings m_settings;
    QUdpSocket m_socket;
};

} // namespace vtl::simbridge
