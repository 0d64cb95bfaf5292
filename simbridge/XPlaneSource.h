#pragma once

// Positions from X-Plane 11 or 12 over its UDP interface: the bridge subscribes
// to latitude, longitude and true heading, takes the answers from that host and
// port alone, subscribes again whenever they stop (X-Plane forgets
// subscriptions when it restarts) and unsubscribes when it stops.

#include "simbridge/PositionSource.h"
#include "simbridge/XPlaneProtocol.h"

#include <QHostAddress>
#include <QUdpSocket>
#include <chrono>

namespace vtl::simbridge {

struct XPlaneSettings {
    QHostAddress host{QHostAddress::LocalHost};
    quint16 port = xplane::kDefaultPort;
    // The port answers come from; 0 for the same as port.
    quint16 answerPort = 0;
    int perSecond = 10;
    // Our end; 0 for any free port.
    quint16 localPort = 0;
    // Without an answer for this long X-Plane is taken to be gone, and the
    // subscription is sent again, and again after each such stretch.
    std::chrono::milliseconds silence{3000};
};

class XPlaneSource : public PositionSource {
    Q_OBJECT
public:
    explicit XPlaneSource(XPlaneSettings settings, QObject* parent = nullptr);
    ~XPlaneSource() override;

    bool start(QString* error) override;
    void stop() override;
    QString description() const override;
    QString silenceAdvice() const override;

    // Where answers must be sent; 0 before start.
    quint16 localPort() const;
    // Subscriptions sent so far (each time all three datarefs).
    int subscriptions() const { return m_subscriptions; }

private:
    void subscribe(std::int32_t perSecond);
    void readAnswers();
    void silent() override;
    quint16 answerPort() const;

    XPlaneSettings m_settings;
    QUdpSocket m_socket;
    xplane::RrefPositionTracker m_tracker;
    bool m_subscribed = false;
    int m_subscriptions = 0;
};

} // namespace vtl::simbridge
