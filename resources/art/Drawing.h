#pragma once

// What every picture of artgen is drawn with: the palette, a blank canvas, the
// font, text placed as a path, and a few small geometry helpers.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QLinearGradient>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QString>

class QPainter;

namespace vtl::art {

// ---------------------------------------------------------------- palette

inline const QColor kNavy(56, 75, 139);
inline const QColor kBacking(12, 16, 34);
inline const QColor kEdgeLight(170, 190, 240);
inline const QColor kScreen(9, 13, 28);
inline const QColor kTextLight(236, 241, 255);
inline const QColor kTextDim(168, 182, 222);
inline const QColor kAmber(255, 196, 60);
inline const QColor kBodyYellow(255, 222, 50);
inline const QColor kBodyOrange(246, 138, 22);
inline const QColor kOutline(28, 22, 14);
inline const QColor kMagenta(236, 70, 214);
inline const QColor kCyan(90, 220, 255);
inline const QColor kLedGreen(110, 255, 150);

// ---------------------------------------------------------------- canvas and text

// A transparent picture of that size.
QImage canvas(int width, int height);
// Antialiased shapes, text and scaled pictures.
void prepare(QPainter& p);

QFont uiFont(qreal pixels, bool bold = true);
// Largest pixel size not above `pixels` whose rendering of `text` fits `width`.
QFont fittedFont(const QString& text, qreal pixels, qreal width, bool bold = true);
QFont spacedFont(qreal pixels, qreal spacing, bool bold = true);

// Text as a path whose visual box is centred on `centre`, for exact placement.
QPainterPath centredText(const QString& text, const QFont& font, QPointF centre);
// Text path with its left edge at x and baseline at y.
QPainterPath textAt(const QString& text, const QFont& font, QPointF baseline);

// ---------------------------------------------------------------- colour and shape

QColor withAlpha(QColor color, int alpha);
QLinearGradient vertical(const QRectF& r, const QColor& top, const QColor& bottom);
// Box blur of the alpha-premultiplied image; three passes approximate a gaussian.
QImage blurred(const QImage& source, int radius);
QPainterPath roundedRect(const QRectF& r, qreal radius);

// ---------------------------------------------------------------- geometry

QPointF polar(QPointF centre, qreal radius, qreal degreesFromNorth);
// Degrees clockwise from north (up) of the line from `from` to `to`.
qreal bearing(QPointF from, QPointF to);

} // namespace vtl::art
