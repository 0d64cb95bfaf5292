#pragma once

// X-Plane's UDP dataref interface (RREF), as its "Exchanging Data with X-Plane"
// notes describe it. A request is "RREF\0", then int32 frequency (per second, 0
// ends the subscription), int32 index (ours, echoed in every answer) and the
// dataref's path in 400 bytes, zero-filled: 413 bytes, little-endian. Answers
// are "RREF," followed by (int32 index, float32 value) pairs.
//
// X-Plane sends every value as a float32, so positions come at float precision:
// a float holds 24 significant bits, so a latitude between 32° and 64° moves in
// steps of 2^-18° (0.4 m), a longitude between 64° and 128° in steps of 2^-17°
// (0.8 m at the equator) and beyond 128° of 2^-16° (1.7 m): fine for a map.

#include "simbridge/Position.h"
#include "simbridge/Rejection.h"

#include <QByteArray>
#include <QByteArrayView>
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace vtl::simbridge::xplane {

inline constexpr quint16 kDefaultPort = 49000;
inline constexpr std::size_t kRequestSize = 413;
inline constexpr std::size_t kPathSize = 400;
inline constexpr std::string_view kAnswerHeader{"RREF,", 5};
// We ask for three values; anything near this size is not an answer to us.
inline constexpr std::size_t kMaxAnswerPairs = 64;
inline constexpr std::size_t kMaxAnswerSize = kAnswerHeader.size() + 8 * kMaxAnswerPairs;

// What the bridge subscribes to, by the index it gives each.
struct Dataref {
    std::int32_t index;
    std::string_view path;
};
inline constexpr std::int32_t kLatitudeIndex = 0;
inline constexpr std::int32_t kLongitudeIndex = 1;
inline constexpr std::int32_t kHeadingIndex = 2;
inline constexpr std::array<Dataref, 3> kPositionDatarefs{{
    {kLatitudeIndex, "sim/flightmodel/position/latitude"},
    {kLongitudeIndex, "sim/flightmodel/position/longitude"},
    {kHeadingIndex, "sim/flightmodel/position/true_psi"},
}};

// A subscription request; none when the path does not fit (it needs a
// terminating zero within the 400 bytes) or the frequency is negative.
std::optional<QByteArray> rrefRequest(std::int32_t frequency, std::int32_t index,
                                      std::string_view path);

struct RrefValue {
    std::int32_t index = 0;
    float value = 0;
};
using RrefValues = std::vector<RrefValue>;

// The pairs of one answer, values as they came (not checked here).
Parsed<RrefValues> parseRref(QByteArrayView datagram);

// Puts the three position values together across answers: X-Plane may split
// them over datagrams. A datagram with a bad value changes nothing.
class RrefPositionTracker {
public:
    // None when the values were taken; else why the whole datagram was not.
    std::optional<Rejection> take(const RrefValues& values);
    // Once all three have come.
    std::optional<Position> position() const;
    // Forgets what came, so that values of a simulator that went away are not
    // joined with those of its next run.
    void reset();

private:
    std::optional<double> m_lat;
    std::optional<double> m_lon;
    std::optional<double> m_heading;
};

} // namespace vtl::simbridge::xplane
