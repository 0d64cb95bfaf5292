#include "MapPeer.h"

#include "shared/AircraftData.h"
#include "shared/PluginProtocol.h"

namespace vtl::test {

MapPeer::MapPeer() {
    start();
    m_handle = m_ready.get_future().get();
}

MapPeer::~MapPeer() {
    quit();
    wait();
}

void MapPeer::registerWith(platform::WindowHandle simulator) {
    QMetaObject::invokeMethod(
        m_context,
        [this, simulator] {
            platform::BusMessage message;
            message.message =
                platform::registerWindowMessage(protocol::kRegisterWindowHandleMessage);
            message.wParam = m_handle;
            if (platform::sendMessage(simulator, message)) {
                ++m_registrations;
            } else {
                ++m_failedRegistrations;
            }
        },
        Qt::QueuedConnection);
}

std::vector<MapPeer::Record> MapPeer::records() const {
    const std::lock_guard lock(m_mutex);
    return m_records;
}

std::size_t MapPeer::recordCount() const {
    const std::lock_guard lock(m_mutex);
    return m_records.size();
}

void MapPeer::setOnRecord(std::function<void()> onRecord) {
    const std::lock_guard lock(m_mutex);
    m_onRecord = std::move(onRecord);
}

void MapPeer::run() {
    QObject context;
    platform::BusWindow window(QStringLiteral("TfrmMain_Skyplot"), QStringLiteral("Skyplot"));
    window.setHandler([this](const platform::BusMessage& m) -> std::int64_t {
        const auto record = TAircraftData::fromBytes(m.data);
        if (m.message != platform::WM_COPYDATA || m.dwData != protocol::kAircraftRecordDwData ||
            std::size_t(m.data.size()) != protocol::kAircraftRecordSize || !record) {
            ++m_strange;
            return 0;
        }
        std::function<void()> onRecord;
        {
            const std::lock_guard lock(m_mutex);
            m_records.push_back({record->Latitude(), record->Longitude(), record->Heading(),
                                 std::chrono::steady_clock::now()});
            onRecord = m_onRecord;
        }
        if (onRecord) {
            onRecord();
        }
        return 0;
    });
    m_context = &context;
    m_ready.set_value(window.handle());
    exec();
}

} // namespace vtl::test
