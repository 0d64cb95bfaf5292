#pragma once

// The simulator's side of the window bus as its plug-in keeps it
// (docs/plugin-protocol.md): the window the map looks for, answering the map's
// registration and remembering its window, and the aircraft records sent to it.
// The one implementation for whatever plays the simulator: the stand-in, the
// bridge, the benchmarks and the tests' simulator peer.

#include "platform/WindowBus.h"
#include "shared/AircraftData.h"

#include <chrono>
#include <cstdint>
#include <functional>

namespace vtl::protocol {

// Sends the record to the map window as WM_COPYDATA (dwData
// kAircraftRecordDwData, the record's 136 bytes) and waits for the answer;
// false when none came within the time limit.
bool sendAircraftRecord(platform::WindowHandle map, const TAircraftData& record,
                        std::chrono::milliseconds timeout = platform::kSendTimeout);

class SimulatorWindow {
public:
    using RegisteredHandler = std::function<void(platform::WindowHandle map)>;

    // Publishes the window; onRegistered runs for each registration, before the
    // map has its answer.
    explicit SimulatorWindow(RegisteredHandler onRegistered = {});
    SimulatorWindow(const SimulatorWindow&) = delete;
    SimulatorWindow& operator=(const SimulatorWindow&) = delete;

    // The simulator's own window; 0 when the bus folder is unusable.
    platform::WindowHandle handle() const;
    // 0 until a map window registered.
    platform::WindowHandle mapWindow() const;

    // Sends the record to the registered map window; false when none has
    // registered or it did not answer.
    bool sendRecord(const TAircraftData& record) const;

private:
    std::int64_t answer(const platform::BusMessage& message);

    platform::BusWindow m_window;
    const std::uint32_t m_registerMessage;
    RegisteredHandler m_onRegistered;
    platform::WindowHandle m_map = 0;
};

} // namespace vtl::protocol
