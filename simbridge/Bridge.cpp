#include "simbridge/Bridge.h"

#include <algorithm>

namespace vtl::simbridge {

Bridge::Bridge(PositionSource& source, MapLink& map, BridgeSettings settings, QObject* parent)
    : QObject(parent), m_source(source), m_map(map), m_settings(std::move(settings)),
      m_limiter(m_settings.maxPerSecond), m_lastHeardAt(m_settings.clock()) {
    m_heldTimer.setSingleShot(true);
    m_heldTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_heldTimer, &QTimer::timeout, this, &Bridge::sendHeld);

    connect(&source, &PositionSource::position, this, &Bridge::take);
    connect(&source, &PositionSource::rejected, this,
            [this](Rejection why) { ++m_counters.rejectedFor(why); });
    connect(&source, &PositionSource::finished, this, [this] {
        m_sourceOver = true;
        finishIfDone();
    });

    connect(&map, &MapLink::registered, this, [this](platform::WindowHandle window) {
        emit note(QStringLiteral("map window %1 registered").arg(window));
        emit mapChanged();
        m_source.mapRegistered();
    });
    connect(&map, &MapLink::answered, this, [this] {
        ++m_counters.answered;
        finishIfDone();
    });
    connect(&map, &MapLink::replaced, this, [this] { ++m_counters.replaced; });
    connect(&map, &MapLink::lost, this, [this](platform::WindowHandle window) {
        ++m_counters.lost;
        emit note(QStringLiteral("map window %1 did not answer: waiting for a map to register")
                      .arg(window));
        emit mapChanged();
        finishIfDone();
    });
}

void Bridge::take(const Position& position) {
    ++m_counters.positions;
    m_last = position;
    const SteadyTime now = m_settings.clock();
    m_lastHeardAt = now;
    if (const auto ready = m_limiter.offer(position, now)) {
        m_heldTimer.stop();
        send(*ready);
    } else {
        // Each newer held position moves the time its turn comes.
        const auto due = m_limiter.heldUntil().value_or(now);
        m_heldTimer.start(std::chrono::ceil<std::chrono::milliseconds>(due - now));
    }
    m_counters.thinned = m_limiter.thinned();
}

void Bridge::sendHeld() {
    const SteadyTime now = m_settings.clock();
    if (const auto held = m_limiter.release(now)) {
        send(*held);
    } else if (const auto due = m_limiter.heldUntil()) {
        // Woken a little early: the timer's resolution, or a clock of its own.
        m_heldTimer.start(std::max(std::chrono::milliseconds(1),
                                   std::chrono::ceil<std::chrono::milliseconds>(*due - now)));
    }
    finishIfDone();
}

void Bridge::send(const Position& position) {
    if (m_map.send(position)) {
        ++m_counters.sent;
    }
}

void Bridge::finishIfDone() {
    if (m_sourceOver && !m_limiter.heldUntil() && m_map.idle()) {
        m_sourceOver = false; // once
        emit finished();
    }
}

} // namespace vtl::simbridge
