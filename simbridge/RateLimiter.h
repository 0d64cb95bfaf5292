#pragma once

// At most so many positions a second to the map, on average. A position that
// comes while the allowance lasts goes out at once, so a stream at or under the
// limit passes as it came, its jitter and all, with no delay. A faster stream
// is thinned: a position beyond the allowance is held as the newest, replaced
// by the next (and counted as thinned), and goes out itself only once the
// stream has been quiet for an interval, so the last position of a stream that
// stops always reaches the map.

#include "simbridge/Position.h"

#include <chrono>
#include <optional>

namespace vtl::simbridge {

class RateLimiter {
public:
    // Zero (or anything not above it) lets every position through. The
    // allowance fills at the limit and holds one second's worth (at least two
    // positions), which absorbs the jitter of a simulator's own timing.
    explicit RateLimiter(double maxPerSecond);

    // The position to send now; none when it was held instead.
    std::optional<Position> offer(const Position& position, SteadyTime now);
    // The held position once its time has come (the caller sends it).
    std::optional<Position> release(SteadyTime now);
    // When the held position may go; none when nothing is held.
    std::optional<SteadyTime> heldUntil() const;
    // Positions held and then replaced by a newer one: what the limit took out.
    quint64 thinned() const { return m_thinned; }

private:
    // Fills the allowance for the time since it was last filled.
    void refill(SteadyTime now);
    bool limited() const { return m_interval.count() > 0; }

    std::chrono::nanoseconds m_interval{0}; // one position's worth of allowance
    double m_capacity = 0;                  // in positions
    double m_allowance = 0;                 // in positions
    std::optional<SteadyTime> m_filledAt;
    std::optional<Position> m_held;
    SteadyTime m_heldAt{};
    quint64 m_thinned = 0;
};

} // namespace vtl::simbridge
