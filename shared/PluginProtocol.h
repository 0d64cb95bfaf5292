#pragma once

// The names and numbers that the map program and the simulator's plug-in agree
// on (docs/plugin-protocol.md). Both sides of the conversation, and our own
// stand-in for the simulator, take them from here.

#include "platform/WindowBus.h"

#include <QString>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace vtl::protocol {

// The window that the plug-in publishes on the window bus; the map searches by
// class alone.
inline const QString kSimulatorWindowClass = QStringLiteral("X-System");
inline const QString kSimulatorWindowCaption = QStringLiteral("X-Plane");

// The registered message by which the map window hands the simulator its own
// handle (in wParam).
inline constexpr std::string_view kRegisterWindowHandleMessage = "REGISTER_WINDOW_HANDLE";

// From then on the simulator sends WM_COPYDATA messages with this dwData, each
// carrying one aircraft record of this many bytes.
inline constexpr std::uint64_t kAircraftRecordDwData = 1;
inline constexpr std::size_t kAircraftRecordSize = 136;

// The map window a message names when it is the registration (registerMessage,
// from kRegisterWindowHandleMessage) with a handle that is not zero and fits a
// window handle; none for anything else.
inline std::optional<platform::WindowHandle>
registeredMapWindow(const platform::BusMessage& message, std::uint32_t registerMessage) {
    if (message.message != registerMessage || message.wParam == 0 ||
        message.wParam > 0xFFFFFFFFULL) {
        return std::nullopt;
    }
    return static_cast<platform::WindowHandle>(message.wParam);
}

} // namespace vtl::protocol
