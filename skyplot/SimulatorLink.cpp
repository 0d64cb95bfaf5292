#include "skyplot/SimulatorLink.h"

#include "platform/Paths.h"
#include "shared/PluginProtocol.h"
#include "skyplot/globals.h"

#include <QDebug>
#include <QStringList>
#include <cmath>

namespace vtl::skyplot {

namespace {

// Under the X-Plane folder: the Windows names first, then the Linux builds.
const QStringList kPluginFiles = {QStringLiteral("/Resources/plugins/vantrellevars.xpl"),
                                  QStringLiteral("/Resources/plugins/VantrelleVARS/win.xpl"),
                                  QStringLiteral("/Resources/plugins/VantrelleVARS/32/win.xpl"),
                                  QStringLiteral("/Resources/plugins/VantrelleVARS/64/win.xpl"),
                                  QStringLiteral("/Resources/plugins/VantrelleVARS/lin.xpl"),
                                  QStringLiteral("/Resources/plugins/VantrelleVARS/32/lin.xpl"),
                                  QStringLiteral("/Resources/plugins/VantrelleVARS/64/lin.xpl")};

} // namespace

SimulatorLink::SimulatorLink(const QString& windowClass, const QString& caption, QObject* parent)
    : QObject(parent), m_window(std::make_unique<platform::BusWindow>(windowClass, caption)) {
    m_window->setHandler([this](const platform::BusMessage& message) -> std::int64_t {
        if (message.message == platform::WM_COPYDATA && m_copyData) {
            return m_copyData(message.dwData, message.data);
        }
        return 0;
    });
}

SimulatorLink::~SimulatorLink() = default;

platform::WindowHandle SimulatorLink::handle() const {
    return m_window->handle();
}

void SimulatorLink::setCopyDataHandler(CopyDataHandler handler) {
    m_copyData = std::move(handler);
}

platform::WindowHandle SimulatorLink::findSimulator() {
    return platform::findWindow(protocol::kSimulatorWindowClass);
}

bool SimulatorLink::isPluginInstalled(const QString& xplaneFolder) {
    // Files copied from Windows keep whatever case they were given there.
    for (const QString& file : kPluginFiles) {
        if (platform::fileExistsNoCase(xplaneFolder, file)) {
            return true;
        }
    }
    return false;
}

std::optional<TAircraftData> SimulatorLink::recordFrom(std::uint64_t dwData,
                                                       const QByteArray& data) {
    if (dwData != protocol::kAircraftRecordDwData) {
        return std::nullopt;
    }
    std::optional<TAircraftData> record = TAircraftData::fromBytes(data);
    if (!record) {
        return std::nullopt;
    }
    const double lat = record->Latitude();
    const double lon = record->Longitude();
    // A heading that is no number keeps the last one (AircraftMarker); a
    // position that is none has nothing to keep.
    const bool usable =
        std::isfinite(lat) && std::isfinite(lon) && std::abs(lat) <= 90 && std::abs(lon) <= 180;
    if (!usable) {
        // A broken sender repeats itself many times a second: one line a run.
        if (!m_refusingRecords) {
            qWarning().noquote() << QStringLiteral(
                                        "Aircraft record refused: latitude %1, longitude %2 is no "
                                        "position on earth")
                                        .arg(lat)
                                        .arg(lon);
        }
        m_refusingRecords = true;
        return std::nullopt;
    }
    m_refusingRecords = false;
    return record;
}

bool SimulatorLink::registerWindow(std::chrono::milliseconds timeout) {
    RegisterWindowHandleMsg =
        platform::registerWindowMessage(protocol::kRegisterWindowHandleMessage);
    XPlaneWindow = findSimulator();
    if (XPlaneWindow == 0) {
        return true;
    }
    platform::BusMessage message;
    message.message = RegisterWindowHandleMsg;
    message.wParam = handle();
    // A registration that gets no answer reaches no plug-in.
    return platform::sendMessage(XPlaneWindow, message, timeout).has_value();
}

} // namespace vtl::skyplot
