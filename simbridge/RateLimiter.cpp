#include "simbridge/RateLimiter.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace vtl::simbridge {

namespace {
// Beyond this the interval is below a microsecond: no limit in practice.
constexpr double kMaxLimit = 1e6;
constexpr double kLeastCapacity = 2;
} // namespace

RateLimiter::RateLimiter(double maxPerSecond) {
    if (std::isfinite(maxPerSecond) && maxPerSecond > 0 && maxPerSecond <= kMaxLimit) {
        m_interval = std::chrono::nanoseconds(std::llround(1e9 / maxPerSecond));
        m_capacity = std::max(kLeastCapacity, maxPerSecond);
        m_allowance = m_capacity;
    }
}

void RateLimiter::refill(SteadyTime now) {
    if (m_filledAt && now > *m_filledAt) {
        const double earned = std::chrono::duration<double>(now - *m_filledAt) /
                              std::chrono::duration<double>(m_interval);
        m_allowance = std::min(m_capacity, m_allowance + earned);
    }
    if (!m_filledAt || now > *m_filledAt) {
        m_filledAt = now;
    }
}

std::optional<Position> RateLimiter::offer(const Position& position, SteadyTime now) {
    if (!limited()) {
        return position;
    }
    refill(now);
    if (m_held) {
        // A newer position is here: the held one is never sent.
        ++m_thinned;
        m_held.reset();
    }
    if (m_allowance >= 1) {
        m_allowance -= 1;
        return position;
    }
    m_held = position;
    m_heldAt = now;
    return std::nullopt;
}

std::optional<Position> RateLimiter::release(SteadyTime now) {
    const auto due = heldUntil();
    if (!due || now < *due) {
        return std::nullopt;
    }
    refill(now);
    m_allowance = std::max(0.0, m_allowance - 1);
    return std::exchange(m_held, std::nullopt);
}

std::optional<SteadyTime> RateLimiter::heldUntil() const {
    if (!m_held) {
        return std::nullopt;
    }
    // The allowance has one position again, and the stream has been quiet for
    // an interval: no newer position is coming to take the place.
    const double missing = std::max(0.0, 1 - m_allowance);
    const auto refilled =
        *m_filledAt + std::chrono::ceil<std::chrono::nanoseconds>(missing * m_interval);
    return std::max(refilled, m_heldAt + m_interval);
}

} // namespace vtl::simbridge
