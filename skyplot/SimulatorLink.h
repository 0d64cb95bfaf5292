#pragma once

// The map window's link to the simulator plug-in: the window published on the
// bus, the plug-in checks, the registration and the decoding of aircraft records.

#include "platform/WindowBus.h"
#include "shared/AircraftData.h"

#include <QObject>
#include <QString>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace vtl::skyplot {

class SimulatorLink : public QObject {
    Q_OBJECT
public:
    using CopyDataHandler = std::function<std::int64_t(std::uint64_t dwData, const QByteArray&)>;

    // Publishes the window on the bus under its class and caption.
    SimulatorLink(const QString& windowClass, const QString& caption, QObject* parent = nullptr);
    ~SimulatorLink() override;

    // 0 when the window could not be published.
    platform::WindowHandle handle() const;
    // Where WM_COPYDATA messages go; every other message is answered 0.
    void setCopyDataHandler(CopyDataHandler handler);

    // The simulator's main window, 0 when it is not running.
    static platform::WindowHandle findSimulator();
    // One of the plug-in's files exists under the X-Plane folder, in any case.
    static bool isPluginInstalled(const QString& xplaneFolder);
    // The aircraft record a WM_COPYDATA carries; none for another dwData, a
    // short record (which is never read past its end) or one whose position is
    // no place on earth (not finite, beyond the poles or ±180°). The first
    // refused record of a run is logged.
    std::optional<TAircraftData> recordFrom(std::uint64_t dwData, const QByteArray& data);

    // Tells the plug-in to send records to this window: sets RegisterWindowHandleMsg
    // and XPlaneWindow, then sends. False when the simulator's window exists but
    // did not answer in time; without one, the send goes nowhere and succeeds.
    bool registerWindow(std::chrono::milliseconds timeout);

private:
    std::unique_ptr<platform::BusWindow> m_window;
    CopyDataHandler m_copyData;
    bool m_refusingRecords = false; // the last record was refused and logged
};

} // namespace vtl::skyplot
