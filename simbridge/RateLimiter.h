#pragma once

// At most so many positions a second to the map, the newest winning: a position
// that comes too soon after the last one sent is held, and replaces any held
// before it, until its turn comes.

#include "simbridge/Position.h"

#include <chrono>
#include <optional>

namespace vtl::simbridge {

class RateLimiter {
public:
    // Zero (or anything not above it) lets every position through.
    explicit RateLimiter(double maxPerSecond);

    // The position to send now; none when it was held instead.
    std::optional<Position> offer(const Position& position, SteadyTime now);
    // The held position once its turn has come (the caller sends it).
    std::optional<Position> release(SteadyTime now);
    // When the held position may go; none when nothing is held.
    std::optional<SteadyTime> heldUntil() const;
    // Positions that were held and then replaced by a newer one.
    quint64 replaced() const { return m_replaced; }

private:
    std::chrono::nanoseconds m_interval{0};
    std::optional<SteadyTime> m_lastSent;
    std::optional<Position> m_held;
    quint64 m_replaced = 0;
};

} // namespace vtl::simbridge
