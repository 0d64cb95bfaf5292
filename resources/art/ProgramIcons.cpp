// The programs' icons. Each size is drawn for itself from one 64-unit design:
// straight edges land on whole pixels, and the smaller the icon, the fewer the
// details, so a 16-pixel icon stays a clear shape rather than a blurred copy.

#include "resources/art/Drawing.h"
#include "resources/art/Motifs.h"
#include "resources/art/Pictures.h"

#include <QPainter>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>
#include <vector>

namespace vtl::art {

namespace {

// How much an icon of a given size can show, from least to most.
enum class Detail {
    Least, // 16 pixels: the silhouettes and one mark
    Tiny,  // 22 and 24 pixels: a rim, a coast and the cardinal marks as well
    Small, // 32 pixels: shadows, a route on the chart, the dial's thirties
    Full,  // 48 pixels and more: everything
};

// One icon size: the design's 64 units in pixels, and rounding onto whole pixels.
class IconGrid {
public:
    explicit IconGrid(int size) : m_size(size) {}

    int size() const { return m_size; }
    // Pixels per design unit.
    qreal unit() const { return m_size / 64.0; }
    Detail detail() const {
        if (m_size < 22) {
            return Detail::Least;
        }
        if (m_size <= 24) {
            return Detail::Tiny;
        }
        return m_size <= 32 ? Detail::Small : Detail::Full;
    }
    bool shows(Detail least) const { return detail() >= least; }
    QPointF centre() const { return {m_size / 2.0, m_size / 2.0}; }
    // A design length in whole pixels, at least `least`.
    qreal whole(qreal design, qreal least = 1) const {
        return std::max(least, std::round(design * unit()));
    }
    // A design point, unrounded, for curves and slants.
    QPointF at(QPointF design) const { return design * unit(); }
    // Where to centre a straight line `width` pixels wide near `design` so that its
    // edges fall on whole pixels.
    qreal line(qreal design, qreal width) const {
        return std::round(design * unit() - width / 2) + width / 2;
    }
    // A design rectangle with its edges on whole pixels.
    QRectF box(const QRectF& design) const {
        return {QPointF(std::round(design.left() * unit()), std::round(design.top() * unit())),
                QPointF(std::round(design.right() * unit()), std::round(design.bottom() * unit()))};
    }
    // Width of the outlines: one pixel up to 64, then growing with the icon.
    qreal hairline() const { return std::max(1.0, std::round(m_size / 56.0)); }

private:
    int m_size;
};

// Where to stroke `r`'s outline `width` pixels wide so it lies inside `r` with crisp edges.
QRectF insideStroke(const QRectF& r, qreal width) {
    return r.adjusted(width / 2, width / 2, -width / 2, -width / 2);
}

// A dark copy of `shape` moved by `offset`, softened on the large icons.
void drawShadow(QPainter& p, const IconGrid& g, const QPainterPath& shape, QPointF offset,
                int alpha) {
    QImage shadow = canvas(g.size(), g.size());
    {
        QPainter s(&shadow);
        prepare(s);
        s.setPen(Qt::NoPen);
        s.setBrush(withAlpha(Qt::black, alpha));
        s.drawPath(shape.translated(offset));
    }
    if (g.size() >= 128) {
        shadow = blurred(shadow, g.size() / 128);
    }
    p.drawImage(0, 0, shadow);
}

// The navy tile both icons stand on, with its light rim; returns the tile's square.
QRectF drawTile(QPainter& p, const IconGrid& g) {
    // At 16 pixels every pixel is needed for the picture.
    const int margin = g.shows(Detail::Tiny) ? std::max(1, g.size() / 32) : 0;
    const QRectF tile(margin, margin, g.size() - 2 * margin, g.size() - 2 * margin);
    const qreal radius = tile.width() * 13.0 / 60.0;
    if (g.shows(Detail::Small)) {
        drawShadow(p, g, roundedRect(tile, radius), QPointF(0, g.whole(1)), 110);
    }
    const qreal rim = g.hairline();
    p.setPen(Qt::NoPen);
    p.setBrush(vertical(tile, QColor(80, 104, 182), QColor(28, 40, 88)));
    p.drawPath(roundedRect(tile, radius));
    p.setPen(QPen(QColor(190, 205, 250), rim));
    p.setBrush(Qt::NoBrush);
    p.drawPath(roundedRect(insideStroke(tile, rim), radius - rim / 2));
    if (g.shows(Detail::Full)) {
        const QRectF gloss = tile.adjusted(rim, rim, -rim, -tile.height() * 0.55);
        p.setPen(Qt::NoPen);
        p.setBrush(vertical(gloss, QColor(255, 255, 255, 40), QColor(255, 255, 255, 0)));
        p.drawPath(roundedRect(gloss, radius - rim));
    }
    return tile;
}

// ------------------------------------------------ the map program's icon

// A stockier aircraft than the map's, for icons a few pixels across where thin
// wings would fade: pointing up, 36 units long, centred on the origin, with a clear
// gap between wings and tail.
QPainterPath stockyAircraft() {
    return mirroredAircraft({2.0,
                             -15.6,
                             {3.0, -12.5},
                             {{3.0, -4.0},
                              {17.0, 4.0},
                              {17.0, 8.0},
                              {3.0, 3.0},
                              {2.4, 11.0},
                              {8.0, 15.0},
                              {8.0, 18.0},
                              {1.8, 17.0}},
                             18.0});
}

void drawStockyAircraft(QPainter& p, QPointF at, qreal length, qreal heading) {
    p.save();
    p.translate(at);
    p.rotate(heading);
    const qreal scale = length / 36.0;
    p.scale(scale, scale);
    QLinearGradient body(QPointF(0, -18), QPointF(0, 18));
    body.setColorAt(0, kBodyYellow.lighter(110));
    body.setColorAt(1, kBodyOrange);
    // No outline: it would eat the wings, and yellow stands out on the dark dial anyway.
    p.setPen(Qt::NoPen);
    p.setBrush(body);
    p.drawPath(stockyAircraft());
    p.restore();
}

// A scrap of coast at the bottom of the dial and the magenta route through its middle.
void drawCoastAndRoute(QPainter& p, const IconGrid& g, qreal inside) {
    const qreal u = g.unit();
    const QPointF c = g.centre();
    p.save();
    QPainterPath clip;
    clip.addEllipse(c, inside, inside);
    p.setClipPath(clip);
    if (g.shows(Detail::Tiny)) {
        QPainterPath land;
        land.moveTo(g.at({4, 44}));
        if (g.shows(Detail::Small)) {
            land.cubicTo(g.at({16, 36}), g.at({22, 48}), g.at({34, 44}));
            land.cubicTo(g.at({44, 41}), g.at({48, 52}), g.at({62, 48}));
        } else {
            land.cubicTo(g.at({20, 38}), g.at({40, 50}), g.at({62, 44}));
        }
        land.lineTo(g.at({62, 64}));
        land.lineTo(g.at({4, 64}));
        land.closeSubpath();
        p.setBrush(QColor(46, 86, 112));
        p.setPen(QPen(QColor(120, 190, 220), std::max(1.0, u)));
        p.drawPath(land);
    }
    p.setPen(QPen(kMagenta, std::max(2.0, 2 * u), Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c + g.at({-18, 24}), c);
    p.drawLine(c, c + g.at({20, -20}));
    p.restore();
}

// The dial's ticks. Large: every ten degrees. Smaller: the cardinal points as square
// marks two pixels wide, so they sit on whole pixels either side of the centre line,
// with north in amber (alone at 16 pixels), and at 32 pixels the thirties as well.
void drawDialTicks(QPainter& p, const IconGrid& g, qreal ringRadius) {
    const QPointF c = g.centre();
    if (g.shows(Detail::Full)) {
        const qreal u = g.unit();
        const qreal from = ringRadius - g.hairline() / 2;
        for (int deg = 0; deg < 360; deg += 10) {
            const bool major = deg % 30 == 0;
            const qreal length = (major ? 5.0 : 2.8) * u;
            const qreal width = std::max(1.0, (major ? 1.3 : 0.9) * u);
            p.setPen(
                QPen(withAlpha(kTextLight, major ? 230 : 140), width, Qt::SolidLine, Qt::FlatCap));
            p.drawLine(polar(c, from, deg), polar(c, from - length, deg));
        }
        return;
    }
    const qreal depth = g.shows(Detail::Tiny) ? 3 : 2;
    const int last = g.shows(Detail::Tiny) ? 360 : 1;
    const int step = g.shows(Detail::Small) ? 30 : 90;
    for (int deg = 0; deg < last; deg += step) {
        if (deg % 90 != 0) {
            p.setPen(QPen(withAlpha(kTextLight, 160), 1, Qt::SolidLine, Qt::FlatCap));
            p.drawLine(polar(c, ringRadius, deg), polar(c, ringRadius - depth, deg));
            continue;
        }
        p.save();
        p.translate(c);
        p.rotate(deg);
        p.setPen(Qt::NoPen);
        p.setBrush(deg == 0 ? kAmber : withAlpha(kTextLight, 220));
        p.drawRect(QRectF(-1, -std::ceil(ringRadius), 2, depth));
        p.restore();
    }
}

// The amber north pointer on the tile above the dial.
void drawNorthPointer(QPainter& p, const IconGrid& g) {
    QPainterPath north;
    north.moveTo(g.at({32, 2.5}));
    north.lineTo(g.at({35.5, 9}));
    north.lineTo(g.at({28.5, 9}));
    north.closeSubpath();
    p.setBrush(kAmber);
    p.setPen(QPen(kOutline, std::max(0.8, 0.8 * g.unit())));
    p.drawPath(north);
}

// ------------------------------------------------ the chart tool's icon

// The chart sheet's outline, upright so its edges stay crisp, with its top right
// corner folded over by `fold` pixels.
QPainterPath sheetOutline(const QRectF& edge, qreal fold) {
    QPainterPath outline;
    outline.moveTo(edge.topLeft());
    outline.lineTo(edge.right() - fold, edge.top());
    outline.lineTo(edge.right(), edge.top() + fold);
    outline.lineTo(edge.bottomRight());
    outline.lineTo(edge.bottomLeft());
    outline.closeSubpath();
    return outline;
}

// What the chart shows: water and a coast; a grid and a route when there is room.
void drawChartContents(QPainter& p, const IconGrid& g, const QRectF& sheet) {
    const qreal u = g.unit();
    QPainterPath water;
    water.moveTo(g.at({10, 26}));
    if (g.shows(Detail::Small)) {
        water.cubicTo(g.at({22, 28}), g.at({20, 40}), g.at({27, 45}));
        water.cubicTo(g.at({33, 49}), g.at({33, 54}), g.at({38, 60}));
    } else {
        water.cubicTo(g.at({24, 30}), g.at({26, 48}), g.at({36, 60}));
    }
    water.lineTo(g.at({10, 60}));
    water.closeSubpath();
    p.setBrush(QColor(168, 206, 236));
    p.setPen(QPen(QColor(70, 128, 176), std::max(1.0, u)));
    p.drawPath(water);
    if (g.shows(Detail::Full)) {
        const qreal width = std::max(1.0, 0.6 * u);
        p.setPen(QPen(QColor(120, 150, 200, 110), width));
        for (const qreal x : {26.0, 38.0}) {
            const qreal at = g.line(x, width);
            p.drawLine(QPointF(at, sheet.top()), QPointF(at, sheet.bottom()));
        }
        for (const qreal y : {20.0, 32.0, 44.0}) {
            const qreal at = g.line(y, width);
            p.drawLine(QPointF(sheet.left(), at), QPointF(sheet.right(), at));
        }
    }
    if (g.shows(Detail::Small)) {
        p.setPen(QPen(kMagenta, std::max(1.5, 1.6 * u), Qt::SolidLine, Qt::RoundCap));
        p.drawLine(g.at({18, 50}), g.at({30, 28}));
        p.drawLine(g.at({30, 28}), g.at({44, 22}));
    }
}

// A red cross on the point it marks, `reach` design units each way; on the large
// icons with a ring, and a white halo so it shows on water and paper alike.
void drawCalibrationCross(QPainter& p, const IconGrid& g, QPointF design, qreal reach) {
    const qreal width = std::max(1.0, std::round(1.2 * g.unit()));
    const QPointF c(g.line(design.x(), width), g.line(design.y(), width));
    // The arms end on whole pixels too, so they stop sharp.
    const qreal arm = std::round(reach * g.unit() - width / 2) + width / 2;
    const qreal ring = std::round(reach * 0.6 * g.unit());
    const bool full = g.shows(Detail::Full);
    const auto draw = [&](const QPen& pen) {
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawLine(c - QPointF(arm, 0), c + QPointF(arm, 0));
        p.drawLine(c - QPointF(0, arm), c + QPointF(0, arm));
        if (full) {
            p.drawEllipse(c, ring, ring);
        }
    };
    if (full) {
        draw(QPen(withAlpha(Qt::white, 200), width + 2 * g.whole(1), Qt::SolidLine, Qt::SquareCap));
    }
    draw(QPen(QColor(214, 34, 48), width, Qt::SolidLine, Qt::FlatCap));
}

} // namespace

QImage skyplotIcon(int size) {
    const IconGrid g(size);
    QImage image = canvas(size, size);
    QPainter p(&image);
    prepare(p);
    const QRectF tile = drawTile(p, g);

    // The dial's rim lies on whole pixels at its top, bottom and sides.
    const QPointF c = g.centre();
    const qreal dial = tile.width() / 2 - std::max(2.0, std::round(4 * g.unit()));
    const qreal rim = g.hairline();
    const qreal ringRadius = dial - rim / 2;
    QRadialGradient face(c, dial);
    face.setColorAt(0, QColor(28, 44, 98));
    face.setColorAt(1, QColor(10, 16, 40));
    p.setPen(Qt::NoPen);
    p.setBrush(face);
    p.drawEllipse(c, dial, dial);
    drawCoastAndRoute(p, g, dial - rim / 2);
    if (g.shows(Detail::Tiny)) {
        p.setPen(
            QPen(g.shows(Detail::Small) ? withAlpha(kEdgeLight, 210) : QColor(150, 170, 230), rim));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(c, ringRadius, ringRadius);
    }
    drawDialTicks(p, g, ringRadius);

    if (g.shows(Detail::Full)) {
        drawNorthPointer(p, g);
        p.translate(c);
        drawAircraft(p, 0.9 * g.unit(), 45, 1.4 * g.unit());
    } else {
        drawStockyAircraft(p, c, 2 * dial * (g.shows(Detail::Tiny) ? 0.75 : 0.85), 45);
    }
    return image;
}

QImage chartManagerIcon(int size) {
    const IconGrid g(size);
    QImage image = canvas(size, size);
    QPainter p(&image);
    prepare(p);
    drawTile(p, g);

    const qreal rim = g.hairline();
    const QRectF sheet = g.box(QRectF(14, 8, 36, 48));
    const QRectF edge = insideStroke(sheet, rim);
    const qreal fold = g.whole(10, 3);
    const QPainterPath outline = sheetOutline(edge, fold);
    if (g.shows(Detail::Small)) {
        drawShadow(p, g, outline, QPointF(g.whole(1.5), g.whole(2)), 120);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(vertical(sheet, QColor(252, 250, 242), QColor(226, 231, 240)));
    p.drawPath(outline);
    p.save();
    p.setClipPath(outline);
    drawChartContents(p, g, sheet);
    p.restore();

    const QColor ink(22, 30, 66);
    p.setPen(QPen(ink, rim, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(outline);
    QPainterPath flap;
    flap.moveTo(edge.right() - fold, edge.top());
    flap.lineTo(edge.right() - fold, edge.top() + fold);
    flap.lineTo(edge.right(), edge.top() + fold);
    flap.closeSubpath();
    p.setBrush(QColor(200, 208, 226));
    p.drawPath(flap);

    // Two known points tie a chart to the map; the small icons show one.
    drawCalibrationCross(p, g, {38, 40}, g.shows(Detail::Small) ? 9 : 8);
    if (g.shows(Detail::Full)) {
        drawCalibrationCross(p, g, {24, 20}, 6.5);
    }
    return image;
}

} // namespace vtl::art
