// The map menu's illustration: a made-up stretch of coast with range rings,
// airports, a flight plan and the aircraft flying its active leg.

#include "resources/art/Drawing.h"
#include "resources/art/Motifs.h"
#include "resources/art/Pictures.h"

#include <QPainter>
#include <array>
#include <utility>
#include <vector>

namespace vtl::art {

namespace {

// The waypoint the map menu's aircraft is flying to.
const QPointF kMenuNextWaypoint(300, 218);

QPainterPath smoothClosed(const std::vector<QPointF>& points) {
    // Catmull-Rom through the points, giving organic coastlines from a few anchors.
    QPainterPath path;
    const int n = static_cast<int>(points.size());
    path.moveTo(points[0]);
    for (int i = 0; i < n; ++i) {
        const QPointF p0 = points[(i - 1 + n) % n];
        const QPointF p1 = points[i];
        const QPointF p2 = points[(i + 1) % n];
        const QPointF p3 = points[(i + 2) % n];
        path.cubicTo(p1 + (p2 - p0) / 6.0, p2 - (p3 - p1) / 6.0, p2);
    }
    path.closeSubpath();
    return path;
}

void drawLand(QPainter& p, const QPainterPath& land) {
    // Shallow-water halo, then the land with a crisp coastline.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(50, 90, 150, 70), 12, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(land);
    p.setPen(QPen(QColor(60, 110, 170, 90), 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(land);
    const QRectF box = land.boundingRect();
    p.setBrush(vertical(box, QColor(52, 92, 118), QColor(40, 74, 100)));
    p.setPen(QPen(QColor(130, 200, 225), 1.3));
    p.drawPath(land);
}

void drawMapLabel(QPainter& p, const QString& text, QPointF at, const QColor& color, qreal size) {
    const QPainterPath path = textAt(text, uiFont(size), at);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(8, 12, 28, 220), 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawPath(path);
}

void drawMenuWaypoint(QPainter& p, QPointF c) {
    QPainterPath diamond;
    diamond.moveTo(c + QPointF(0, -6));
    diamond.lineTo(c + QPointF(6, 0));
    diamond.lineTo(c + QPointF(0, 6));
    diamond.lineTo(c + QPointF(-6, 0));
    diamond.closeSubpath();
    p.setPen(QPen(QColor(20, 6, 30), 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(kCyan);
    p.drawPath(diamond);
}

void drawMenuBackdrop(QPainter& p, const QRectF& all) {
    QLinearGradient sea(all.topLeft(), all.bottomRight());
    sea.setColorAt(0, QColor(22, 32, 72));
    sea.setColorAt(1, QColor(14, 20, 48));
    p.fillRect(all, sea);
    p.setPen(QPen(QColor(70, 90, 150, 60), 1.0, Qt::DotLine));
    for (int x = 35; x < all.width(); x += 70)
        p.drawLine(QPointF(x + 0.5, 0), QPointF(x + 0.5, all.height()));
    for (int y = 40; y < all.height(); y += 70)
        p.drawLine(QPointF(0, y + 0.5), QPointF(all.width(), y + 0.5));

    drawLand(p, smoothClosed({{-40, 120},
                              {40, 96},
                              {92, 130},
                              {118, 200},
                              {96, 262},
                              {140, 330},
                              {120, 440},
                              {-40, 440}}));
    drawLand(
        p, smoothClosed(
               {{300, -40}, {330, 30}, {392, 58}, {420, 120}, {470, 150}, {530, 120}, {530, -40}}));
    drawLand(p, smoothClosed({{392, 262}, {430, 236}, {462, 268}, {446, 312}, {404, 306}}));
    drawLand(p, smoothClosed({{200, 36}, {222, 26}, {234, 44}, {214, 56}}));
    // A lake inland on the western shore.
    p.setBrush(QColor(22, 34, 76));
    p.setPen(QPen(QColor(130, 200, 225), 1.0));
    p.drawPath(smoothClosed({{40, 200}, {62, 190}, {70, 214}, {48, 224}}));
}

void drawRangeRings(QPainter& p, QPointF own) {
    p.setBrush(Qt::NoBrush);
    const std::array<std::pair<qreal, const char*>, 3> rings = {
        {{80, "5"}, {160, "10"}, {240, "20"}}};
    for (const auto& [radius, label] : rings) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(200, 215, 255, 90), 1.0, Qt::DashLine));
        p.drawEllipse(own, radius, radius);
        // The outer ring carries the compass numbers, so only the inner ones get a range.
        if (radius < 200)
            drawMapLabel(p, label, polar(own, radius, 300) + QPointF(-14, -3), kTextDim, 10);
    }
    // Compass ticks on the outer ring.
    const qreal outer = 240;
    for (int deg = 0; deg < 360; deg += 5) {
        const qreal len = deg % 30 == 0 ? 10 : (deg % 10 == 0 ? 6 : 3);
        p.setPen(QPen(QColor(220, 230, 255, deg % 30 == 0 ? 220 : 130), deg % 30 == 0 ? 1.6 : 1.0));
        p.drawLine(polar(own, outer, deg), polar(own, outer - len, deg));
    }
    const QFont font = uiFont(11);
    for (int deg = -60; deg <= 60; deg += 30) {
        const int shown = (deg + 360) % 360;
        const QString text = shown == 0 ? QStringLiteral("N") : QString::number(shown / 10);
        p.setPen(Qt::NoPen);
        p.setBrush(shown == 0 ? kAmber : kTextLight);
        p.drawPath(centredText(text, font, polar(own, outer - 20, deg)));
    }
}

void drawRoute(QPainter& p, QPointF own) {
    const std::vector<QPointF> flown = {{180, 420}, {214, 360}, own};
    const std::vector<QPointF> ahead = {own, kMenuNextWaypoint, {336, 140}, {300, 70}, {350, -20}};
    const auto polyline = [](const std::vector<QPointF>& pts) {
        QPainterPath path(pts.front());
        for (std::size_t i = 1; i < pts.size(); ++i)
            path.lineTo(pts[i]);
        return path;
    };
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(withAlpha(kMagenta, 60), 8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(polyline(ahead));
    p.setPen(QPen(kMagenta, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(polyline(ahead));
    p.setPen(QPen(withAlpha(kMagenta, 150), 2, Qt::DashLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(polyline(flown));

    drawMenuWaypoint(p, {214, 360});
    drawMenuWaypoint(p, kMenuNextWaypoint);
    drawMenuWaypoint(p, {336, 140});
    drawMenuWaypoint(p, {300, 70});
    drawMapLabel(p, "ORVEL", {224, 366}, kTextLight, 11);
    drawMapLabel(p, "TASKA", {312, 224}, kTextLight, 11);
    drawMapLabel(p, "BRISO", {348, 146}, kTextLight, 11);
    drawMapLabel(p, "KELMA", {312, 76}, kTextLight, 11);
}

} // namespace

QImage mapMenu() {
    QImage image(490, 400, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    prepare(p);
    const QRectF all(0, 0, 490, 400);
    const QPointF own(245, 300);
    drawMenuBackdrop(p, all);
    drawRangeRings(p, own);

    drawAirportSymbol(p, {70, 300}, 1.0, -30);
    drawMapLabel(p, "VSKY", {80, 322}, QColor(150, 210, 255), 11);
    drawAirportSymbol(p, {438, 100}, 1.0, 20);
    drawMapLabel(p, "VTRL", {412, 126}, QColor(150, 210, 255), 11);
    drawAirportSymbol(p, {426, 282}, 1.0, 70);
    drawMapLabel(p, "VNOR", {402, 330}, QColor(150, 210, 255), 11);

    drawRoute(p, own);

    // Own aircraft flying the active leg.
    p.translate(own);
    drawAircraft(p, 1.25, bearing(own, kMenuNextWaypoint), 1.8);
    p.resetTransform();

    // Data boxes in the corners, as the live map shows them.
    const auto box = [&](const QRectF& r, const QString& a, const QString& b) {
        p.setPen(QPen(withAlpha(kEdgeLight, 160), 1.0));
        p.setBrush(QColor(8, 12, 30, 210));
        p.drawPath(roundedRect(r, 5));
        p.setPen(Qt::NoPen);
        p.setBrush(kTextDim);
        p.drawPath(textAt(a, uiFont(9), r.topLeft() + QPointF(8, 14)));
        p.setBrush(kTextLight);
        p.drawPath(textAt(b, uiFont(13), r.topLeft() + QPointF(8, 31)));
    };
    box(QRectF(10, 10, 78, 40), "GS KT", "142");
    box(QRectF(402, 350, 78, 40), "ALT FT", "4500");

    p.setPen(QPen(QColor(150, 170, 230), 1.0));
    p.setBrush(Qt::NoBrush);
    p.drawRect(all.adjusted(0.5, 0.5, -0.5, -0.5));
    return image;
}

} // namespace vtl::art
