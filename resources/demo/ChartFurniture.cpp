// What a paper chart has around its map: the legend and the title block with
// its scale bar.

#include "resources/demo/ChartDrawing.h"
#include "resources/demo/ChartLayers.h"

#include <QFontMetricsF>
#include <QPainter>

namespace vtl::demochart {

namespace {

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

} // namespace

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

} // namespace vtl::demochart
