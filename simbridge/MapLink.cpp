#include "simbridge/MapLink.h"

#include "shared/AircraftData.h"

namespace vtl::simbridge {

MapLink::MapLink(std::chrono::milliseconds sendTimeout, QObject* parent)
    : QObject(parent), m_simulator([this](platform::WindowHandle map) {
          // Taken after the answer has gone: the map is still waiting for it
          // inside its send, and whatever follows (a replay starting) should
          // not delay it.
          QMetaObject::invokeMethod(
              this, [this, map] { take(map); }, Qt::QueuedConnection);
      }) {
    m_sender = std::make_unique<RecordSender>(
        [this](platform::WindowHandle target, bool ok) {
            // From the sending thread back to this object's; dropped if it is gone.
            QMetaObject::invokeMethod(
                this, [this, target, ok] { report(target, ok); }, Qt::QueuedConnection);
        },
        sendTimeout);
}

MapLink::~MapLink() {
    // The sender's thread first: it must not report into a half-destroyed link.
    m_sender.reset();
}

platform::WindowHandle MapLink::simulatorWindow() const {
    return m_simulator.handle();
}

bool MapLink::send(const Position& position) {
    if (m_map == 0) {
        return false;
    }
    if (m_sender->post(m_map,
                       TAircraftData::withPosition(position.lat, position.lon, position.heading))) {
        emit replaced();
    }
    return true;
}

bool MapLink::idle() const {
    return m_sender->idle();
}

void MapLink::take(platform::WindowHandle map) {
    m_map = map;
    emit registered(map);
}

void MapLink::report(platform::WindowHandle target, bool ok) {
    if (ok) {
        emit answered();
        return;
    }
    // A map that registered since the record left is not the one that failed.
    if (target == m_map) {
        m_map = 0;
        emit lost(target);
    }
}

} // namespace vtl::simbridge
