// Draws the demo chart of the Puget Sound chart folder and writes its
// calibration file, so the demo library holds a chart whose overlay lines up
// with the map. The picture is in the map's own projection (spherical
// Mercator) at the scale of map zoom 11, so at that zoom it lies on the map
// pixel for pixel; coastlines are traced by hand and only roughly right, the
// airports, navaid and grid are at their true positions.
// Usage: chartgen <output folder>

#include "resources/art/DrawingProgram.h"

#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QTextStream>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace {

// ---------------------------------------------------------------- the chart's place

// The edges lie on grid lines, so the calibration is the grid itself.
constexpr double kWest = -122.8;
constexpr double kEast = -121.9;
constexpr double kSouth = 47.2;
constexpr double kNorth = 48.0;
// Where the map centres when the chart is loaded: downtown Seattle.
constexpr double kCentreLat = 47.55;
constexpr double kCentreLon = -122.3;
constexpr double kGridStep = 0.1;

const QString kImageName = QStringLiteral("Seattle TAC.jpg");
const QString kCalibrationName = QStringLiteral("Seattle TAC.dat");

// Map pixels per degree of longitude at zoom 11: 256 * 2^11 / 360.
constexpr double kPixelsPerDegree = 256.0 * 2048.0 / 360.0;

double mercatorY(double lat) {
    const double phi = lat * std::numbers::pi / 180.0;
    return std::log(std::tan(std::numbers::pi / 4.0 + phi / 2.0));
}

const int kWidth = static_cast<int>(std::lround((kEast - kWest) * kPixelsPerDegree));
const int kHeight = static_cast<int>(std::lround((mercatorY(kNorth) - mercatorY(kSouth)) *
                                                 kPixelsPerDegree * 180.0 / std::numbers::pi));

// Picture position of a latitude and longitude.
QPointF at(double lat, double lon) {
    const double x = (lon - kWest) / (kEast - kWest) * kWidth;
    const double y =
        (mercatorY(kNorth) - mercatorY(lat)) / (mercatorY(kNorth) - mercatorY(kSouth)) * kHeight;
    return {x, y};
}

// Picture pixels per nautical mile (a minute of latitude) near the centre.
double pixelsPerNauticalMile() {
    return at(kCentreLat - 1.0 / 120.0, kCentreLon).y() -
           at(kCentreLat + 1.0 / 120.0, kCentreLon).y();
}

struct LatLon {
    double lat;
    double lon;
};

using Trace = std::vector<LatLon>;

// ---------------------------------------------------------------- palette

const QColor kLowland(214, 228, 196);
const QColor kUpland(236, 226, 190);
const QColor kHighland(224, 206, 164);
const QColor kUrban(250, 232, 140);
const QColor kWater(176, 214, 240);
const QColor kShore(60, 120, 180);
const QColor kWaterText(30, 84, 150);
const QColor kGrid(40, 60, 110);
const QColor kTowered(26, 74, 170);
const QColor kUntowered(150, 30, 120);
const QColor kRoad(170, 60, 50);
const QColor kInk(30, 30, 36);

// ---------------------------------------------------------------- coastlines

// The main water: the Sound from the mainland shore in the east round to the
// Kitsap shore, Hood Canal and Admiralty Inlet in the west. Islands are cut out
// of it below.
const Trace kSound = {
    // mainland shore, north to south
    {48.06, -122.213},
    {48.00, -122.220},
    {47.978, -122.232},
    {47.965, -122.268},
    {47.950, -122.300},
    {47.925, -122.315},
    {47.890, -122.330},
    {47.860, -122.345},
    {47.830, -122.366},
    {47.812, -122.385},
    {47.790, -122.390},
    {47.770, -122.385},
    {47.740, -122.380},
    {47.710, -122.386},
    {47.690, -122.404},
    {47.672, -122.410},
    {47.662, -122.434},
    {47.650, -122.426},
    {47.638, -122.410},
    {47.628, -122.396},
    {47.625, -122.376},
    {47.615, -122.356},
    {47.605, -122.342},
    {47.594, -122.339},
    {47.584, -122.346},
    {47.585, -122.362},
    {47.595, -122.384},
    {47.590, -122.405},
    {47.578, -122.420},
    {47.560, -122.408},
    {47.540, -122.398},
    {47.522, -122.396},
    {47.500, -122.384},
    {47.478, -122.366},
    {47.450, -122.350},
    {47.420, -122.335},
    {47.400, -122.326},
    {47.370, -122.330},
    {47.345, -122.356},
    {47.325, -122.390},
    {47.305, -122.440},
    {47.290, -122.420},
    {47.276, -122.400},
    {47.262, -122.418},
    {47.262, -122.438},
    {47.275, -122.465},
    {47.295, -122.496},
    {47.318, -122.528},
    {47.300, -122.538},
    {47.280, -122.542},
    {47.260, -122.548},
    {47.240, -122.556},
    {47.220, -122.570},
    {47.200, -122.585},
    {47.150, -122.600},
    // south edge, then the Key Peninsula and Carr Inlet
    {47.150, -122.770},
    {47.200, -122.760},
    {47.250, -122.745},
    {47.300, -122.726},
    {47.340, -122.714},
    {47.362, -122.694},
    {47.330, -122.684},
    {47.290, -122.674},
    {47.272, -122.660},
    {47.268, -122.630},
    {47.268, -122.600},
    {47.262, -122.576},
    // the Narrows' west shore and Colvos Passage
    {47.280, -122.562},
    {47.307, -122.552},
    {47.335, -122.556},
    {47.360, -122.546},
    {47.400, -122.550},
    {47.430, -122.548},
    {47.460, -122.540},
    {47.490, -122.525},
    {47.510, -122.506},
    {47.525, -122.520},
    {47.545, -122.535},
    {47.560, -122.545},
    {47.585, -122.548},
    // Rich Passage, Sinclair Inlet and Port Orchard
    {47.570, -122.580},
    {47.558, -122.610},
    {47.545, -122.640},
    {47.538, -122.680},
    {47.555, -122.682},
    {47.565, -122.640},
    {47.566, -122.624},
    {47.578, -122.612},
    {47.590, -122.603},
    {47.605, -122.599},
    {47.630, -122.596},
    {47.660, -122.592},
    {47.690, -122.612},
    {47.718, -122.638},
    {47.738, -122.648},
    {47.728, -122.624},
    {47.706, -122.592},
    {47.712, -122.572},
    // Port Madison, the Kitsap shore north to Foulweather Bluff
    {47.735, -122.556},
    {47.745, -122.500},
    {47.750, -122.470},
    {47.775, -122.484},
    {47.800, -122.494},
    {47.815, -122.480},
    {47.845, -122.494},
    {47.880, -122.514},
    {47.912, -122.527},
    {47.925, -122.560},
    {47.930, -122.610},
    // Hood Canal, down its east shore and up its west shore
    {47.910, -122.624},
    {47.870, -122.606},
    {47.840, -122.606},
    {47.800, -122.640},
    {47.760, -122.700},
    {47.720, -122.750},
    {47.690, -122.782},
    {47.650, -122.812},
    {47.690, -122.826},
    {47.740, -122.792},
    {47.780, -122.742},
    {47.820, -122.702},
    {47.855, -122.662},
    {47.880, -122.652},
    {47.905, -122.666},
    {47.940, -122.690},
    {47.975, -122.696},
    {48.000, -122.700},
    {48.060, -122.700},
};

