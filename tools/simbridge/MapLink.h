#pragma once

// The simulator's side of the window bus: the window of class "X-System" that
// the map program looks for, the map window's registration, and the records
// sent to it. When a record goes unanswered the map has gone: nothing more is
// sent until a map registers again.

#include "platform/WindowBus.h"
#include "tools/simbridge/Position.h"
#include "tools/simbridge/RecordSender.h"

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
    // 0 until a map registers, and again once it stops answering.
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
    std::int64_t handle(const platform::BusMessage& message);
    void report(platform::WindowHandle target, bool ok);

    std::unique_ptr<platform::BusWindow> m_window;
    const std::uint32_t m_registerMessage;
    platform::WindowHandle m_map = 0;
    std::unique_ptr<RecordSender> m_sender; // last: its thread reports into the members above
};

} // namespace vtl::simbridge
