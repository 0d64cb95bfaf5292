#include "resources/art/Motifs.h"

#include "resources/art/Drawing.h"

#include <QPainter>
#include <QRadialGradient>
#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace vtl::art {

namespace {

// Top-down airliner pointing up, centred on the origin; about 36 units long and 32 wide.
QPainterPath aircraftShape() {
    return mirroredAircraft({1.6,
                             -15.8,
                             {2.5, -13.0},
                             {{2.5, -5.0},
                              {16.0, 3.2},
                              {16.0, 6.0},
                              {2.5, 1.8},
                              {2.1, 10.5},
                              {7.6, 14.2},
                              {7.6, 16.6},
                              {1.4, 15.4}},
                             17.2});
}

} // namespace

QPainterPath mirroredAircraft(const AircraftHalf& half) {
    const QPointF& shoulder = half.shoulder;
    QPainterPath path;
    path.moveTo(0, -18);
    path.cubicTo(half.noseControlX, -17.6, shoulder.x(), half.shoulderControlY, shoulder.x(),
                 shoulder.y());
    for (const QPointF& corner : half.corners) {
        path.lineTo(corner);
    }
    path.lineTo(0, half.tailY);
    std::for_each(half.corners.rbegin(), half.corners.rend(),
                  [&path](const QPointF& corner) { path.lineTo(-corner.x(), corner.y()); });
    path.lineTo(-shoulder.x(), shoulder.y());
    path.cubicTo(-shoulder.x(), half.shoulderControlY, -half.noseControlX, -17.6, 0, -18);
    path.closeSubpath();
    return path;
}

void drawAircraft(QPainter& p, qreal scale, qreal heading, qreal outline) {
    p.save();
    p.scale(scale, scale);
    p.rotate(heading);
    const QPainterPath shape = aircraftShape();
    QRadialGradient body(QPointF(0, -2), 17);
    body.setColorAt(0.0, kBodyYellow.lighter(108));
    body.setColorAt(0.45, kBodyYellow);
    body.setColorAt(1.0, kBodyOrange);
    p.setPen(QPen(kOutline, outline / scale, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(body);
    p.drawPath(shape);
    // A light spine reads as the fuselage top and gives the silhouette some volume.
    p.setPen(QPen(QColor(255, 250, 210, 200), 1.0 / scale * 1.1, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(0, -15.5), QPointF(0, 12.5));
    p.restore();
}

void drawCompassRose(QPainter& p, QPointF c, qreal radius, qreal tickScale, bool letters) {
    p.save();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(withAlpha(kEdgeLight, 200), qMax(1.0, radius / 26.0)));
    p.drawEllipse(c, radius, radius);
    for (int deg = 0; deg < 360; deg += 10) {
        const bool major = deg % 30 == 0;
        const qreal len = (major ? 5.0 : 2.8) * tickScale;
        p.setPen(QPen(withAlpha(kTextLight, major ? 230 : 140), major ? 1.3 * tickScale : 0.9,
                      Qt::SolidLine, Qt::RoundCap));
        p.drawLine(polar(c, radius - 0.5, deg), polar(c, radius - 0.5 - len, deg));
    }
    if (letters) {
        const QFont font = uiFont(radius * 0.26);
        const std::array<std::pair<int, const char*>, 4> cardinals = {
            {{0, "N"}, {90, "E"}, {180, "S"}, {270, "W"}}};
        for (const auto& [deg, letter] : cardinals) {
            p.setPen(Qt::NoPen);
            p.setBrush(deg == 0 ? kAmber : withAlpha(kTextLight, 210));
            p.drawPath(centredText(letter, font, polar(c, radius - 8.5 * tickScale - 3, deg)));
        }
    }
    p.restore();
}

void drawAirportSymbol(QPainter& p, QPointF c, qreal scale, qreal runwayAngle) {
    p.save();
    p.translate(c);
    p.scale(scale, scale);
    const QPointF o(0, 0);
    const QColor dark(10, 14, 30);
    p.setPen(QPen(dark, 4.2, Qt::SolidLine, Qt::RoundCap));
    for (int deg = 0; deg < 360; deg += 90)
        p.drawLine(polar(o, 7, deg), polar(o, 9.8, deg));
    p.setPen(QPen(QColor(70, 170, 255), 2.0, Qt::SolidLine, Qt::RoundCap));
    for (int deg = 0; deg < 360; deg += 90)
        p.drawLine(polar(o, 7, deg), polar(o, 9.8, deg));
    QRadialGradient disc(QPointF(-2, -2.5), 10);
    disc.setColorAt(0, QColor(110, 190, 255));
    disc.setColorAt(1, QColor(30, 100, 210));
    p.setBrush(disc);
    p.setPen(QPen(dark, 1.4));
    p.drawEllipse(o, 7.4, 7.4);
    p.rotate(runwayAngle);
    p.setPen(QPen(dark, 1.0));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(-1.6, -5.6, 3.2, 11.2), 0.7, 0.7);
    p.restore();
}

} // namespace vtl::art