const Trace kWhidbey = {
    {48.070, -122.430}, {48.040, -122.410}, {48.000, -122.372}, {47.975, -122.352},
    {47.945, -122.364}, {47.920, -122.375}, {47.905, -122.386}, {47.912, -122.410},
    {47.930, -122.430}, {47.950, -122.470}, {47.970, -122.490}, {47.985, -122.525},
    {48.010, -122.566}, {48.030, -122.600}, {48.070, -122.620},
};

const Trace kBainbridge = {
    {47.715, -122.560}, {47.711, -122.515}, {47.700, -122.500}, {47.665, -122.495},
    {47.635, -122.495}, {47.626, -122.505}, {47.621, -122.530}, {47.615, -122.505},
    {47.600, -122.495}, {47.585, -122.485}, {47.578, -122.515}, {47.582, -122.545},
    {47.605, -122.566}, {47.640, -122.580}, {47.680, -122.576}, {47.700, -122.570},
};

// Vashon with Maury, joined at the portage.
const Trace kVashon = {
    {47.512, -122.468}, {47.500, -122.452}, {47.470, -122.445}, {47.440, -122.445},
    {47.415, -122.438}, {47.405, -122.405}, {47.390, -122.377}, {47.370, -122.390},
    {47.350, -122.420}, {47.342, -122.440}, {47.356, -122.456}, {47.345, -122.470},
    {47.330, -122.505}, {47.345, -122.525}, {47.380, -122.521}, {47.420, -122.518},
    {47.460, -122.515}, {47.490, -122.500}, {47.505, -122.485},
};

const Trace kFox = {
    {47.255, -122.585}, {47.258, -122.610}, {47.250, -122.640}, {47.245, -122.665},
    {47.225, -122.650}, {47.215, -122.620}, {47.225, -122.595}, {47.240, -122.580},
};

const Trace kMcNeil = {
    {47.222, -122.665}, {47.220, -122.690}, {47.208, -122.705},
    {47.196, -122.690}, {47.198, -122.668}, {47.210, -122.658},
};

const Trace kBlake = {
    {47.548, -122.490}, {47.545, -122.478}, {47.534, -122.476},
    {47.530, -122.490}, {47.536, -122.500}, {47.545, -122.498},
};

const Trace kQuartermasterHarbor = {
    {47.352, -122.460}, {47.380, -122.466}, {47.404, -122.456},
    {47.400, -122.442}, {47.375, -122.446}, {47.354, -122.452},
};

const Trace kDyesInlet = {
    {47.577, -122.614}, {47.590, -122.640}, {47.605, -122.660},
    {47.620, -122.700}, {47.650, -122.692}, {47.662, -122.664},
    {47.640, -122.648}, {47.610, -122.640}, {47.588, -122.622},
};

const Trace kLakeWashington = {
    {47.757, -122.255}, {47.740, -122.276}, {47.700, -122.272}, {47.684, -122.256},
    {47.666, -122.270}, {47.650, -122.292}, {47.640, -122.290}, {47.620, -122.283},
    {47.600, -122.285}, {47.575, -122.270}, {47.556, -122.253}, {47.540, -122.265},
    {47.520, -122.260}, {47.508, -122.232}, {47.502, -122.214}, {47.504, -122.198},
    {47.530, -122.200}, {47.560, -122.194}, {47.585, -122.204}, {47.610, -122.214},
    {47.630, -122.226}, {47.643, -122.236}, {47.670, -122.220}, {47.700, -122.215},
    {47.730, -122.234}, {47.752, -122.244},
};

const Trace kMercer = {
    {47.597, -122.240}, {47.590, -122.214}, {47.560, -122.205}, {47.530, -122.216},
    {47.526, -122.230}, {47.545, -122.245}, {47.575, -122.250},
};

const Trace kLakeSammamish = {
    {47.656, -122.112}, {47.650, -122.095}, {47.620, -122.080},
    {47.590, -122.070}, {47.565, -122.058}, {47.556, -122.074},
    {47.580, -122.094}, {47.610, -122.104}, {47.636, -122.112},
};

const Trace kLakeUnion = {
    {47.650, -122.342}, {47.649, -122.326}, {47.630, -122.330},
    {47.628, -122.340}, {47.640, -122.348},
};

