#pragma once

// Joins a position source to the map window: usable positions go through the
// rate limit to the map once one has registered; drops and deliveries are
// counted. What the user should hear of comes out as notes.

#include "simbridge/Counters.h"
#include "simbridge/MapLink.h"
#include "simbridge/PositionSource.h"
#include "simbridge/RateLimiter.h"

#include <QObject>
#include <QString>
#include <QTimer>
#include <optional>

namespace vtl::simbridge {

struct BridgeSettings {
    double maxPerSecond = 10; // records to the map; 0 for no limit
    Clock clock = steadyClock();
};

class Bridge : public QObject {
    Q_OBJECT
public:
    Bridge(PositionSource& source, MapLink& map, BridgeSettings settings,
           QObject* parent = nullptr);

    const Counters& counters() const { return m_counters; }
    std::optional<Position> lastPosition() const { return m_last; }
    // When the last usable position came; when the bridge started before any did.
    SteadyTime lastHeardAt() const { return m_lastHeardAt; }
    const PositionSource& source() const { return m_source; }
    const MapLink& map() const { return m_map; }

signals:
    // A line worth keeping in the terminal: a map registered or went away.
    void note(const QString& line);
    // The map window registered or went away: the status should say so now.
    void mapChanged();
    // The source has ended and its last record has gone out.
    void finished();

private:
    void take(const Position& position);
    void sendHeld();
    void send(const Position& position);
    void finishIfDone();

    PositionSource& m_source;
    MapLink& m_map;
    BridgeSettings m_settings;
    RateLimiter m_limiter;
    QTimer m_heldTimer;
    Counters m_counters;
    std::optional<Position> m_last;
    SteadyTime m_lastHeardAt;
    bool m_sourceOver = false;
};

} // namespace vtl::simbridge
