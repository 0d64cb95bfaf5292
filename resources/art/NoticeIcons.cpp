// The small status and dialog icons, most of them on a glossy round badge.

#include "resources/art/Drawing.h"
#include "resources/art/Pictures.h"

#include <QPainter>
#include <QRadialGradient>

namespace vtl::art {

namespace {

// Glossy round badge used by the small status and dialog icons.
void drawBadge(QPainter& p, QPointF c, qreal radius, const QColor& light, const QColor& dark,
               qreal border) {
    p.setPen(Qt::NoPen);
    p.setBrush(withAlpha(Qt::black, 70));
    p.drawEllipse(c + QPointF(0, radius * 0.06), radius, radius);
    QRadialGradient fill(c + QPointF(-radius * 0.3, -radius * 0.4), radius * 1.5);
    fill.setColorAt(0, light);
    fill.setColorAt(1, dark);
    p.setBrush(fill);
    p.setPen(QPen(QColor(255, 255, 255, 235), border));
    p.drawEllipse(c, radius - border / 2, radius - border / 2);
    if (radius >= 10) {
        const QRectF gloss(c.x() - radius * 0.62, c.y() - radius * 0.82, radius * 1.24,
                           radius * 0.8);
        p.setPen(Qt::NoPen);
        p.setBrush(vertical(gloss, QColor(255, 255, 255, 90), QColor(255, 255, 255, 0)));
        p.drawEllipse(gloss);
    }
}

} // namespace

QImage notice() {
    QImage image = canvas(32, 32);
    QPainter p(&image);
    prepare(p);
    const QPointF c(16, 16);
    drawBadge(p, c, 15, QColor(110, 160, 250), QColor(22, 60, 160), 1.8);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(16, 9.2), 2.3, 2.3);
    p.drawRoundedRect(QRectF(14, 13.2, 4, 11.3), 1.3, 1.3);
    p.drawRoundedRect(QRectF(12.3, 13.2, 4, 2.4), 0.8, 0.8);
    p.drawRoundedRect(QRectF(12.3, 22.6, 7.4, 2.4), 0.8, 0.8);
    return image;
}

QImage warning() {
    QImage image = canvas(32, 32);
    QPainter p(&image);
    prepare(p);
    QPainterPath triangle;
    triangle.moveTo(16, 2.5);
    triangle.lineTo(30, 28.5);
    triangle.lineTo(2, 28.5);
    triangle.closeSubpath();
    p.setPen(QPen(QColor(120, 70, 0), 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(vertical(triangle.boundingRect(), QColor(255, 214, 90), QColor(238, 150, 20)));
    p.drawPath(triangle);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 28, 8));
    p.drawRoundedRect(QRectF(14.4, 10, 3.2, 10.5), 1.4, 1.4);
    p.drawEllipse(QPointF(16, 24.2), 1.9, 1.9);
    return image;
}

QImage question() {
    QImage image = canvas(32, 32);
    QPainter p(&image);
    prepare(p);
    drawBadge(p, QPointF(16, 16), 15, QColor(110, 160, 250), QColor(22, 60, 160), 1.8);
    p.setPen(Qt::NoPen);
    p.setBrush(withAlpha(Qt::black, 90));
    const QPainterPath mark = centredText("?", uiFont(21), QPointF(16, 16.3));
    p.drawPath(mark.translated(0, 1));
    p.setBrush(Qt::white);
    p.drawPath(mark);
    return image;
}

QImage reloadYes() {
    QImage image = canvas(28, 28);
    QPainter p(&image);
    prepare(p);
    drawBadge(p, QPointF(14, 14), 13.5, QColor(120, 230, 130), QColor(18, 120, 44), 1.6);
    QPainterPath tick;
    tick.moveTo(8.2, 14.6);
    tick.lineTo(12.2, 18.6);
    tick.lineTo(19.8, 9.6);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(withAlpha(Qt::black, 80), 3.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(tick.translated(0, 0.8));
    p.setPen(QPen(Qt::white, 3.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(tick);
    return image;
}

QImage reloadNo() {
    QImage image = canvas(28, 28);
    QPainter p(&image);
    prepare(p);
    drawBadge(p, QPointF(14, 14), 13.5, QColor(250, 120, 110), QColor(150, 20, 28), 1.6);
    const auto cross = [&](const QPen& pen, qreal dy) {
        p.setPen(pen);
        p.drawLine(QPointF(9.3, 9.3 + dy), QPointF(18.7, 18.7 + dy));
        p.drawLine(QPointF(18.7, 9.3 + dy), QPointF(9.3, 18.7 + dy));
    };
    cross(QPen(withAlpha(Qt::black, 80), 3.6, Qt::SolidLine, Qt::RoundCap), 0.8);
    cross(QPen(Qt::white, 3.2, Qt::SolidLine, Qt::RoundCap), 0);
    return image;
}

QImage loading() {
    QImage image = canvas(16, 16);
    QPainter p(&image);
    prepare(p);
    drawBadge(p, QPointF(8, 8), 7.8, QColor(100, 160, 255), QColor(20, 64, 170), 1.0);
    p.setPen(QPen(Qt::white, 1.8, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(8, 3.6), QPointF(8, 8.2));
    QPainterPath head;
    head.moveTo(4.6, 7.2);
    head.lineTo(11.4, 7.2);
    head.lineTo(8, 10.8);
    head.closeSubpath();
    p.setPen(QPen(Qt::white, 0.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::white);
    p.drawPath(head);
    p.setPen(QPen(Qt::white, 1.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(4.8, 12.3), QPointF(11.2, 12.3));
    return image;
}

QImage disconnected() {
    QImage image = canvas(16, 16);
    QPainter p(&image);
    prepare(p);
    drawBadge(p, QPointF(8, 8), 7.8, QColor(235, 78, 70), QColor(150, 18, 24), 1.0);
    // Two chain links pulled apart, with sparks flying from the gap; edges sit on pixel
    // boundaries so the tiny glyph stays crisp.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::white, 1.0));
    p.drawRoundedRect(QRectF(2.5, 5.5, 4, 5), 1.4, 1.4);
    p.drawRoundedRect(QRectF(9.5, 5.5, 4, 5), 1.4, 1.4);
    p.setPen(QPen(Qt::white, 2.0));
    p.drawLine(QPointF(8, 3), QPointF(8, 5));
    p.drawLine(QPointF(8, 11), QPointF(8, 13));
    return image;
}

} // namespace vtl::art
