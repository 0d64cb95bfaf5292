#pragma once

// The aircraft's speed over the ground, from the records' positions and arrival
// times alone: the records carry no speed.
//
// The speed is the slope of the distance flown against the arrival time, fitted
// by least squares over the records of the last kGroundSpeedWindowMs. The
// distance flown adds up the geodesics between consecutive records, so a turn
// reads the speed flown and not the chord across it. The fit, rather than the
// window's distance over its elapsed time, lets every record's time count: a
// record that arrives late moves one point of the fit instead of the whole
// figure, and the figure does not flicker with the event loop's latency.
//
// - No figure until the window spans kGroundSpeedMinimumSpanMs.
// - A relocation (see isRelocation in Geodesy.h) starts the speed over from the record after
//   the jump; so does time going back, which only a restarted clock can do.
// - Records within kGroundSpeedSampleSpacingMs of the last one kept add their
//   distance but no point of their own: records at the same time never divide by
//   zero, and the window holds at most a few hundred points at any record rate.

#include "flight/Geodesy.h"

#include <cstdint>
#include <deque>
#include <optional>

namespace vtl::flight {

inline constexpr std::int64_t kGroundSpeedWindowMs = 5000;
inline constexpr std::int64_t kGroundSpeedMinimumSpanMs = 1000;
inline constexpr std::int64_t kGroundSpeedSampleSpacingMs = 10;

enum class Continuity {
    Continues, // the record follows on from the one before (or is the first)
    Relocated, // the record is a jump away from the one before
};

class GroundSpeed {
public:
    // Records must hold usable positions (isUsablePosition).
    Continuity add(const TimedPosition& record);
    void clear();

    std::optional<double> metresPerSecond() const;
    std::optional<double> knots() const;

private:
    struct Point {
        std::int64_t timeMs = 0;
        double flownMetres = 0; // since the speed started over
    };

    void startOver(const TimedPosition& record);

    std::optional<TimedPosition> m_lastRecord;
    double m_flownMetres = 0;
    std::deque<Point> m_points; // oldest first, all within the window of the newest
};

} // namespace vtl::flight
