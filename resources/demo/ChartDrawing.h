#pragma once

// What the demo chart is drawn with: its palette, its font, shores traced
// from a few points and labels that read over anything.

#include "resources/demo/ChartGeometry.h"

#include <QColor>
#include <QFont>
#include <QPainterPath>
#include <QPointF>
#include <QString>

class QPainter;

namespace vtl::demochart {

// ---------------------------------------------------------------- palette

inline const QColor kLowland(214, 228, 196);
inline const QColor kUpland(236, 226, 190);
inline const QColor kHighland(224, 206, 164);
inline const QColor kUrban(250, 232, 140);
inline const QColor kWater(176, 214, 240);
inline const QColor kShore(60, 120, 180);
inline const QColor kWaterText(30, 84, 150);
inline const QColor kGrid(40, 60, 110);
inline const QColor kTowered(26, 74, 170);
inline const QColor kUntowered(150, 30, 120);
inline const QColor kRoad(170, 60, 50);
inline const QColor kInk(30, 30, 36);

// ---------------------------------------------------------------- drawing helpers

QFont chartFont(qreal pixels, bool bold = false, bool italic = false);

// A smooth value noise, so that hand-traced shores get the small wiggles of
// a real coastline. Deterministic: the same picture on every build.
double smoothNoise(double x, double y);

// Catmull-Rom through the traced points, sampled every few pixels and given a
// little noise. Closed traces become outlines, open ones lines.
QPainterPath tracePath(const Trace& trace, bool closed, double amplitude);

// Text with a light halo, so it reads over water, land and lines alike.
void drawLabel(QPainter& p, const QString& text, const QFont& font, QPointF centre,
               const QColor& color, qreal angle = 0, qreal spacing = 0);
void drawLabelAt(QPainter& p, const QString& text, const QFont& font, LatLon where,
                 const QColor& color, qreal angle = 0, qreal spacing = 0);

} // namespace vtl::demochart
