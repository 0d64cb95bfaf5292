/*
 * Keeps a running sum of the geodesic distance flown and a deque of (time, distance) points over a
 * sliding window, then fits a least-squares line through them for the speed. add is the only way
 * state changes. Each record either restarts everything through startOver, or adds to the distance
 * and perhaps adds a point. metresPerSecond and knots only read this state. clear empties it, so
 * the next record starts over.
 */
#include "flight/GroundSpeed.h"

namespace vtl::flight {

Continuity GroundSpeed::add(const TimedPosition& record) {
    if (!m_lastRecord) {
        startOver(record);
        return Continuity::Continues;
    }
    if (isRelocation(*m_lastRecord, record)) {
        startOver(record);
        return Continuity::Relocated;
    }
    // Reached only when time goes back by 1000 m or less, because isRelocation already reports a
    // longer backward step as too fast.
    if (record.timeMs < m_lastRecord->timeMs) {
        startOver(record);
        return Continuity::Continues;
    }
    m_flownMetres += geodesicBetween(m_lastRecord->position, record.position).metres;
    m_lastRecord = record;
    // back() always exists, since startOver seeds one point. For example, with records at 0, 4 and
    // 12 ms, the record at 4 only adds distance, while the one at 12 becomes a point.
    if (record.timeMs - m_points.back().timeMs >= kGroundSpeedSampleSpacingMs) {
        m_points.push_back({record.timeMs, m_flownMetres});
        // This never empties the deque, because the point just pushed lies inside the window.
        while (m_points.front().timeMs < record.timeMs - kGroundSpeedWindowMs) {
            m_points.pop_front();
        }
    }
    return Continuity::Continues;
}

void GroundSpeed::clear() {
    m_lastRecord.reset();
    m_flownMetres = 0;
    m_points.clear();
}

void GroundSpeed::startOver(const TimedPosition& record) {
    m_lastRecord = record;
    m_flownMetres = 0;
    m_points.assign(1, Point{record.timeMs, 0.0});
}

std::optional<double> GroundSpeed::metresPerSecond() const {
    if (m_points.empty() ||
        m_points.back().timeMs - m_points.front().timeMs < kGroundSpeedMinimumSpanMs) {
        return std::nullopt;
    }
    // Relative to the oldest point, so that the sums keep their precision.
    const Point& origin = m_points.front();
    const auto count = static_cast<double>(m_points.size());
    double sumTime = 0;
    double sumFlown = 0;
    for (const Point& point : m_points) {
        sumTime += static_cast<double>(point.timeMs - origin.timeMs);
        sumFlown += point.flownMetres - origin.flownMetres;
    }
    const double meanTime = sumTime / count;
    const double meanFlown = sumFlown / count;
    double covariance = 0;
    double variance = 0;
    for (const Point& point : m_points) {
        const double time = static_cast<double>(point.timeMs - origin.timeMs) - meanTime;
        covariance += time * (point.flownMetres - origin.flownMetres - meanFlown);
        variance += time * time;
    }
    // The span above makes the variance positive; the slope is in metres per ms.
    return covariance / variance * 1000.0;
}

std::optional<double> GroundSpeed::knots() const {
    const std::optional<double> speed = metresPerSecond();
    if (!speed) {
        return std::nullopt;
    }
    return metresPerSecondToKnots(*speed);
}

} // namespace vtl::flight
