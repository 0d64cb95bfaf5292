#pragma once

// Figures that recur across the pictures: the aircraft, the compass rose and
// the airport symbol.

#include <QPainterPath>
#include <QPointF>
#include <QtGlobal>
#include <vector>

class QPainter;

namespace vtl::art {

// The right half of an aircraft seen from above, pointing up and about 36
// units long: the nose at (0, -18) rounds out to `shoulder`, then `corners` run
// down the right side to the tail at (0, tailY).
struct AircraftHalf {
    qreal noseControlX = 0;     // how blunt the nose is
    qreal shoulderControlY = 0; // where the nose's curve meets the side
    QPointF shoulder;
    std::vector<QPointF> corners;
    qreal tailY = 0;
};
// The whole outline: the half and its mirror image traced back from the tail.
QPainterPath mirroredAircraft(const AircraftHalf& half);

// Draws the aircraft at the painter's origin, scaled and turned clockwise from north.
void drawAircraft(QPainter& p, qreal scale, qreal heading, qreal outline = 1.6);
// Compass ring with ticks every 10 degrees and cardinal letters; north marked in amber.
void drawCompassRose(QPainter& p, QPointF c, qreal radius, qreal tickScale, bool letters);
// Airport symbol centred on `c`: a blue disc with service ticks and a white runway.
void drawAirportSymbol(QPainter& p, QPointF c, qreal scale, qreal runwayAngle);

} // namespace vtl::art
