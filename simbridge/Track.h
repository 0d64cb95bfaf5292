#pragma once

// A recorded track for replays: a text file of lines
//
//     time-seconds latitude longitude heading
//
// separated by blanks or by commas, decimal numbers with a point; '#' starts a
// comment; blank lines are skipped. Times must not go back; two points at the
// same time make a jump. Between points the replay interpolates: straight in
// latitude, along the shorter way in longitude and heading.

#include "simbridge/Position.h"

#include <QByteArrayView>
#include <QString>
#include <variant>
#include <vector>

namespace vtl::simbridge {

struct TrackPoint {
    double seconds = 0;
    Position position;
};

class Track {
public:
    // At least one point, times in order (parseTrack makes sure of both).
    explicit Track(std::vector<TrackPoint> points);

    // From the first point's time to the last's.
    double durationSeconds() const;
    // Where the aircraft is this long after the first point: held at the last
    // point after the end, or, looping, round again from the first.
    Position positionAt(double seconds, bool loop) const;
    const std::vector<TrackPoint>& points() const { return m_points; }

private:
    std::vector<TrackPoint> m_points;
};

struct TrackError {
    int line = 0; // 1-based; 0 for the file as a whole
    QString message;
};

// Files larger than this are refused rather than read: a day's flight at ten
// points a second is about 30 MB.
inline constexpr qsizetype kMaxTrackBytes = 64 * 1024 * 1024;

std::variant<Track, TrackError> parseTrack(QByteArrayView text);

} // namespace vtl::simbridge