const Trace kGreenLake = {
    {47.686, -122.338}, {47.684, -122.326}, {47.674, -122.330},
    {47.672, -122.342}, {47.680, -122.346},
};

const Trace kLakeTapps = {
    {47.250, -122.190}, {47.245, -122.160}, {47.228, -122.150},
    {47.220, -122.175}, {47.232, -122.196},
};

// Rivers and canals as lines: mouth first.
const std::vector<Trace> kRivers = {
    // the Ship Canal from Shilshole to Lake Union and on to Union Bay
    {{47.668, -122.405}, {47.665, -122.385}, {47.655, -122.365}, {47.650, -122.345}},
    {{47.645, -122.326}, {47.647, -122.310}, {47.650, -122.298}},
    // Duwamish and Green River
    {{47.586, -122.352},
     {47.560, -122.340},
     {47.530, -122.318},
     {47.500, -122.296},
     {47.470, -122.262},
     {47.430, -122.250},
     {47.380, -122.240},
     {47.330, -122.222},
     {47.290, -122.210},
     {47.250, -122.150},
     {47.200, -122.080}},
    // Puyallup
    {{47.270, -122.410},
     {47.245, -122.380},
     {47.215, -122.340},
     {47.195, -122.300},
     {47.180, -122.250}},
    // Snohomish
    {{47.995, -122.215},
     {47.975, -122.190},
     {47.940, -122.150},
     {47.910, -122.110},
     {47.880, -122.060},
     {47.860, -121.990},
     {47.850, -121.880}},
    // Sammamish River
    {{47.757, -122.248},
     {47.760, -122.210},
     {47.740, -122.170},
     {47.700, -122.140},
     {47.660, -122.114}},
    // Cedar River
    {{47.504, -122.212},
     {47.480, -122.190},
     {47.460, -122.140},
     {47.430, -122.070},
     {47.400, -121.990},
     {47.390, -121.880}},
};

// Built-up areas, drawn under the water so their shores follow the coast.
const std::vector<Trace> kUrbanAreas = {
    // Seattle to Tacoma along the east shore
    {{47.790, -122.400},
     {47.790, -122.300},
     {47.730, -122.280},
     {47.650, -122.280},
     {47.560, -122.250},
     {47.470, -122.220},
     {47.380, -122.200},
     {47.290, -122.200},
     {47.220, -122.260},
     {47.180, -122.400},
     {47.200, -122.520},
     {47.300, -122.540},
     {47.330, -122.400},
     {47.430, -122.360},
     {47.540, -122.420},
     {47.650, -122.440}},
    // Bellevue, Kirkland and Redmond
    {{47.730, -122.230},
     {47.720, -122.100},
     {47.650, -122.090},
     {47.560, -122.130},
     {47.540, -122.180},
     {47.600, -122.210},
     {47.680, -122.220}},
    // Everett, Mukilteo and Lynnwood
    {{48.010, -122.230},
     {48.000, -122.170},
     {47.900, -122.180},
     {47.820, -122.260},
     {47.790, -122.330},
     {47.830, -122.380},
     {47.900, -122.330},
     {47.960, -122.300}},
    // Bremerton and Port Orchard
    {{47.610, -122.700},
     {47.600, -122.600},
     {47.560, -122.590},
     {47.520, -122.620},
     {47.530, -122.700}},
    // Issaquah
    {{47.560, -122.060}, {47.550, -122.000}, {47.520, -122.010}, {47.525, -122.060}},
};

// High ground: bumps on top of the general rise toward the Cascades in the
// east and the Kitsap uplands in the west.
struct Hill {
    LatLon top;
    double radius; // degrees of latitude
    double height; // in the units of the tint bands below
};

const std::vector<Hill> kHills = {
    {{47.530, -122.100}, 0.030, 0.40}, // Cougar Mountain
    {{47.500, -122.040}, 0.025, 0.40}, // Squak Mountain
    {{47.480, -121.970}, 0.050, 0.55}, // Tiger Mountain
    {{47.560, -122.780}, 0.045, 0.45}, // Green and Gold Mountains
    {{47.380, -122.640}, 0.040, 0.20}, //
    {{47.860, -122.000}, 0.060, 0.25}, //
    {{47.640, -122.330}, 0.020, 0.15}, // Queen Anne and Capitol Hill
};

// Roads drawn as thin lines.
const std::vector<Trace> kRoads = {
    // I-5
    {{48.050, -122.190},
     {47.960, -122.200},
     {47.900, -122.245},
     {47.820, -122.290},
     {47.700, -122.322},
     {47.610, -122.328},
     {47.550, -122.318},
     {47.470, -122.268},
     {47.380, -122.290},
     {47.300, -122.302},
     {47.240, -122.370},
     {47.235, -122.430},
     {47.170, -122.505}},
    // I-405
    {{47.820, -122.275},
     {47.770, -122.190},
     {47.680, -122.185},
     {47.610, -122.188},
     {47.530, -122.188},
     {47.480, -122.205},
     {47.462, -122.260}},
    // I-90
    {{47.592, -122.320},
     {47.588, -122.240},
     {47.580, -122.170},
     {47.545, -122.040},
     {47.510, -121.900}},
    // SR 520
    {{47.645, -122.305}, {47.640, -122.200}, {47.670, -122.120}},
    // SR 16 across the Narrows to Bremerton
    {{47.240, -122.460},
     {47.268, -122.540},
     {47.300, -122.580},
     {47.400, -122.640},
     {47.530, -122.690}},
};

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

