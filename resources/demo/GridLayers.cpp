// The demo chart's grid of tenths of a degree and its labels.

#include "resources/demo/ChartDrawing.h"
#include "resources/demo/ChartLayers.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace vtl::demochart {

namespace {

QString latitudeText(double lat) {
    return QString::number(lat, 'f', 1) + QStringLiteral("\u00B0N");
}

QString longitudeText(double lon) {
    return QString::number(-lon, 'f', 1) + QStringLiteral("\u00B0W");
}

} // namespace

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

} // namespace vtl::demochart
