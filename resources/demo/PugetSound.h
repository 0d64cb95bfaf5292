#pragma once

// The geography the demo chart shows: coastlines traced by hand and only
// roughly right; airports and the navaid at their true positions.

#include "resources/demo/ChartGeometry.h"

#include <QPointF>
#include <vector>

namespace vtl::demochart {

// ---------------------------------------------------------------- water

// The main water, from which the islands are cut out.
extern const Trace kSound;
extern const Trace kWhidbey;
extern const Trace kBainbridge;
extern const Trace kVashon;
extern const Trace kFox;
extern const Trace kMcNeil;
extern const Trace kBlake;
// Inlets added to the water.
extern const Trace kQuartermasterHarbor;
extern const Trace kDyesInlet;
// Lakes, with Mercer Island cut out of Lake Washington.
extern const Trace kLakeWashington;
extern const Trace kMercer;
extern const Trace kLakeSammamish;
extern const Trace kLakeUnion;
extern const Trace kGreenLake;
extern const Trace kLakeTapps;
extern const std::vector<Trace> kRivers;

// ---------------------------------------------------------------- land

extern const std::vector<Trace> kUrbanAreas;

// High ground: bumps on top of the general rise toward the Cascades in the
// east and the Kitsap uplands in the west.
struct Hill {
    LatLon top;
    double radius; // degrees of latitude
    double height; // in the units of the tint bands (TerrainLayers.cpp)
};

extern const std::vector<Hill> kHills;

extern const std::vector<Trace> kRoads;

// ---------------------------------------------------------------- airports

struct Runway {
    double bearing; // true, degrees
    double lengthKm;
    double offsetKm; // east of the reference point, at right angles to north
};

struct Airport {
    const char* ident;
    const char* name;
    LatLon position;
    bool towered;
    std::vector<Runway> runways;
    QPointF labelOffset; // from the symbol's centre to the label's, pixels
};

extern const std::vector<Airport> kAirports;

// The SEATTLE VORTAC, with its compass rose.
inline constexpr LatLon kSeaVortac{47.4353, -122.3096};

} // namespace vtl::demochart
