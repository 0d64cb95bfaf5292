#include "shared/SimulatorWindow.h"

#include "shared/PluginProtocol.h"

#include <optional>

namespace vtl::protocol {

bool sendAircraftRecord(platform::WindowHandle map, const TAircraftData& record,
                        std::chrono::milliseconds timeout) {
    platform::BusMessage message;
    message.message = platform::WM_COPYDATA;
    message.dwData = kAircraftRecordDwData;
    message.data = record.toBytes();
    return platform::sendMessage(map, message, timeout).has_value();
}

SimulatorWindow::SimulatorWindow(RegisteredHandler onRegistered)
    : m_window(kSimulatorWindowClass, kSimulatorWindowCaption),
      m_registerMessage(platform::registerWindowMessage(kRegisterWindowHandleMessage)),
      m_onRegistered(std::move(onRegistered)) {
    m_window.setHandler([this](const platform::BusMessage& message) { return answer(message); });
}

platform::WindowHandle SimulatorWindow::handle() const {
    return m_window.handle();
}

platform::WindowHandle SimulatorWindow::mapWindow() const {
    return m_map;
}

bool SimulatorWindow::sendRecord(const TAircraftData& record) const {
    return m_map != 0 && sendAircraftRecord(m_map, record);
}

std::int64_t SimulatorWindow::answer(const platform::BusMessage& message) {
    const std::optional<platform::WindowHandle> registered =
        registeredMapWindow(message, m_registerMessage);
    if (!registered) {
        return 0;
    }
    m_map = *registered;
    if (m_onRegistered) {
        m_onRegistered(m_map);
    }
    return 1;
}

} // namespace vtl::protocol
