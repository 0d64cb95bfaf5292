#pragma once

// Figures that recur across the pictures: the aircraft, the compass rose and
// the airport symbol.

#include <QPointF>
#include <QtGlobal>

class QPainter;

namespace vtl::art {

// Draws the aircraft at the painter's origin, scaled and turned clockwise from north.
void drawAircraft(QPainter& p, qreal scale, qreal heading, qreal outline = 1.6);
// Compass ring with ticks every 10 degrees and cardinal letters; north marked in amber.
void drawCompassRose(QPainter& p, QPointF c, qreal radius, qreal tickScale, bool letters);
// Airport symbol centred on `c`: a blue disc with service ticks and a white runway.
void drawAirportSymbol(QPainter& p, QPointF c, qreal scale, qreal runwayAngle);

} // namespace vtl::art
