#include "flight/GeodesicLeg.h"

#include <GeographicLib/Geodesic.hpp>
#include <cmath>
#include <numbers>

namespace vtl::flight {

namespace {

// The foot is found by stepping along the leg's geodesic: the right spherical
// triangle from the current guess towards the position says how far to go.
// On the ellipsoid the step is not quite right, so it repeats; it shrinks by
// about the flattening each round, and the second or third is below the
// tolerance even hundreds of miles off a leg thousands of miles long.
// The sphere only sizes the steps: every distance reported is GeographicLib's.
constexpr double kStepRadiusMetres = 6371008.8; // the Earth's mean radius
constexpr double kFootToleranceMetres = 0.001;
constexpr int kMaxFootRounds = 20;

constexpr double radians(double degrees) {
    return degrees * std::numbers::pi / 180.0;
}

} // namespace

GeodesicLeg::GeodesicLeg(GeoPosition from, GeoPosition to)
    : m_from(from), m_to(to),
      m_line(GeographicLib::Geodesic::WGS84().InverseLine(from.lat, from.lon, to.lat, to.lon)) {}

LegOffset GeodesicLeg::offsetOf(GeoPosition position) const {
    if (isPoint()) {
        return {0.0, geodesicBetween(m_from, position).metres};
    }
    double along = 0.0;
    double footToPosition = 0.0;
    double turn = 0.0; // from the leg's direction to the position's, at the foot
    for (int round = 0; round < kMaxFootRounds; ++round) {
        GeoPosition foot;
        double legAzimuth = 0.0;
        m_line.Position(along, foot.lat, foot.lon, legAzimuth);
        const GeodesicFigures toPosition = geodesicBetween(foot, position);
        footToPosition = toPosition.metres;
        turn = radians(toPosition.initialAzimuth - legAzimuth);
        const double arc = footToPosition / kStepRadiusMetres;
        const double step =
            kStepRadiusMetres * std::atan2(std::sin(arc) * std::cos(turn), std::cos(arc));
        along += step;
        if (std::abs(step) < kFootToleranceMetres) {
            break;
        }
    }
    return {along, std::sin(turn) < 0.0 ? -footToPosition : footToPosition};
}

double GeodesicLeg::distanceMetres(GeoPosition position) const {
    if (isPoint()) {
        return geodesicBetween(m_from, position).metres;
    }
    const LegOffset offset = offsetOf(position);
    if (offset.alongMetres <= 0.0) {
        return geodesicBetween(m_from, position).metres;
    }
    if (offset.alongMetres >= lengthMetres()) {
        return geodesicBetween(m_to, position).metres;
    }
    return std::abs(offset.crossMetres);
}

} // namespace vtl::flight
