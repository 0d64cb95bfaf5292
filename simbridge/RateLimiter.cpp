#include "simbridge/RateLimiter.h"

#include <cmath>
#include <utility>

namespace vtl::simbridge {

namespace {
// Beyond this the interval is below a microsecond: no limit in practice.
constexpr double kMaxLimit = 1e6;
} // namespace

RateLimiter::RateLimiter(double maxPerSecond) {
    if (std::isfinite(maxPerSecond) && maxPerSecond > 0 && maxPerSecond <= kMaxLimit) {
        m_interval = std::chrono::nanoseconds(std::llround(1e9 / maxPerSecond));
    }
}

std::optional<Position> RateLimiter::offer(const Position& position, SteadyTime now) {
    if (!m_lastSent || now - *m_lastSent >= m_interval) {
        if (m_held) {
            // Its turn came while nobody asked for it; the newer one goes instead.
            ++m_replaced;
            m_held.reset();
        }
        m_lastSent = now;
        return position;
    }
    if (m_held) {
        ++m_replaced;
    }
    m_held = position;
    return std::nullopt;
}

std::optional<Position> RateLimiter::release(SteadyTime now) {
    const auto due = heldUntil();
    if (!due || now < *due) {
        return std::nullopt;
    }
    m_lastSent = now;
    return std::exchange(m_held, std::nullopt);
}

std::optional<SteadyTime> RateLimiter::heldUntil() const {
    if (!m_held || !m_lastSent) {
        return std::nullopt;
    }
    return *m_lastSent + m_interval;
}

} // namespace vtl::simbridge