const std::vector<Airport> kAirports = {
    {"KSEA",
     "SEATTLE-TACOMA INTL",
     {47.4490, -122.3093},
     true,
     {{180, 3.6, -0.23}, {180, 2.9, 0.0}, {180, 2.6, 0.52}},
     {178, 14}},
    {"KBFI", "BOEING FLD/KING CO INTL", {47.5300, -122.3020}, true, {{152, 3.1, 0}}, {135, 0}},
    {"KPAE",
     "SNOHOMISH CO (PAINE FLD)",
     {47.9063, -122.2816},
     true,
     {{176, 2.75, 0}, {176, 0.9, 0.3}},
     {125, 0}},
    {"KRNT", "RENTON MUNI", {47.4931, -122.2158}, true, {{175, 1.64, 0}}, {72, -14}},
    {"KTIW", "TACOMA NARROWS", {47.2680, -122.5781}, true, {{185, 1.52, 0}}, {-100, 0}},
    {"KPWT", "BREMERTON NATIONAL", {47.4902, -122.7648}, false, {{36, 1.83, 0}}, {95, 0}},
    {"S43", "HARVEY FLD", {47.9080, -122.1030}, false, {{170, 0.81, 0}}, {70, 0}},
};

// The SEATTLE VORTAC, with its compass rose.
constexpr LatLon kSeaVortac{47.4353, -122.3096};

// ---------------------------------------------------------------- drawing helpers

QFont chartFont(qreal pixels, bool bold = false, bool italic = false) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(qMax(1, qRound(pixels)));
    font.setBold(bold);
    font.setItalic(italic);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

// A smooth value noise, so that hand-traced shores get the small wiggles of
// a real coastline. Deterministic: the same picture on every build.
double latticeValue(int x, int y) {
    std::uint32_t h =
        static_cast<std::uint32_t>(x) * 374761393U + static_cast<std::uint32_t>(y) * 668265263U;
    h = (h ^ (h >> 13)) * 1274126177U;
    h ^= h >> 16;
    return (h & 0xFFFF) / 32767.5 - 1.0;
}

double smoothNoise(double x, double y) {
    const double fx = std::floor(x);
    const double fy = std::floor(y);
    const int ix = static_cast<int>(fx);
    const int iy = static_cast<int>(fy);
    const auto fade = [](double t) { return t * t * (3.0 - 2.0 * t); };
    const double u = fade(x - fx);
    const double v = fade(y - fy);
    const double top = latticeValue(ix, iy) * (1 - u) + latticeValue(ix + 1, iy) * u;
    const double bottom = latticeValue(ix, iy + 1) * (1 - u) + latticeValue(ix + 1, iy + 1) * u;
    return top * (1 - v) + bottom * v;
}

QPointF wiggle(QPointF p, double amplitude) {
    const double x = p.x();
    const double y = p.y();
    const double dx = smoothNoise(x / 40.0, y / 40.0) * amplitude +
                      smoothNoise(x / 13.0 + 50, y / 13.0) * amplitude * 0.5 +
                      smoothNoise(x / 5.0 + 20, y / 5.0) * amplitude * 0.25;
    const double dy = smoothNoise(x / 40.0 + 100, y / 40.0) * amplitude +
                      smoothNoise(x / 13.0, y / 13.0 + 50) * amplitude * 0.5 +
                      smoothNoise(x / 5.0, y / 5.0 + 20) * amplitude * 0.25;
    return p + QPointF(dx, dy);
}

// Catmull-Rom through the traced points, sampled every few pixels and given a
// little noise. Closed traces become outlines, open ones lines.
QPainterPath tracePath(const Trace& trace, bool closed, double amplitude) {
    std::vector<QPointF> points;
    points.reserve(trace.size());
    for (const LatLon& point : trace) {
        points.push_back(at(point.lat, point.lon));
    }
    const int n = static_cast<int>(points.size());
    const auto point = [&](int i) {
        if (closed) {
            return points[static_cast<std::size_t>((i % n + n) % n)];
        }
        return points[static_cast<std::size_t>(std::clamp(i, 0, n - 1))];
    };
    QPainterPath path;
    path.moveTo(wiggle(points.front(), amplitude));
    const int segments = closed ? n : n - 1;
    for (int i = 0; i < segments; ++i) {
        const QPointF p0 = point(i - 1);
        const QPointF p1 = point(i);
        const QPointF p2 = point(i + 1);
        const QPointF p3 = point(i + 2);
        const double length = std::hypot(p2.x() - p1.x(), p2.y() - p1.y());
        const int steps = std::max(2, static_cast<int>(length / 2.5));
        for (int s = 1; s <= steps; ++s) {
            const double t = static_cast<double>(s) / steps;
            const double t2 = t * t;
            const double t3 = t2 * t;
            const QPointF q =
                0.5 * ((2 * p1) + (-p0 + p2) * t + (2 * p0 - 5 * p1 + 4 * p2 - p3) * t2 +
                       (-p0 + 3 * p1 - 3 * p2 + p3) * t3);
            path.lineTo(wiggle(q, amplitude));
        }
    }
    if (closed) {
        path.closeSubpath();
    }
    return path;
}

// Text with a light halo, so it reads over water, land and lines alike.
void drawLabel(QPainter& p, const QString& text, const QFont& font, QPointF centre,
               const QColor& color, qreal angle = 0, qreal spacing = 0) {
    QFont spaced = font;
    if (spacing > 0) {
        spaced.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
    }
    QPainterPath path;
    path.addText(0, 0, spaced, text);
    const QRectF box = path.boundingRect();
    path.translate(-box.center());
    QTransform place;
    place.translate(centre.x(), centre.y());
    place.rotate(angle);
    path = place.map(path);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 255, 255, 215), 3.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawPath(path);
}

void drawLabelAt(QPainter& p, const QString& text, const QFont& font, LatLon where,
                 const QColor& color, qreal angle = 0, qreal spacing = 0) {
    drawLabel(p, text, font, at(where.lat, where.lon), color, angle, spacing);
}

// ---------------------------------------------------------------- layers

double smoothStep(double from, double to, double x) {
    const double t = std::clamp((x - from) / (to - from), 0.0, 1.0);
    return t * t * (3.0 - 2.0 * t);
}

