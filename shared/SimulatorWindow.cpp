#include "shared/SimulatorWindow.h"

#include "shared/PluginProtocol.h"

namespace vtl::protocol {

SimulatorWindow::SimulatorWindow(RegisteredHandler onRegistered)
    : m_window(kSimulatorWindowClass, kSimulatorWindowCaption),
      m_registerMessage(platform::registerWindowMessage(kRegisterWindowHandleMessage)),
      m_onRegistered(std::move(onRegistered)) {
    m_window.setHandler([this](const platform::BusMessage& message) -> std::int64_t {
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
    });
}

platform::WindowHandle SimulatorWindow::handle() const {
    return m_window.handle();
}

platform::WindowHandle SimulatorWindow::mapWindow() const {
    return m_map;
}

} // namespace vtl::protocol
