#include "chartmanager/Lanczos.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace vtl::chartmanager {

namespace {

constexpr double kLobes = 3.0;

double lanczos(double x) {
    x = std::abs(x);
    if (x < 1e-9) {
        return 1.0;
    }
    if (x >= kLobes) {
        return 0.0;
    }
    const double px = std::numbers::pi * x;
    return kLobes * std::sin(px) * std::sin(px / kLobes) / (px * px);
}

// For each output position, the first source index and the weights of its taps.
struct Taps {
    std::vector<int> first;
    std::vector<int> count;
    std::vector<float> weights; // count per output, packed with a fixed stride
    int stride = 0;
};

Taps makeTaps(int sourceLength, double start, double length, int outLength) {
    Taps taps;
    const double scale = outLength / length; // output pixels per source pixel
    const double support = scale < 1.0 ? kLobes / scale : kLobes;
    const double filterScale = scale < 1.0 ? scale : 1.0;
    taps.stride = static_cast<int>(std::ceil(support)) * 2 + 2;
    taps.first.resize(static_cast<size_t>(outLength));
    taps.count.resize(static_cast<size_t>(outLength));
    taps.weights.assign(static_cast<size_t>(outLength) * static_cast<size_t>(taps.stride), 0.0F);
    for (int i = 0; i < outLength; ++i) {
        const double centre = start + (i + 0.5) / scale - 0.5;
        int lo = static_cast<int>(std::floor(centre - support)) + 1;
        int hi = static_cast<int>(std::floor(centre + support));
        lo = std::max(lo, 0);
        hi = std::min(hi, sourceLength - 1);
        if (hi < lo) {
            // Wholly outside: the nearest border pixel.
            lo = hi = std::clamp(static_cast<int>(std::lround(centre)), 0, sourceLength - 1);
        }
        hi = std::min(hi, lo + taps.stride - 1);
        double sum = 0.0;
        float* w = &taps.weights[static_cast<size_t>(i) * static_cast<size_t>(taps.stride)];
        for (int j = lo; j <= hi; ++j) {
            const double value = lanczos((j - centre) * filterScale);
            w[j - lo] = static_cast<float>(value);
            sum += value;
        }
        if (std::abs(sum) < 1e-12) {
            std::fill(w, w + (hi - lo + 1), 0.0F);
            w[0] = 1.0F;
        } else {
            for (int j = 0; j <= hi - lo; ++j) {
                w[j] = static_cast<float>(w[j] / sum);
            }
        }
        taps.first[static_cast<size_t>(i)] = lo;
        taps.count[static_cast<size_t>(i)] = hi - lo + 1;
    }
    return taps;
}

inline unsigned char clampByte(float value) {
    return static_cast<unsigned char>(std::clamp(std::lround(value), 0L, 255L));
}

} // namespace

QImage lanczosResample(const QImage& source, const QRectF& from, QSize size) {
    if (source.isNull() || size.isEmpty() || from.width() <= 0 || from.height() <= 0) {
        return {};
    }
    // An opaque picture already has the premultiplied layout; it is read in place.
    const bool readable = source.format() == QImage::Format_RGB32 ||
                          source.format() == QImage::Format_ARGB32_Premultiplied;
    const QImage src =
        readable ? source : source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const Taps across = makeTaps(src.width(), from.x(), from.width(), size.width());
    const Taps down = makeTaps(src.height(), from.y(), from.height(), size.height());

    // Rows filtered across are kept in a ring just deep enough for one output
    // row's taps, so no full-height intermediate picture is held.
    const int width = size.width();
    const int ringRows = down.stride;
    std::vector<float> ring(static_cast<size_t>(ringRows) * static_cast<size_t>(width) * 4);
    std::vector<int> held(static_cast<size_t>(ringRows), -1);
    const auto filteredRow = [&](int row) -> const float* {
        const auto slot = static_cast<size_t>(row % ringRows);
        float* out = &ring[slot * static_cast<size_t>(width) * 4];
        if (held[slot] == row) {
            return out;
        }
        held[slot] = row;
        const auto* line = reinterpret_cast<const unsigned char*>(src.constScanLine(row));
        for (int x = 0; x < width; ++x) {
            const float* w =
                &across.weights[static_cast<size_t>(x) * static_cast<size_t>(across.stride)];
            const int first = across.first[static_cast<size_t>(x)];
            float acc[4] = {0, 0, 0, 0};
            for (int k = 0; k < across.count[static_cast<size_t>(x)]; ++k) {
                const unsigned char* p = line + static_cast<size_t>(first + k) * 4;
                for (int c = 0; c < 4; ++c) {
                    acc[c] += w[k] * p[c];
                }
            }
            std::copy(acc, acc + 4, out + static_cast<size_t>(x) * 4);
        }
        return out;
    };

    QImage result(size, QImage::Format_ARGB32_Premultiplied);
    std::vector<const float*> rows(static_cast<size_t>(ringRows));
    for (int y = 0; y < size.height(); ++y) {
        const float* w = &down.weights[static_cast<size_t>(y) * static_cast<size_t>(down.stride)];
        const int first = down.first[static_cast<size_t>(y)];
        const int count = down.count[static_cast<size_t>(y)];
        for (int k = 0; k < count; ++k) {
            rows[static_cast<size_t>(k)] = filteredRow(first + k);
        }
        auto* out = reinterpret_cast<unsigned char*>(result.scanLine(y));
        for (int x = 0; x < width; ++x) {
            float acc[4] = {0, 0, 0, 0};
            for (int k = 0; k < count; ++k) {
                const float* p = rows[static_cast<size_t>(k)] + static_cast<size_t>(x) * 4;
                for (int c = 0; c < 4; ++c) {
                    acc[c] += w[k] * p[c];
                }
            }
            // Premultiplied: no colour may exceed its alpha.
            const unsigned char alpha = clampByte(acc[3]);
            for (int c = 0; c < 3; ++c) {
                out[static_cast<size_t>(x) * 4 + c] = std::min(clampByte(acc[c]), alpha);
            }
            out[static_cast<size_t>(x) * 4 + 3] = alpha;
        }
    }
    return result;
}

} // namespace vtl::chartmanager
