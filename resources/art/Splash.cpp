// The start-up splash.

#include "resources/art/Drawing.h"
#include "resources/art/Motifs.h"
#include "resources/art/Pictures.h"

#include <QPainter>
#include <QRadialGradient>

namespace vtl::art {

// The shadow is painted on its own canvas so that the blur softens only the shadow and not the
// panel drawn over it later.
QImage splash() {
    QImage image = canvas(300, 100);
    const QRectF panel(8, 5, 284, 84);

    // Soft shadow around the panel, a little heavier below it.
    QImage shadow = canvas(300, 100);
    {
        QPainter s(&shadow);
        prepare(s);
        s.setPen(Qt::NoPen);
        s.setBrush(QColor(0, 0, 20, 230));
        // The shadow shape is the panel widened by 1 px on each side and moved down, its top by 2
        // px and its bottom by 4 px, so more of it shows below the panel than above.
        s.drawPath(roundedRect(panel.adjusted(-1, 2, 1, 4), 16));
    }
    shadow = blurred(shadow, 3);

    QPainter p(&image);
    prepare(p);
    p.drawImage(0, 0, shadow);

    QLinearGradient fill(panel.topLeft(), panel.bottomLeft());
    fill.setColorAt(0, QColor(78, 101, 176, 245));
    fill.setColorAt(0.55, QColor(48, 65, 128, 245));
    fill.setColorAt(1, QColor(26, 36, 80, 245));
    p.setBrush(fill);
    p.setPen(QPen(QColor(180, 198, 245, 220), 1.2));
    p.drawPath(roundedRect(panel, 16));
    // The gloss keeps a 2 px margin and drops the lower 52% of the height: the 84 px panel gives a
    // band from y 7 to y 45.32.
    const QRectF gloss = panel.adjusted(2, 2, -2, -panel.height() * 0.52);
    p.setPen(Qt::NoPen);
    p.setBrush(vertical(gloss, QColor(255, 255, 255, 55), QColor(255, 255, 255, 0)));
    p.drawPath(roundedRect(gloss, 14));

    // Compass dial with the aircraft on the left.
    const QPointF dial(50, 47);
    QRadialGradient face(dial, 32);
    face.setColorAt(0, QColor(30, 44, 96));
    face.setColorAt(1, QColor(10, 15, 36));
    p.setBrush(face);
    p.setPen(QPen(withAlpha(kEdgeLight, 160), 1.0));
    p.drawEllipse(dial, 32, 32);
    drawCompassRose(p, dial, 29, 0.9, true);
    p.translate(dial);
    drawAircraft(p, 0.72, 40, 1.2);
    // Clears the translation to the dial centre so that the text below is placed in canvas
    // coordinates again.
    p.resetTransform();

    const qreal left = 92;
    // panel.right() is 292, so the title gets 292 - 92 - 10 = 190 px, which is also the length of
    // the rule under it.
    const qreal width = panel.right() - left - 10;
    const QString title = QStringLiteral("Vantrelle Skyplot");
    const QPainterPath name = textAt(title, fittedFont(title, 24, width), QPointF(left, 47));
    p.setPen(Qt::NoPen);
    p.setBrush(withAlpha(Qt::black, 140));
    p.drawPath(name.translated(0, 1.5));
    p.setBrush(vertical(name.boundingRect(), Qt::white, QColor(205, 218, 250)));
    p.drawPath(name);

    // Magenta rule with waypoint dots echoes a flight plan under the name.
    const qreal ruleY = 56;
    p.setPen(QPen(kMagenta, 1.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(left + 1, ruleY), QPointF(left + width, ruleY));
    p.setPen(QPen(QColor(20, 10, 30), 0.8));
    p.setBrush(kCyan);
    // Dots sit at both ends of the rule and 55% along it: x 93, 196.5 and 282.
    for (const qreal x : {left + 1.0, left + width * 0.55, left + width})
        p.drawEllipse(QPointF(x, ruleY), 2.4, 2.4);

    p.setPen(Qt::NoPen);
    p.setBrush(kTextDim);
    p.drawPath(textAt("Moving map for X-Plane", uiFont(11.5, false), QPointF(left, 75)));
    return image;
}

} // namespace vtl::art
