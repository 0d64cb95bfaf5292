// The land and water of the demo chart: height tints, built-up areas, the
// Sound with its islands, lakes and rivers, and the roads.

#include "resources/demo/ChartDrawing.h"
#include "resources/demo/ChartLayers.h"
#include "resources/demo/PugetSound.h"

#include <QPainter>
#include <QPainterPathStroker>
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace vtl::demochart {

namespace {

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

} // namespace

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

namespace {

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

} // namespace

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

} // namespace vtl::demochart
