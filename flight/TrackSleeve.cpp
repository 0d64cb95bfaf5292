#include "flight/TrackSleeve.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vtl::flight {

namespace {

// The angle plus a whole number of turns, within half a turn of centre.
double near(double angle, double centre) {
    return centre + std::remainder(angle - centre, 2 * std::numbers::pi);
}

} // namespace

TrackSleeve::TrackSleeve(const TrackPoint& anchor) : m_frame(anchor) {}

bool TrackSleeve::admits(const TrackPoint& end) const {
    if (!m_narrowed) {
        return true;
    }
    const PlanePoint p = m_frame.at(end);
    if (std::hypot(p.x, p.y) < m_reach) {
        return false;
    }
    const double direction = near(std::atan2(p.y, p.x), (m_low + m_high) / 2);
    return direction >= m_low && direction <= m_high;
}

void TrackSleeve::take(const TrackPoint& point, double toleranceMetres) {
    const PlanePoint p = m_frame.at(point);
    const double distance = std::hypot(p.x, p.y);
    if (distance <= toleranceMetres) {
        return;
    }
    const double halfWidth = std::asin(toleranceMetres / distance);
    const double direction = std::atan2(p.y, p.x);
    if (!m_narrowed) {
        m_low = direction - halfWidth;
        m_high = direction + halfWidth;
        m_narrowed = true;
    } else {
        // Two arcs shorter than half a turn that meet have centres less than half
        // a turn apart, so this copy of the new arc is the one that can meet.
        const double centred = near(direction, (m_low + m_high) / 2);
        m_low = std::max(m_low, centred - halfWidth);
        m_high = std::min(m_high, centred + halfWidth);
    }
    m_reach = std::max(m_reach, distance);
}

} // namespace vtl::flight
