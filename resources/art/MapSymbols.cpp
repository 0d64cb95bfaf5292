// The symbols the map page shows: the aircraft at every tenth degree of
// heading, the airport and the waypoint of a flight plan.

#include "resources/art/Drawing.h"
#include "resources/art/Motifs.h"
#include "resources/art/Pictures.h"

#include <QPainter>

namespace vtl::art {

QImage plane(int heading) {
    QImage image = canvas(40, 40);
    QPainter p(&image);
    prepare(p);
    p.translate(20, 20);
    drawAircraft(p, 1.0, heading);
    return image;
}

QImage airport() {
    QImage image = canvas(24, 24);
    QPainter p(&image);
    prepare(p);
    drawAirportSymbol(p, QPointF(12, 12), 1.0, -35);
    return image;
}

QImage waypoint() {
    QImage image = canvas(20, 20);
    QPainter p(&image);
    prepare(p);
    QPainterPath diamond;
    diamond.moveTo(10, 2);
    diamond.lineTo(18, 10);
    diamond.lineTo(10, 18);
    diamond.lineTo(2, 10);
    diamond.closeSubpath();
    QLinearGradient fill(QPointF(10, 2), QPointF(10, 18));
    fill.setColorAt(0, QColor(255, 130, 240));
    fill.setColorAt(1, QColor(200, 30, 180));
    p.setBrush(fill);
    p.setPen(QPen(QColor(30, 6, 36), 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(diamond);
    p.setPen(QPen(QColor(30, 6, 36), 1.0));
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(10, 10), 2.2, 2.2);
    return image;
}

} // namespace vtl::art
