// The demo chart's aeronautical layer: the airports with their runways and
// the SEATTLE VORTAC with its compass rose.

#include "resources/demo/ChartDrawing.h"
#include "resources/demo/ChartLayers.h"
#include "resources/demo/PugetSound.h"

#include <QPainter>
#include <QPolygonF>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace vtl::demochart {

namespace {

void drawRunways(QPainter& p, const Airport& airport, const QPointF& centre, const QColor& color) {
    // One nautical mile is 1.852 km, so dividing the chart's pixels per nautical mile gives pixels
    // per kilometre.
    const double pixelsPerKm = pixelsPerNauticalMile() / 1.852;
    for (const Runway& runway : airport.runways) {
        const double a = runway.bearing * std::numbers::pi / 180.0;
        // Unit vector for a bearing measured clockwise from north, with y growing downwards: 0
        // gives (0, -1), straight up; 90 gives (1, 0), to the right.
        const QPointF along(std::sin(a), -std::cos(a));
        // The offset moves a runway's centre along x only, to the right for positive values.
        const QPointF middle = centre + QPointF(runway.offsetKm * pixelsPerKm, 0);
        const QPointF half = along * (runway.lengthKm * pixelsPerKm / 2);
        p.setPen(QPen(color, 4.2, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(middle - half, middle + half);
        p.setPen(QPen(QColor(255, 255, 255), 1.4, Qt::SolidLine, Qt::FlatCap));
        // The white centre line covers 94% of the runway's length, so a short band of the airport
        // colour shows at each end.
        p.drawLine(middle - half * 0.94, middle + half * 0.94);
    }
}

} // namespace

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
            // Half the length plus the offset's size bounds how far a runway reaches from the
            // centre: a 3 km runway offset by -0.5 km gives 1.5 + 0.5 = 2 km.
            reach = std::max(reach, runway.lengthKm / 2 + std::abs(runway.offsetKm));
        }
        // Converted to pixels, plus 7 px so that the ring clears the runway ends.
        const double radius = reach * pixelsPerNauticalMile() / 1.852 + 7;
        p.setBrush(Qt::NoBrush);
        // A wide translucent white stroke goes first and the narrower coloured one on top, leaving
        // a light halo around the ring.
        p.setPen(QPen(QColor(255, 255, 255, 180), 4.5));
        p.drawEllipse(c, radius, radius);
        p.setPen(QPen(color, 2.2));
        p.drawEllipse(c, radius, radius);

        const QPointF block = c + airport.labelOffset;
        // The name sits 9 px above the label point and the identifier 8 px below it.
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
        // Each angle is turned by the variation, so the rose's 0 points to magnetic north.
        const double a = (degree + variation) * std::numbers::pi / 180.0;
        const QPointF direction(std::sin(a), -std::cos(a));
        // Tick length by degree: 12 px at multiples of 30 (such as 60), 8 px at other multiples of
        // 10 (such as 40), and 4 px at the odd fives (such as 45).
        const double length = degree % 30 == 0 ? 12 : (degree % 10 == 0 ? 8 : 4);
        p.drawLine(c + direction * radius, c + direction * (radius - length));
    }
    const QFont font = chartFont(9.5, true);
    for (int degree = 0; degree < 360; degree += 30) {
        const double a = (degree + variation) * std::numbers::pi / 180.0;
        const QPointF direction(std::sin(a), -std::cos(a));
        // Labels drop the last digit, so 30 reads "3" and 330 reads "33", while 0 shows as N; each
        // label is turned to its own bearing and set 21 px inside the ring.
        const QString text = degree == 0 ? QStringLiteral("N") : QString::number(degree / 10);
        drawLabel(p, text, font, c + direction * (radius - 21), color, degree + variation);
    }
    // The VORTAC itself: a hexagon in a square.
    p.setPen(QPen(kTowered, 1.6));
    p.setBrush(QColor(255, 255, 255, 200));
    QPolygonF hexagon;
    for (int k = 0; k < 6; ++k) {
        // Six vertices 60 degrees apart on a 7 px radius, the first one directly to the right of
        // the centre.
        const double a = k * std::numbers::pi / 3.0;
        hexagon << c + QPointF(7 * std::cos(a), 7 * std::sin(a));
    }
    p.drawPolygon(hexagon);
    p.setBrush(kTowered);
    p.drawEllipse(c, 1.6, 1.6);
    drawLabel(p, QStringLiteral("SEATTLE  116.8  SEA"), chartFont(10.5, true),
              c + QPointF(0, radius + 12), kTowered);
}

} // namespace vtl::demochart