// A made-up height for the tints: low along the Sound, rising to the
// Cascade foothills in the east and the Kitsap uplands in the west.
double relief(double lat, double lon, QPointF pixel) {
    double height = 0.12;
    height += 0.55 * smoothStep(-122.14, -121.90, lon);
    height += 0.22 * smoothStep(-122.55, -122.75, lon);
    for (const Hill& hill : kHills) {
        const double dLat = (lat - hill.top.lat) / hill.radius;
        const double dLon = (lon - hill.top.lon) * 0.67 / hill.radius;
        height += hill.height * std::exp(-(dLat * dLat + dLon * dLon));
    }
    const double x = pixel.x();
    const double y = pixel.y();
    height += 0.20 * smoothNoise(x / 140.0 + 7, y / 140.0) +
              0.10 * smoothNoise(x / 55.0, y / 55.0 + 3) + 0.05 * smoothNoise(x / 20.0, y / 20.0);
    return height;
}

int tintBand(double height) {
    if (height < 0.32) {
        return 0;
    }
    if (height < 0.50) {
        return 1;
    }
    if (height < 0.68) {
        return 2;
    }
    return 3;
}

// Hypsometric tints with a faint line where one band meets the next.
void drawRelief(QImage& image) {
    const std::array<QColor, 4> tints = {kLowland, QColor(228, 233, 196), kUpland, kHighland};
    std::vector<int> bands(static_cast<std::size_t>(kWidth) * kHeight);
    const double northY = mercatorY(kNorth);
    const double southY = mercatorY(kSouth);
    for (int y = 0; y < kHeight; ++y) {
        const double mercator = northY - (y + 0.5) / kHeight * (northY - southY);
        const double lat = (2.0 * std::atan(std::exp(mercator)) - std::numbers::pi / 2.0) * 180.0 /
                           std::numbers::pi;
        for (int x = 0; x < kWidth; ++x) {
            const double lon = kWest + (x + 0.5) / kWidth * (kEast - kWest);
            bands[static_cast<std::size_t>(y) * kWidth + x] =
                tintBand(relief(lat, lon, QPointF(x, y)));
        }
    }
    for (int y = 0; y < kHeight; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < kWidth; ++x) {
            const int band = bands[static_cast<std::size_t>(y) * kWidth + x];
            const bool edge =
                (x + 1 < kWidth && bands[static_cast<std::size_t>(y) * kWidth + x + 1] != band) ||
                (y + 1 < kHeight && bands[static_cast<std::size_t>(y + 1) * kWidth + x] != band);
            line[x] = (edge ? tints[static_cast<std::size_t>(band)].darker(112)
                            : tints[static_cast<std::size_t>(band)])
                          .rgb();
        }
    }
}

void drawUrbanAreas(QPainter& p) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(kUrban.red(), kUrban.green(), kUrban.blue(), 215));
    for (const Trace& area : kUrbanAreas) {
        p.drawPath(tracePath(area, true, 5.0));
    }
}

QPainterPath waterShape() {
    QPainterPath sound = tracePath(kSound, true, 3.5);
    for (const Trace* island : {&kWhidbey, &kBainbridge, &kVashon, &kFox, &kMcNeil, &kBlake}) {
        sound = sound.subtracted(tracePath(*island, true, 3.0));
    }
    QPainterPath water = sound;
    for (const Trace* inlet : {&kQuartermasterHarbor, &kDyesInlet}) {
        water = water.united(tracePath(*inlet, true, 1.4));
    }
    for (const Trace* lake :
         {&kLakeWashington, &kLakeSammamish, &kLakeUnion, &kGreenLake, &kLakeTapps}) {
        QPainterPath shape = tracePath(*lake, true, 2.0);
        if (lake == &kLakeWashington) {
            shape = shape.subtracted(tracePath(kMercer, true, 1.0));
        }
        water.addPath(shape);
    }
    return water;
}

