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
    const Shown now{std::llround(x), std::llround(y), pictureNumber, zoom};
    MapChange change = MapChange::Nothing;
    if (!m_shown || m_shown->x != now.x || m_shown->y != now.y || m_shown->zoom != now.zoom) {
        change = MapChange::Place;
    } else if (m_shown->picture != now.picture) {
        change = MapChange::Picture;
    }
    m_shown = now;
    return change;
}

} // namespace vtl::skyplot
