#include "flight/TrackPoint.h"

#include <cmath>

namespace vtl::flight {

bool isTrackPoint(const TrackPoint& point) {
    // Written so that NaN fails every comparison.
    return point.lat >= -90.0 && point.lat <= 90.0 && point.lon >= -180.0 && point.lon <= 180.0 &&
           point.timeMs >= 0 && point.timeMs <= kLatestTimeMs;
}

} // namespace vtl::flight
