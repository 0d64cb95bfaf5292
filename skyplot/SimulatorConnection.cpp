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
    : QObject(parent), m_folders(std::move(folders)), m_watchTimer(new QTimer(this)) {
    m_watchTimer->setInterval(kWatchInterval);
    connect(m_watchTimer, &QTimer::timeout, this, &SimulatorConnection::watchSimulator);
    const auto* busWatcher = new platform::BusWatcher(this);
    connect(busWatcher, &platform::BusWatcher::windowsChanged, this, [this] {
        if (m_watchTimer->isActive()) {
            watchSimulator();
        }
    });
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
    m_registerTimeout = timeout;
    m_unanswered = 0;
    switch (tryRegister()) {
    case Registration::Registered:
        moveTo(State::Tracking);
        return true;
    case Registration::NoSimulator:
        moveTo(State::Waiting);
        return true;
    case Registration::NoAnswer:
        moveTo(State::Disconnected);
        return false;
    }
    return false;
}

SimulatorConnection::Registration SimulatorConnection::tryRegister() {
    m_registerMessage = platform::registerWindowMessage(protocol::kRegisterWindowHandleMessage);
    m_simulator = findSimulator();
    if (m_simulator == 0) {
        return Registration::NoSimulator;
    }
    platform::BusMessage message;
    message.message = m_registerMessage;
    message.wParam = handle();
    // A registration that gets no answer reaches no plug-in.
    if (!platform::sendMessage(m_simulator, message, m_registerTimeout)) {
        qWarning().noquote() << QStringLiteral("The simulator's window %1 did not answer the "
                                               "registration within %2 ms")
                                    .arg(m_simulator)
                                    .arg(m_registerTimeout.count());
        m_unanswered = m_simulator;
        m_simulator = 0;
        return Registration::NoAnswer;
    }
    return Registration::Registered;
}

void SimulatorConnection::registerOrWait() {
    moveTo(tryRegister() == Registration::Registered ? State::Tracking : State::Waiting);
}

void SimulatorConnection::watchSimulator() {
    if (m_state == State::Tracking && m_simulator != 0 && !platform::isWindow(m_simulator)) {
        qWarning().noquote() << QStringLiteral("The simulator's window %1 has gone: waiting for "
                                               "a simulator to register with again")
                                    .arg(m_simulator);
        m_simulator = 0;
        moveTo(State::Waiting);
    }
    if (m_state == State::Waiting) {
        // A window that did not answer is not asked again each time: every ask
        // blocks for the whole time limit.
        const platform::WindowHandle found = findSimulator();
        if (found != 0 && found != m_unanswered) {
            registerOrWait();
        }
    }
}

void SimulatorConnection::setWatchInterval(std::chrono::milliseconds interval) {
    m_watchTimer->setInterval(interval);
}

void SimulatorConnection::abandon() {
    moveTo(State::Disconnected);
}

void SimulatorConnection::close() {
    moveTo(State::Idle);
}

void SimulatorConnection::setTracking(bool on) {
    m_trackingSwitch = on;
    if (!on) {
        moveTo(State::Disconnected);
        return;
    }
    m_unanswered = 0;
    registerOrWait();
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
    if (state == m_state) {
        return;
    }
    m_state = state;
    // The bus is watched while the map waits for records or for a simulator.
    const bool watching = state == State::Tracking || state == State::Waiting;
    if (watching && !m_watchTimer->isActive()) {
        m_watchTimer->start();
    } else if (!watching) {
        m_watchTimer->stop();
    }
    emit stateChanged(state);
}

} // namespace vtl::skyplot