void drawWater(QPainter& p) {
    const QPainterPath water = waterShape();
    // A darker band along the shore, as paper charts tint their shallows.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(120, 176, 222), 7, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.save();
    p.setClipPath(water);
    p.drawPath(water);
    p.restore();
    p.setPen(Qt::NoPen);
    p.setBrush(kWater);
    QPainterPath inner = QPainterPathStroker(QPen(Qt::black, 6)).createStroke(water);
    p.drawPath(water.subtracted(inner));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kShore, 1.3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(water);

    p.setPen(QPen(kShore, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    for (const Trace& river : kRivers) {
        p.drawPath(tracePath(river, false, 1.5));
    }
}

void drawRoads(QPainter& p) {
    p.setBrush(Qt::NoBrush);
    for (const Trace& road : kRoads) {
        const QPainterPath path = tracePath(road, false, 0.6);
        p.setPen(QPen(QColor(255, 255, 255, 170), 3.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(path);
        p.setPen(QPen(kRoad, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(path);
    }
}

QString latitudeText(double lat) {
    return QString::number(lat, 'f', 1) + QStringLiteral("\u00B0N");
}

QString longitudeText(double lon) {
    return QString::number(-lon, 'f', 1) + QStringLiteral("\u00B0W");
}

void drawGrid(QPainter& p) {
    const int firstLat = static_cast<int>(std::lround(kSouth / kGridStep));
    const int lastLat = static_cast<int>(std::lround(kNorth / kGridStep));
    const int firstLon = static_cast<int>(std::lround(kWest / kGridStep));
    const int lastLon = static_cast<int>(std::lround(kEast / kGridStep));

    // Lines, with a tick every hundredth of a degree along each.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(kGrid.red(), kGrid.green(), kGrid.blue(), 150), 1.0));
    for (int i = firstLat; i <= lastLat; ++i) {
        const double y = at(i * kGridStep, kWest).y();
        p.drawLine(QPointF(0, y), QPointF(kWidth, y));
        for (int t = firstLon * 10; t <= lastLon * 10; ++t) {
            const double x = at(kSouth, t * kGridStep / 10).x();
            const double half = t % 5 == 0 ? 5 : 2.5;
            p.drawLine(QPointF(x, y - half), QPointF(x, y + half));
        }
    }
    for (int i = firstLon; i <= lastLon; ++i) {
        const double x = at(kSouth, i * kGridStep).x();
        p.drawLine(QPointF(x, 0), QPointF(x, kHeight));
        for (int t = firstLat * 10; t <= lastLat * 10; ++t) {
            const double y = at(t * kGridStep / 10, kWest).y();
            const double half = t % 5 == 0 ? 5 : 2.5;
            p.drawLine(QPointF(x - half, y), QPointF(x + half, y));
        }
    }
}

void drawGridLabels(QPainter& p) {
    const QFont font = chartFont(13, true);
    const int firstLat = static_cast<int>(std::lround(kSouth / kGridStep));
    const int lastLat = static_cast<int>(std::lround(kNorth / kGridStep));
    const int firstLon = static_cast<int>(std::lround(kWest / kGridStep));
    const int lastLon = static_cast<int>(std::lround(kEast / kGridStep));
    // Latitudes along both side edges, just above their lines; longitudes
    // along the top and bottom, just right of theirs. The edge lines themselves
    // are labelled inside the picture.
    for (int i = firstLat; i <= lastLat; ++i) {
        const double lat = i * kGridStep;
        const double y = at(lat, kWest).y();
        const double labelY = i == lastLat ? y + 58 : y - 10;
        const QString text = latitudeText(lat);
        const double half = QFontMetricsF(font).horizontalAdvance(text) / 2;
        drawLabel(p, text, font, QPointF(8 + half, labelY), kGrid);
        drawLabel(p, text, font, QPointF(kWidth - 8 - half, labelY), kGrid);
    }
    for (int i = firstLon; i <= lastLon; ++i) {
        const double lon = i * kGridStep;
        const double x = at(kSouth, lon).x();
        const QString text = longitudeText(lon);
        const double half = QFontMetricsF(font).horizontalAdvance(text) / 2;
        const double labelX = i == lastLon ? x - 6 - half : x + 6 + half;
        drawLabel(p, text, font, QPointF(labelX, 34), kGrid);
        drawLabel(p, text, font, QPointF(labelX, kHeight - 34), kGrid);
    }
}

// Small labels inside the chart at every other crossing, so a part of the
// chart seen on the map still tells where its grid lines are.
void drawInnerGridLabels(QPainter& p) {
    const QFont font = chartFont(10, true);
    const QFontMetricsF metrics(font);
    for (int lat10 = 474; lat10 <= 478; lat10 += 2) {
        for (int lon10 = -1226; lon10 <= -1220; lon10 += 2) {
            const QPointF crossing = at(lat10 / 10.0, lon10 / 10.0);
            const QString latText = latitudeText(lat10 / 10.0);
            const QString lonText = longitudeText(lon10 / 10.0);
            drawLabel(p, latText, font,
                      crossing + QPointF(5 + metrics.horizontalAdvance(latText) / 2, 10), kGrid);
            drawLabel(p, lonText, font,
                      crossing + QPointF(5 + metrics.horizontalAdvance(lonText) / 2, 23), kGrid);
        }
    }
}

void drawRunways(QPainter& p, const Airport& airport, const QPointF& centre, const QColor& color) {
    const double pixelsPerKm = pixelsPerNauticalMile() / 1.852;
    for (const Runway& runway : airport.runways) {
        const double a = runway.bearing * std::numbers::pi / 180.0;
        const QPointF along(std::sin(a), -std::cos(a));
        const QPointF middle = centre + QPointF(runway.offsetKm * pixelsPerKm, 0);
        const QPointF half = along * (runway.lengthKm * pixelsPerKm / 2);
        p.setPen(QPen(color, 4.2, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(middle - half, middle + half);
        p.setPen(QPen(QColor(255, 255, 255), 1.4, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(middle - half * 0.94, middle + half * 0.94);
    }
}

void drawAirports(QPainter& p) {
    const QFont identFont = chartFont(15, true);
    const QFont nameFont = chartFont(10.5, true);
    for (const Airport& airport : kAirports) {
        const QPointF c = at(airport.position.lat, airport.position.lon);
        const QColor color = airport.towered ? kTowered : kUntowered;
        drawRunways(p, airport, c, color);
        // The ring of a hard-surfaced airport around its runways.
        double reach = 0;
        for (const Runway& runway : airport.runways) {
            reach = std::max(reach, runway.lengthKm / 2 + std::abs(runway.offsetKm));
        }
        const double radius = reach * pixelsPerNauticalMile() / 1.852 + 7;
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(255, 255, 255, 180), 4.5));
        p.drawEllipse(c, radius, radius);
        p.setPen(QPen(color, 2.2));
        p.drawEllipse(c, radius, radius);

        const QPointF block = c + airport.labelOffset;
        drawLabel(p, QString::fromLatin1(airport.name), nameFont, block + QPointF(0, -9), color);
        drawLabel(p, QString::fromLatin1(airport.ident), identFont, block + QPointF(0, 8), color);
    }
}

void drawCompassRose(QPainter& p) {
    const QPointF c = at(kSeaVortac.lat, kSeaVortac.lon);
    const double radius = 92;
    // Magnetic north lies about 15 degrees east of true north here.
    const double variation = 15;
    const QColor color(26, 74, 170, 200);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(color, 1.2));
    p.drawEllipse(c, radius, radius);
    for (int degree = 0; degree < 360; degree += 5) {
        const double a = (degree + variation) * std::numbers::pi / 180.0;
        const QPointF direction(std::sin(a), -std::cos(a));
        const double length = degree % 30 == 0 ? 12 : (degree % 10 == 0 ? 8 : 4);
        p.drawLine(c + direction * radius, c + direction * (radius - length));
    }
    const QFont font = chartFont(9.5, true);
    for (int degree = 0; degree < 360; degree += 30) {
        const double a = (degree + variation) * std::numbers::pi / 180.0;
        const QPointF direction(std::sin(a), -std::cos(a));
        const QString text = degree == 0 ? QStringLiteral("N") : QString::number(degree / 10);
        drawLabel(p, text, font, c + direction * (radius - 21), color, degree + variation);
    }
    // The VORTAC itself: a hexagon in a square.
    p.setPen(QPen(kTowered, 1.6));
    p.setBrush(QColor(255, 255, 255, 200));
    QPolygonF hexagon;
    for (int k = 0; k < 6; ++k) {
        const double a = k * std::numbers::pi / 3.0;
        hexagon << c + QPointF(7 * std::cos(a), 7 * std::sin(a));
    }
    p.drawPolygon(hexagon);
    p.setBrush(kTowered);
    p.drawEllipse(c, 1.6, 1.6);
    drawLabel(p, QStringLiteral("SEATTLE  116.8  SEA"), chartFont(10.5, true),
              c + QPointF(0, radius + 12), kTowered);
}

void drawPlaceNames(QPainter& p) {
    const QFont water = chartFont(15, false, true);
    const QFont smallWater = chartFont(12, false, true);
    drawLabelAt(p, QStringLiteral("PUGET  SOUND"), water, {47.745, -122.425}, kWaterText, -72, 2);
    drawLabelAt(p, QStringLiteral("ELLIOTT BAY"), smallWater, {47.612, -122.385}, kWaterText);
    drawLabelAt(p, QStringLiteral("POSSESSION SOUND"), smallWater, {47.935, -122.322}, kWaterText,
                -56);
    drawLabelAt(p, QStringLiteral("ADMIRALTY INLET"), smallWater, {47.965, -122.622}, kWaterText,
                -62);
    drawLabelAt(p, QStringLiteral("HOOD CANAL"), smallWater, {47.785, -122.712}, kWaterText, -52);
    drawLabelAt(p, QStringLiteral("EAST PASSAGE"), smallWater, {47.425, -122.385}, kWaterText, -68);
    drawLabelAt(p, QStringLiteral("COMMENCEMENT BAY"), smallWater, {47.292, -122.452}, kWaterText,
                -28);
    drawLabelAt(p, QStringLiteral("CARR INLET"), smallWater, {47.318, -122.700}, kWaterText, -70);
    drawLabelAt(p, QStringLiteral("LAKE WASHINGTON"), smallWater, {47.640, -122.258}, kWaterText,
                -86);
    drawLabelAt(p, QStringLiteral("L. SAMMAMISH"), chartFont(11, false, true), {47.606, -122.122},
                kWaterText, -72);

    const QFont island = chartFont(12, true);
    drawLabelAt(p, QStringLiteral("BAINBRIDGE I."), island, {47.650, -122.538}, kInk, -80);
    drawLabelAt(p, QStringLiteral("VASHON I."), island, {47.430, -122.482}, kInk, -84);
    drawLabelAt(p, QStringLiteral("MAURY I."), chartFont(10, true), {47.376, -122.420}, kInk, -55);
    drawLabelAt(p, QStringLiteral("WHIDBEY I."), island, {47.962, -122.430}, kInk);
    drawLabelAt(p, QStringLiteral("FOX I."), chartFont(10, true), {47.236, -122.623}, kInk);
    drawLabelAt(p, QStringLiteral("KITSAP PENINSULA"), chartFont(13, true), {47.420, -122.650},
                kInk, -80, 3);

    const QFont city = chartFont(17, true);
    const QFont town = chartFont(12, true);
    drawLabelAt(p, QStringLiteral("SEATTLE"), city, {47.628, -122.318}, kInk, 0, 2);
    drawLabelAt(p, QStringLiteral("TACOMA"), city, {47.228, -122.470}, kInk, 0, 2);
    drawLabelAt(p, QStringLiteral("EVERETT"), city, {47.962, -122.160}, kInk, 0, 2);
    drawLabelAt(p, QStringLiteral("BELLEVUE"), town, {47.612, -122.168}, kInk);
    drawLabelAt(p, QStringLiteral("KIRKLAND"), town, {47.690, -122.175}, kInk);
    drawLabelAt(p, QStringLiteral("REDMOND"), town, {47.680, -122.100}, kInk);
    drawLabelAt(p, QStringLiteral("RENTON"), town, {47.478, -122.150}, kInk);
    drawLabelAt(p, QStringLiteral("KENT"), town, {47.378, -122.245}, kInk);
    drawLabelAt(p, QStringLiteral("AUBURN"), town, {47.318, -122.228}, kInk);
    drawLabelAt(p, QStringLiteral("FEDERAL WAY"), town, {47.318, -122.318}, kInk);
    drawLabelAt(p, QStringLiteral("PUYALLUP"), town, {47.178, -122.292}, kInk);
    drawLabelAt(p, QStringLiteral("LYNNWOOD"), town, {47.828, -122.300}, kInk);
    drawLabelAt(p, QStringLiteral("EDMONDS"), town, {47.805, -122.352}, kInk);
    drawLabelAt(p, QStringLiteral("BREMERTON"), town, {47.588, -122.665}, kInk);
    drawLabelAt(p, QStringLiteral("PORT ORCHARD"), town, {47.522, -122.640}, kInk);
    drawLabelAt(p, QStringLiteral("POULSBO"), town, {47.748, -122.675}, kInk);
    drawLabelAt(p, QStringLiteral("GIG HARBOR"), town, {47.335, -122.610}, kInk);
    drawLabelAt(p, QStringLiteral("ISSAQUAH"), town, {47.548, -122.012}, kInk);
}

void drawScaleBar(QPainter& p, QPointF origin) {
    const double mile = pixelsPerNauticalMile();
    const QFont font = chartFont(11, true);
    p.setPen(QPen(kInk, 1.2));
    for (int k = 0; k < 10; ++k) {
        p.setBrush(k % 2 == 0 ? kInk : QColor(Qt::white));
        p.drawRect(QRectF(origin + QPointF(k * mile, 0), QSizeF(mile, 6)));
    }
    for (int k = 0; k <= 10; k += 5) {
        drawLabel(p, QString::number(k), font, origin + QPointF(k * mile, 17), kInk);
    }
    drawLabel(p, QStringLiteral("NAUTICAL MILES"), font, origin + QPointF(5 * mile, 32), kInk);
}

void drawTitleBlock(QPainter& p) {
    const QRectF box(kWidth - 418, kHeight - 262, 370, 196);
    p.setPen(QPen(kInk, 1.6));
    p.setBrush(QColor(255, 255, 250, 235));
    p.drawRect(box);
    p.setPen(QPen(kInk, 0.8));
    p.drawRect(box.adjusted(4, 4, -4, -4));
    const double cx = box.center().x();
    drawLabel(p, QStringLiteral("SEATTLE"), chartFont(26, true), QPointF(cx, box.top() + 32), kInk,
              0, 4);
    drawLabel(p, QStringLiteral("TERMINAL AREA CHART"), chartFont(13, true),
              QPointF(cx, box.top() + 58), kInk, 0, 2);
    drawLabel(p, QStringLiteral("PUGET SOUND  \u2022  DEMONSTRATION EDITION"), chartFont(10.5),
              QPointF(cx, box.top() + 78), kInk);
    drawLabel(p, QStringLiteral("NOT FOR NAVIGATION"), chartFont(12, true),
              QPointF(cx, box.top() + 98), kUntowered, 0, 1);
    drawScaleBar(p, QPointF(cx - 5 * pixelsPerNauticalMile(), box.top() + 116));
    drawLabel(p, QStringLiteral("Spherical Mercator  \u2022  grid every 0.1\u00B0"), chartFont(10),
              QPointF(cx, box.top() + 178), kInk);
}

void drawLegend(QPainter& p) {
    const QRectF box(kWidth - 300, 52, 236, 106);
    p.setPen(QPen(kInk, 1.2));
    p.setBrush(QColor(255, 255, 250, 235));
    p.drawRect(box);
    const QFont font = chartFont(11, true);
    const auto entry = [&](double y, const QColor& color, const QString& text) {
        const QPointF c(box.left() + 22, box.top() + y);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(color, 2.2));
        p.drawEllipse(c, 8, 8);
        p.setPen(QPen(color, 3.2, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(c + QPointF(0, -6), c + QPointF(0, 6));
        const double half = QFontMetricsF(font).horizontalAdvance(text) / 2;
        drawLabel(p, text, font, QPointF(box.left() + 40 + half, box.top() + y), kInk);
    };
    entry(22, kTowered, QStringLiteral("Airport with control tower"));
    entry(48, kUntowered, QStringLiteral("Airport without tower"));
    p.setPen(QPen(kRoad, 1.5));
    p.drawLine(QPointF(box.left() + 12, box.top() + 74), QPointF(box.left() + 32, box.top() + 74));
    const QString road = QStringLiteral("Highway");
    drawLabel(
        p, road, font,
        QPointF(box.left() + 40 + QFontMetricsF(font).horizontalAdvance(road) / 2, box.top() + 74),
        kInk);
    p.setBrush(kUrban);
    p.setPen(Qt::NoPen);
    p.drawRect(QRectF(box.left() + 12, box.top() + 88, 20, 10));
    const QString urban = QStringLiteral("Built-up area");
    drawLabel(
        p, urban, font,
        QPointF(box.left() + 40 + QFontMetricsF(font).horizontalAdvance(urban) / 2, box.top() + 93),
        kInk);
}

QImage drawChart() {
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    drawRelief(image);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    drawUrbanAreas(p);
    drawWater(p);
    drawRoads(p);
    drawGrid(p);
    drawCompassRose(p);
    drawAirports(p);
    drawPlaceNames(p);
    drawGridLabels(p);
    drawInnerGridLabels(p);
    drawLegend(p);
    drawTitleBlock(p);
    // The picture's own edge.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kGrid, 2));
    p.drawRect(QRectF(1, 1, kWidth - 2, kHeight - 2));
    p.end();
    return image;
}

// The calibration as the chart tool would save it, plus the chart's type.
QByteArray calibration() {
    const auto number = [](double value, int decimals) {
        return QString::number(value, 'f', decimals).toLatin1();
    };
    return "[ChartMetaData]\r\n"
           "type=TAC\r\n"
           "xmin=" +
           number(kWest, 1) +
           "\r\n"
           "xmax=" +
           number(kEast, 1) +
           "\r\n"
           "ymin=" +
           number(kSouth, 1) +
           "\r\n"
           "ymax=" +
           number(kNorth, 1) +
           "\r\n"
           "clat=" +
           number(kCentreLat, 2) +
           "\r\n"
           "clon=" +
           number(kCentreLon, 2) + "\r\n";
}

} // namespace

int main(int argc, char** argv) {
    return vtl::art::runDrawingProgram(argc, argv, "chartgen", [](const QDir& dir) {
        const QString imagePath = dir.filePath(kImageName);
        if (!drawChart().save(imagePath, "JPEG", 88)) {
            QTextStream(stderr) << "chartgen: cannot write " << imagePath << '\n';
            return false;
        }
        QFile out(dir.filePath(kCalibrationName));
        if (!out.open(QIODevice::WriteOnly) || out.write(calibration()) < 0) {
            QTextStream(stderr) << "chartgen: cannot write " << out.fileName() << '\n';
            return false;
        }
        return true;
    });
}
