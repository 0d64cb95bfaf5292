#include "skyplot/RecordPacing.h"

#include "flight/TrackGeometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vtl::skyplot {

namespace {

// The page's own projection: spherical Web Mercator, 256-pixel tiles, the
// latitude limited where the map ends.
constexpr double kMaxLatitude = 85.0511287798;

} // namespace

MapChange RecordPacing::changeOf(double latitude, double longitude, int pictureNumber, int zoom) {
    if (!std::isfinite(latitude) || !std::isfinite(longitude)) {
        return MapChange::Place; // the page refuses it; nothing to hold back for
    }
    const double worldPixels = 256.0 * std::exp2(std::clamp(zoom, 0, 30));
    const double x = (longitude + 180.0) / 360.0 * worldPixels;
    const double northing = flight::mercatorY(std::clamp(latitude, -kMaxLatitude, kMaxLatitude));
    const double y = (0.5 - northing / (2 * std::numbers::pi)) * worldPixels;
    if (!m_shown || m_shown->zoom != zoom || std::hypot(x - m_shown->x, y - m_shown->y) >= 1.0) {
        m_shown = Shown{x, y, pictureNumber, zoom};
        return MapChange::Place;
    }
    if (m_shown->picture != pictureNumber) {
        m_shown->picture = pictureNumber;
        return MapChange::Picture;
    }
    return MapChange::Nothing;
}

} // namespace vtl::skyplot
