#include "resources/art/Drawing.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace vtl::art {

QImage canvas(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

void prepare(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
}

QFont uiFont(qreal pixels, bool bold) {
    QFont font("DejaVu Sans");
    font.setPixelSize(qMax(1, qRound(pixels)));
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

QFont fittedFont(const QString& text, qreal pixels, qreal width, bool bold) {
    QFont font = uiFont(pixels, bold);
    while (font.pixelSize() > 6 && QFontMetricsF(font).horizontalAdvance(text) > width)
        font.setPixelSize(font.pixelSize() - 1);
    return font;
}

QFont spacedFont(qreal pixels, qreal spacing, bool bold) {
    QFont font = uiFont(pixels, bold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
    return font;
}

QPainterPath centredText(const QString& text, const QFont& font, QPointF centre) {
    QPainterPath path;
    path.addText(0, 0, font, text);
    const QRectF box = path.boundingRect();
    path.translate(centre - box.center());
    return path;
}

QPainterPath textAt(const QString& text, const QFont& font, QPointF baseline) {
    QPainterPath path;
    path.addText(baseline, font, text);
    return path;
}

QColor withAlpha(QColor color, int alpha) {
    color.setAlpha(alpha);
    return color;
}

QLinearGradient vertical(const QRectF& r, const QColor& top, const QColor& bottom) {
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    return g;
}

QImage blurred(const QImage& source, int radius) {
    QImage image = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int w = image.width();
    const int h = image.height();
    const auto pass = [&](bool horizontal) {
        const QImage from = image.copy();
        const int outer = horizontal ? h : w;
        const int inner = horizontal ? w : h;
        for (int o = 0; o < outer; ++o) {
            for (int i = 0; i < inner; ++i) {
                std::array<int, 4> sum{};
                int count = 0;
                for (int k = std::max(0, i - radius); k <= std::min(inner - 1, i + radius); ++k) {
                    const QRgb px = horizontal ? from.pixel(k, o) : from.pixel(o, k);
                    sum[0] += qRed(px);
                    sum[1] += qGreen(px);
                    sum[2] += qBlue(px);
                    sum[3] += qAlpha(px);
                    ++count;
                }
                const QRgb out =
                    qRgba(sum[0] / count, sum[1] / count, sum[2] / count, sum[3] / count);
                if (horizontal)
                    image.setPixel(i, o, out);
                else
                    image.setPixel(o, i, out);
            }
        }
    };
    for (int n = 0; n < 3; ++n) {
        pass(true);
        pass(false);
    }
    return image;
}

QPointF polar(QPointF centre, qreal radius, qreal degreesFromNorth) {
    const qreal a = degreesFromNorth * std::numbers::pi / 180.0;
    return centre + QPointF(radius * std::sin(a), -radius * std::cos(a));
}

qreal bearing(QPointF from, QPointF to) {
    const QPointF d = to - from;
    return std::atan2(d.x(), -d.y()) * 180.0 / std::numbers::pi;
}

QPainterPath roundedRect(const QRectF& r, qreal radius) {
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    return path;
}

} // namespace vtl::art
