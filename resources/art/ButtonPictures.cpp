// The faces of the menu and tool buttons, and the zoom buttons of the chart tool.

#include "resources/art/Drawing.h"
#include "resources/art/Pictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>

namespace vtl::art {

QImage menuButton(int width, int height, qreal radius) {
    QImage image = canvas(width, height);
    QPainter p(&image);
    prepare(p);
    const QRectF body = QRectF(0, 0, width, height).adjusted(1, 1, -1, -2);
    p.setPen(Qt::NoPen);
    p.setBrush(withAlpha(Qt::black, 110));
    p.drawPath(roundedRect(body.translated(0, 1.2), radius));

    p.setBrush(vertical(body, QColor(54, 74, 146), QColor(20, 30, 72)));
    p.setPen(QPen(QColor(150, 176, 238), 1.2));
    p.drawPath(roundedRect(body, radius));

    // Gloss on the upper half, fading out before the middle where the label sits.
    const QRectF gloss = body.adjusted(2.5, 2.5, -2.5, -body.height() * 0.5);
    p.setPen(Qt::NoPen);
    p.setBrush(vertical(gloss, QColor(255, 255, 255, 70), QColor(255, 255, 255, 6)));
    p.drawPath(roundedRect(gloss, radius - 2.5));

    // Faint reflected light along the bottom edge.
    QLinearGradient glow(body.bottomLeft(), body.bottomLeft() + QPointF(0, -height * 0.3));
    glow.setColorAt(0, QColor(120, 160, 255, 60));
    glow.setColorAt(1, QColor(120, 160, 255, 0));
    p.setBrush(glow);
    p.drawPath(roundedRect(body.adjusted(1.5, 1.5, -1.5, -1.5), radius - 1.5));
    return image;
}

QImage zoomButton(ZoomSign sign) {
    QImage image = canvas(24, 24);
    QPainter p(&image);
    prepare(p);
    const QPointF lens(10, 10);
    const qreal radius = 7.2;
    // Handle first, so that the rim covers its inner end.
    p.setPen(QPen(kOutline, 4.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(polar(lens, radius + 1, 135), polar(lens, radius + 8.6, 135));
    p.setPen(QPen(kBodyOrange, 2.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(polar(lens, radius + 2.2, 135), polar(lens, radius + 7.6, 135));

    QRadialGradient glass(lens + QPointF(-2, -2), radius * 1.4);
    glass.setColorAt(0, QColor(255, 255, 255));
    glass.setColorAt(1, QColor(200, 220, 250));
    p.setBrush(glass);
    p.setPen(QPen(kNavy, 2.0));
    p.drawEllipse(lens, radius, radius);

    p.setPen(QPen(kNavy, 2.0, Qt::SolidLine, Qt::FlatCap));
    const qreal arm = 3.6;
    switch (sign) {
    case ZoomSign::Plus:
        p.drawLine(lens - QPointF(arm, 0), lens + QPointF(arm, 0));
        p.drawLine(lens - QPointF(0, arm), lens + QPointF(0, arm));
        break;
    case ZoomSign::Minus:
        p.drawLine(lens - QPointF(arm, 0), lens + QPointF(arm, 0));
        break;
    case ZoomSign::Reset: {
        // A turning arrow: back to the chart's own size.
        const QRectF ring(lens - QPointF(arm, arm), QSizeF(2 * arm, 2 * arm));
        p.setPen(QPen(kNavy, 1.8, Qt::SolidLine, Qt::FlatCap));
        p.drawArc(ring, 100 * 16, 280 * 16);
        const QPointF tip = polar(lens, arm, -10);
        p.setPen(Qt::NoPen);
        p.setBrush(kNavy);
        p.drawPolygon(QPolygonF(
            {tip + QPointF(-2.6, -1.6), tip + QPointF(1.6, -2.8), tip + QPointF(0.6, 1.4)}));
        break;
    }
    }
    return image;
}

QImage mapControl(MapControl control) {
    constexpr int kSide = 34;
    QImage image = canvas(kSide, kSide);
    QPainter p(&image);
    prepare(p);
    const QRectF face = QRectF(0, 0, kSide, kSide).adjusted(1, 1, -1, -1);
    p.setPen(QPen(withAlpha(Qt::black, 70), 2));
    p.setBrush(Qt::white);
    p.drawPath(roundedRect(face, 4));

    const QPointF centre(kSide / 2.0, kSide / 2.0);
    const QColor ink(51, 51, 51);
    switch (control) {
    case MapControl::Recentre: {
        // A sight: a ring with ticks out to the four sides and a dot in the middle.
        p.setPen(QPen(ink, 2.2));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(centre, 7.5, 7.5);
        p.setPen(QPen(ink, 2.2, Qt::SolidLine, Qt::FlatCap));
        for (qreal angle : {0.0, 90.0, 180.0, 270.0}) {
            p.drawLine(polar(centre, 7.5, angle), polar(centre, 12, angle));
        }
        p.setPen(Qt::NoPen);
        p.setBrush(kBodyOrange);
        p.drawEllipse(centre, 3.2, 3.2);
        break;
    }
    case MapControl::Track: {
        // The flown line: a bending trail in the track's colour, from a start
        // dot to an arrowhead.
        QPainterPath trail(QPointF(8, 26));
        trail.cubicTo(QPointF(14, 26), QPointF(12, 15), QPointF(18, 15));
        trail.cubicTo(QPointF(23, 15), QPointF(21, 9), QPointF(25.5, 9));
        p.setPen(QPen(QColor(217, 72, 15), 2.6, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        p.drawPath(trail);
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        p.drawEllipse(QPointF(8, 26), 2.6, 2.6);
        p.drawPolygon(QPolygonF({QPointF(28.5, 9), QPointF(23.5, 5), QPointF(23.5, 13)}));
        break;
    }
    }
    return image;
}

} // namespace vtl::art
