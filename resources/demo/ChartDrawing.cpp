#include "resources/demo/ChartDrawing.h"

#include <QPainter>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace vtl::demochart {

namespace {

double latticeValue(int x, int y) {
    std::uint32_t h =
        static_cast<std::uint32_t>(x) * 374761393U + static_cast<std::uint32_t>(y) * 668265263U;
    h = (h ^ (h >> 13)) * 1274126177U;
    h ^= h >> 16;
    return (h & 0xFFFF) / 32767.5 - 1.0;
}

QPointF wiggle(QPointF p, double amplitude) {
    const double x = p.x();
    const double y = p.y();
    const double dx = smoothNoise(x / 40.0, y / 40.0) * amplitude +
                      smoothNoise(x / 13.0 + 50, y / 13.0) * amplitude * 0.5 +
                      smoothNoise(x / 5.0 + 20, y / 5.0) * amplitude * 0.25;
    const double dy = smoothNoise(x / 40.0 + 100, y / 40.0) * amplitude +
                      smoothNoise(x / 13.0, y / 13.0 + 50) * amplitude * 0.5 +
                      smoothNoise(x / 5.0, y / 5.0 + 20) * amplitude * 0.25;
    return p + QPointF(dx, dy);
}

} // namespace

QFont chartFont(qreal pixels, bool bold, bool italic) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(qMax(1, qRound(pixels)));
    font.setBold(bold);
    font.setItalic(italic);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

double smoothNoise(double x, double y) {
    const double fx = std::floor(x);
    const double fy = std::floor(y);
    const int ix = static_cast<int>(fx);
    const int iy = static_cast<int>(fy);
    const auto fade = [](double t) { return t * t * (3.0 - 2.0 * t); };
    const double u = fade(x - fx);
    const double v = fade(y - fy);
    const double top = latticeValue(ix, iy) * (1 - u) + latticeValue(ix + 1, iy) * u;
    const double bottom = latticeValue(ix, iy + 1) * (1 - u) + latticeValue(ix + 1, iy + 1) * u;
    return top * (1 - v) + bottom * v;
}

QPainterPath tracePath(const Trace& trace, bool closed, double amplitude) {
    std::vector<QPointF> points;
    points.reserve(trace.size());
    for (const LatLon& point : trace) {
        points.push_back(at(point.lat, point.lon));
    }
    const int n = static_cast<int>(points.size());
    const auto point = [&](int i) {
        if (closed) {
            return points[static_cast<std::size_t>((i % n + n) % n)];
        }
        return points[static_cast<std::size_t>(std::clamp(i, 0, n - 1))];
    };
    QPainterPath path;
    path.moveTo(wiggle(points.front(), amplitude));
    const int segments = closed ? n : n - 1;
    for (int i = 0; i < segments; ++i) {
        const QPointF p0 = point(i - 1);
        const QPointF p1 = point(i);
        const QPointF p2 = point(i + 1);
        const QPointF p3 = point(i + 2);
        const double length = std::hypot(p2.x() - p1.x(), p2.y() - p1.y());
        const int steps = std::max(2, static_cast<int>(length / 2.5));
        for (int s = 1; s <= steps; ++s) {
            const double t = static_cast<double>(s) / steps;
            const double t2 = t * t;
            const double t3 = t2 * t;
            const QPointF q =
                0.5 * ((2 * p1) + (-p0 + p2) * t + (2 * p0 - 5 * p1 + 4 * p2 - p3) * t2 +
                       (-p0 + 3 * p1 - 3 * p2 + p3) * t3);
            path.lineTo(wiggle(q, amplitude));
        }
    }
    if (closed) {
        path.closeSubpath();
    }
    return path;
}

void drawLabel(QPainter& p, const QString& text, const QFont& font, QPointF centre,
               const QColor& color, qreal angle, qreal spacing) {
    QFont spaced = font;
    if (spacing > 0) {
        spaced.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
    }
    QPainterPath path;
    path.addText(0, 0, spaced, text);
    const QRectF box = path.boundingRect();
    path.translate(-box.center());
    QTransform place;
    place.translate(centre.x(), centre.y());
    place.rotate(angle);
    path = place.map(path);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 255, 255, 215), 3.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawPath(path);
}

void drawLabelAt(QPainter& p, const QString& text, const QFont& font, LatLon where,
                 const QColor& color, qreal angle, qreal spacing) {
    drawLabel(p, text, font, at(where.lat, where.lon), color, angle, spacing);
}

} // namespace vtl::demochart
