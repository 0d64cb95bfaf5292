#pragma once

// Lanczos resampling (three lobes) for the chart views, without widgets. Taps
// that fall outside the picture are left out and the remaining weights are
// scaled back to a sum of one, so the borders keep their brightness. Large
// reductions average small blocks of pixels before the filter, which keeps
// them fast without a visible change; the work is spread over the cores.

#include <QImage>
#include <QRect>
#include <QRectF>
#include <QSize>

namespace vtl::chartmanager {

// The pixels `part` of the picture scaled by scaleX across and scaleY down,
// `part` given in the scaled picture's own pixel grid. Each output pixel
// depends on its place in that grid alone, so parts made separately join
// without a seam. The result is ARGB32 premultiplied; null for no pixels or a
// scale that is not a positive number.
QImage lanczosScaled(const QImage& source, double scaleX, double scaleY, const QRect& part);

// The part `from` of the picture (in picture pixels, fractions allowed) drawn
// into a picture of the given size. The result is ARGB32 premultiplied.
QImage lanczosResample(const QImage& source, const QRectF& from, QSize size);

// The whole picture stretched to the size, the aspect ratio not kept.
inline QImage lanczosStretch(const QImage& source, QSize size) {
    return lanczosResample(source, QRectF(QPointF(0, 0), QSizeF(source.size())), size);
}

} // namespace vtl::chartmanager
