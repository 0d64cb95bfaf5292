#include "skyplot/SimulatorConnection.h"

#include "platform/Paths.h"
#include "shared/PluginProtocol.h"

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

// Copied from Windows, the marker keeps whatever case it had there.
const QString kSkipChecksMarker = QStringLiteral("SimConnect.CFG");

} // namespace

SimulatorConnection::SimulatorConnection(const QString& windowClass, const QString& caption,
                                         Folders folders, bool publish, QObject* parent)
    : QObject(parent), m_folders(std::move(folders)) {
    if (!publish) {
        return;
    }
    m_window = std::make_unique<platform::BusWindow>(windowClass, caption);
    m_window->setHandler([this](const platform::BusMessage& message) -> std::int64_t {
        if (message.message == platform::WM_COPYDATA && m_copyData) {
            return m_copyData(message.dwData, message.data);
        }
        return 0;
    });
}

SimulatorConnection::~SimulatorConnection() = default;

platform::WindowHandle SimulatorConnection::handle() const {
    return m_window ? m_window->handle() : 0;
}

void SimulatorConnection::setCopyDataHandler(CopyDataHandler handler) {
    m_copyData = std::move(handler);
}

platform::WindowHandle SimulatorConnection::findSimulator() {
    return platform::findWindow(protocol::kSimulatorWindowClass);
}

bool SimulatorConnection::isPluginInstalled(const QString& xplaneFolder) {
    // Files copied from Windows keep whatever case they were given there.
    for (const QString& file : kPluginFiles) {
        if (platform::fileExistsNoCase(xplaneFolder, file)) {
            return true;
        }
    }
    return false;
}

SimulatorConnection::CheckResult SimulatorConnection::check() {
    const State before = m_state;
    moveTo(State::Checking);
    CheckResult result = CheckResult::Ready;
    if (!platform::fileExistsNoCase(m_folders.appFolder, kSkipChecksMarker)) {
        if (findSimulator() == 0) {
            result = CheckResult::NoSimulator;
        } else if (!isPluginInstalled(m_folders.xplaneFolder)) {
            result = CheckResult::NoPlugin;
        }
    }
    moveTo(result == CheckResult::Ready ? State::Connecting : before);
    return result;
}

void SimulatorConnection::mapShown() {
    m_trackingSwitch = true;
}

bool SimulatorConnection::registerWindow(std::chrono::milliseconds timeout) {
    m_registerMessage = platform::registerWindowMessage(protocol::kRegisterWindowHandleMessage);
    m_simulator = findSimulator();
    if (m_simulator != 0) {
        platform::BusMessage message;
        message.message = m_registerMessage;
        message.wParam = handle();
        // A registration that gets no answer reaches no plug-in.
        if (!platform::sendMessage(m_simulator, message, timeout)) {
            qWarning().noquote() << QStringLiteral("The simulator's window %1 did not answer the "
                                                   "registration within %2 ms")
                                        .arg(m_simulator)
                                        .arg(timeout.count());
            moveTo(State::Disconnected);
            return false;
        }
    }
    moveTo(State::Tracking);
    return true;
}

void SimulatorConnection::abandon() {
    moveTo(State::Disconnected);
}

void SimulatorConnection::close() {
    moveTo(State::Idle);
}

void SimulatorConnection::setTracking(bool on) {
    m_trackingSwitch = on;
    moveTo(on ? State::Tracking : State::Disconnected);
}

std::optional<TAircraftData> SimulatorConnection::recordFrom(std::uint64_t dwData,
                                                             const QByteArray& data) {
    if (!IsConnected() || dwData != protocol::kAircraftRecordDwData) {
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

void SimulatorConnection::moveTo(State state) {
    if (state != m_state) {
        m_state = state;
        emit stateChanged(state);
    }
}

} // namespace vtl::skyplot
