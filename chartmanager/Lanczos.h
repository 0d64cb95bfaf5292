#pragma once

// Lanczos resampling (three lobes) for the chart views, without widgets. Taps
// that fall outside the picture are left out and the remaining weights are
// scaled back to a sum of one, so the borders keep their brightness.

#include <QImage>
#include <QRectF>
#include <QSize>

namespace vtl::chartmanager {

// The part `from` of the picture (in picture pixels, fractions allowed) drawn
// into a picture of the given size. The result is ARGB32 premultiplied.
QImage lanczosResample(const QImage& source, const QRectF& from, QSize size);

// The whole picture stretched to the size, the aspect ratio not kept.
inline QImage lanczosStretch(const QImage& source, QSize size) {
    return lanczosResample(source, QRectF(QPointF(0, 0), QSizeF(source.size())), size);
}

} // namespace vtl::chartmanager
