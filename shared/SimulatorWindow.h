#pragma once

// The simulator's side of the window bus as its plug-in keeps it: the window the
// map looks for, answering the map's registration and remembering its window.
// For the programs that play the simulator (the stand-in, benchmarks).

#include "platform/WindowBus.h"

#include <cstdint>
#include <functional>

namespace vtl::protocol {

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

private:
    platform::BusWindow m_window;
    const std::uint32_t m_registerMessage;
    RegisteredHandler m_onRegistered;
    platform::WindowHandle m_map = 0;
};

} // namespace vtl::protocol
