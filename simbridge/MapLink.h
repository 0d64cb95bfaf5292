#pragma once

// The bridge's side of the window bus, on the shared simulator window
// (shared/SimulatorWindow.h): a registration is taken once it has been
// answered, records go out from a thread of their own, and when a record goes
// unanswered the map has gone: nothing more is sent until a map registers again.

#include "platform/WindowBus.h"
#include "shared/SimulatorWindow.h"
#include "simbridge/Position.h"
#include "simbridge/RecordSender.h"

#include <QObject>
#include <chrono>
#include <memory>

namespace vtl::simbridge {

class MapLink : public QObject {
    Q_OBJECT
public:
    explicit MapLink(std::chrono::milliseconds sendTimeout = platform::kSendTimeout,
                     QObject* parent = nullptr);
    ~MapLink() override;

    // 0 when the window could not be published on the bus.
    platform::WindowHandle simulatorWindow() const;
    // Where records go: 0 until a map's registration has been answered and
    // taken, and again once that map stops answering.
    platform::WindowHandle mapWindow() const { return m_map; }

    // Sends the position to the map; false when no map is registered.
    bool send(const Position& position);
    // No record waiting or in flight.
    bool idle() const;

signals:
    void registered(platform::WindowHandle map);
    void answered();
    void lost(platform::WindowHandle map);
    // A record still waiting was replaced by a newer one.
    void replaced();

private:
    void take(platform::WindowHandle map);
    void report(platform::WindowHandle target, bool ok);

    protocol::SimulatorWindow m_simulator;
    platform::WindowHandle m_map = 0;
    std::unique_ptr<RecordSender> m_sender; // last: its thread reports into the members above
};

} // namespace vtl::simbridge
