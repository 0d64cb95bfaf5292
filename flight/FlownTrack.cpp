#include "flight/FlownTrack.h"

#include "flight/Geodesy.h"
#include "flight/TrackGeometry.h"

#include <algorithm>
#include <iterator>

namespace vtl::flight {

namespace {

constexpr qsizetype kLeastMaxPoints = 8;

// Whether the aircraft was moved between the two records rather than flown.
bool isGap(const TrackPoint& previous, const TrackPoint& next) {
    if (next.timeMs - previous.timeMs < -kGapBackwardsMs) {
        return true;
    }
    return isRelocation({{previous.lat, previous.lon}, previous.timeMs},
                        {{next.lat, next.lon}, next.timeMs});
}

qsizetype countPoints(const TrackSegments& segments) {
    qsizetype count = 0;
    for (const TrackSegment& segment : segments) {
        count += segment.size();
    }
    return count;
}

} // namespace

FlownTrack::FlownTrack(qsizetype maxPoints) : m_maxPoints(std::max(maxPoints, kLeastMaxPoints)) {}

AddResult FlownTrack::add(const TrackPoint& record) {
    if (!isTrackPoint(record)) {
        return {TrackChange::Refused, {}};
    }
    if (!m_latest || isGap(*m_latest, record)) {
        if (m_latest && !m_latestKept) {
            keepLatest();
        }
        startSegment(record);
        return bounded({TrackChange::NewSegment, {}});
    }
    if (m_latestKept) {
        // Nothing dropped yet: any end will do.
        m_latest = record;
        m_latestKept = false;
        return {TrackChange::Nothing, {}};
    }
    // The newest record so far is dropped if the line can go on to this one.
    TrackSleeve narrowed = m_sleeve;
    narrowed.take(*m_latest, m_tolerance);
    if (narrowed.admits(record)) {
        m_sleeve = narrowed;
        m_latest = record;
        return {TrackChange::Nothing, {}};
    }
    const TrackPoint bend = *m_latest;
    keepLatest();
    m_latest = record;
    m_latestKept = false;
    return bounded({TrackChange::Kept, bend});
}

void FlownTrack::clear() {
    m_tolerance = kToleranceMetres;
    m_segments.clear();
    m_pointCount = 0;
    m_latest.reset();
    m_latestKept = false;
}

void FlownTrack::restore(const TrackSegments& segments) {
    clear();
    for (const TrackSegment& segment : segments) {
        TrackSegment kept;
        std::copy_if(segment.cbegin(), segment.cend(), std::back_inserter(kept), isTrackPoint);
        if (!kept.isEmpty()) {
            m_segments.append(kept);
        }
    }
    if (m_segments.isEmpty()) {
        return;
    }
    m_pointCount = countPoints(m_segments);
    m_latest = m_segments.last().last();
    m_latestKept = true;
    m_sleeve = TrackSleeve(*m_latest);
    if (m_pointCount > m_maxPoints) {
        simplifyAgain();
    }
}

TrackSegments FlownTrack::snapshot() const {
    TrackSegments line = m_segments;
    if (m_latest && !m_latestKept) {
        line.last().append(*m_latest);
    }
    return line;
}

void FlownTrack::startSegment(const TrackPoint& record) {
    m_segments.append(TrackSegment{record});
    ++m_pointCount;
    m_latest = record;
    m_latestKept = true;
    m_sleeve = TrackSleeve(record);
}

void FlownTrack::keepLatest() {
    m_segments.last().append(*m_latest);
    ++m_pointCount;
    m_latestKept = true;
    m_sleeve = TrackSleeve(*m_latest);
}

AddResult FlownTrack::bounded(AddResult result) {
    if (m_pointCount <= m_maxPoints) {
        return result;
    }
    simplifyAgain();
    return {TrackChange::Rebuilt, {}};
}

void FlownTrack::simplifyAgain() {
    const qsizetype target = m_maxPoints / 2;
    const auto hasInnerPoints = [this] {
        return std::any_of(m_segments.cbegin(), m_segments.cend(),
                           [](const TrackSegment& segment) { return segment.size() > 2; });
    };
    while (m_pointCount > target && hasInnerPoints()) {
        // Every record lies within the old tolerance of the old line, and each old
        // point within the difference of the new line, so every record lies
        // within the new tolerance. Ends are kept: the run from the last kept
        // point goes on as it was.
        const double added = m_tolerance;
        m_tolerance *= 2;
        for (TrackSegment& segment : m_segments) {
            segment = simplified(segment, added);
        }
        m_pointCount = countPoints(m_segments);
    }
    while (m_pointCount > target && m_segments.size() > 1) {
        m_pointCount -= m_segments.takeFirst().size();
    }
}

} // namespace vtl::flight
