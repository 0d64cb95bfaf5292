/*
 * Encodes subscription requests and decodes answers for X-Plane's RREF UDP interface, and joins
 * position values across answers. rrefRequest fills a zeroed buffer of fixed size. parseRref
 * checks the size and header and splits the body into index and value pairs.
 * RrefPositionTracker::take checks the latitude, longitude and heading values of a datagram before
 * storing any of them, so a datagram is taken whole or not at all. position combines the three
 * values last stored once all have come.
 */
#include "simbridge/XPlaneProtocol.h"

#include <QtEndian>
#include <bit>
#include <cmath>
#include <cstring>

namespace vtl::simbridge::xplane {

namespace {

// Given with an explicit length of 5, so the terminating zero is part of the header that is
// copied.
constexpr std::string_view kRequestHeader{"RREF\0", 5};

bool usableValue(std::int32_t index, float value) {
    if (!std::isfinite(value)) {
        return false;
    }
    switch (index) {
    case kLatitudeIndex:
        // Only latitude and longitude are range-checked here; any finite heading passes.
        return std::abs(value) <= 90.0F;
    case kLongitudeIndex:
        return std::abs(value) <= 180.0F;
    default:
        return true;
    }
}

} // namespace

std::optional<QByteArray> rrefRequest(std::int32_t frequency, std::int32_t index,
                                      std::string_view path) {
    // A path of 400 bytes or more is refused so that a zero byte follows it within the field. An
    // embedded zero would cut the path short.
    if (frequency < 0 || path.size() >= kPathSize || path.find('\0') != std::string_view::npos) {
        return std::nullopt;
    }
    QByteArray request(qsizetype(kRequestSize), '\0');
    char* out = request.data();
    std::memcpy(out, kRequestHeader.data(), kRequestHeader.size());
    // Offsets: the 5-byte header, the frequency at 5..8, the index at 9..12, and the path from 13,
    // so 13 + 400 = 413.
    qToLittleEndian(frequency, out + 5);
    qToLittleEndian(index, out + 9);
    std::memcpy(out + 13, path.data(), path.size());
    return request;
}

Parsed<RrefValues> parseRref(QByteArrayView datagram) {
    const auto size = std::size_t(datagram.size());
    // A datagram of just the 5 header bytes carries no pairs and counts as short.
    if (size <= kAnswerHeader.size()) {
        return Rejection::Short;
    }
    // 5 + 8 * 64 = 517 bytes at most.
    if (size > kMaxAnswerSize) {
        return Rejection::Oversized;
    }
    // The body must be whole 8-byte pairs: 29 bytes (three pairs) pass, 30 are malformed.
    if (std::memcmp(datagram.data(), kAnswerHeader.data(), kAnswerHeader.size()) != 0 ||
        (size - kAnswerHeader.size()) % 8 != 0) {
        return Rejection::Malformed;
    }
    RrefValues values;
    values.reserve((size - kAnswerHeader.size()) / 8);
    for (std::size_t at = kAnswerHeader.size(); at < size; at += 8) {
        const char* pair = datagram.data() + at;
        values.push_back({qFromLittleEndian<std::int32_t>(pair),
                          std::bit_cast<float>(qFromLittleEndian<std::uint32_t>(pair + 4))});
    }
    return values;
}

std::optional<Rejection> RrefPositionTracker::take(const RrefValues& values) {
    bool ours = false;
    for (const RrefValue& v : values) {
        const bool known =
            v.index == kLatitudeIndex || v.index == kLongitudeIndex || v.index == kHeadingIndex;
        // One bad known value rejects the whole datagram before anything is stored.
        if (known && !usableValue(v.index, v.value)) {
            return Rejection::BadValue;
        }
        ours = ours || known;
    }
    // A datagram carrying only indices that are not ours changes nothing and is reported as
    // malformed.
    if (!ours) {
        return Rejection::Malformed;
    }
    for (const RrefValue& v : values) {
        if (v.index == kLatitudeIndex) {
            m_lat = v.value;
        } else if (v.index == kLongitudeIndex) {
            m_lon = v.value;
        } else if (v.index == kHeadingIndex) {
            m_heading = v.value;
        }
    }
    return std::nullopt;
}

std::optional<Position> RrefPositionTracker::position() const {
    if (!m_lat || !m_lon || !m_heading) {
        return std::nullopt;
    }
    // usablePosition can still refuse the combination, and then there is no position.
    const Parsed<Position> position = usablePosition(*m_lat, *m_lon, *m_heading);
    return position ? std::optional<Position>(*position) : std::nullopt;
}

void RrefPositionTracker::reset() {
    m_lat.reset();
    m_lon.reset();
    m_heading.reset();
}

} // namespace vtl::simbridge::xplane
