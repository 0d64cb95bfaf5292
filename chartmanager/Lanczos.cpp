#include "chartmanager/Lanczos.h"

#include "chartmanager/Parallel.h"

#include <QThread>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>
#include <vector>

namespace vtl::chartmanager {

namespace {

constexpr double kLobes = 3.0;
// A block side of at most this keeps a column's sum within 16 bits and a
// block's sum exact in a float.
constexpr int kMaxBlock = 256;
// Source pixels read plus output pixels made below which threads cost more
// than they save.
constexpr double kParallelWork = 1 << 20;
constexpr int kBandsPerThread = 2;
constexpr int kMinBandRows = 16;

// The four channels of a premultiplied pixel, in the byte order of ARGB32 in
// memory; one vector register each.
using Pixel = float __attribute__((vector_size(16)));
using Sums = std::uint32_t __attribute__((vector_size(16)));
using Words4 = std::uint16_t __attribute__((vector_size(8)));
using Words8 = std::uint16_t __attribute__((vector_size(16)));
using Bytes8 = std::uint8_t __attribute__((vector_size(8)));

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

// Where six or more source pixels go into one output pixel, the filter reads
// averages of blocks of pixels, up to a third of an output pixel wide, instead
// of single pixels: such a block blurs too little to see, and the taps to
// weigh shrink with its size.
int blockFor(double scale, int length) {
    const double block = std::floor(1.0 / (3.0 * scale));
    if (!(block >= 2.0)) {
        return 1;
    }
    return static_cast<int>(std::min(
        {block, static_cast<double>(kMaxBlock), static_cast<double>(std::max(length, 1))}));
}

// One axis of a resampling. Its input samples are blocks of `block` source
// pixels (one pixel when no reduction is worth it); the last block holds the
// pixels that remain, and each sample sits at the middle of its own pixels.
// For each output pixel: its first sample and the weights of its taps.
struct Axis {
    int length = 0; // source pixels
    int block = 1;
    int samples = 0;
    int stride = 0; // weights kept per output pixel
    int lowest = 0; // samples in reach of any output pixel
    int highest = 0;
    std::vector<int> first;
    std::vector<int> count;
    std::vector<float> weights;

    int blockStart(int sample) const { return sample * block; }
    int blockEnd(int sample) const {
        return std::min(length - blockStart(sample), block) + blockStart(sample);
    }
    const float* weightsOf(int out) const {
        return &weights[static_cast<size_t>(out) * static_cast<size_t>(stride)];
    }
    float* weightsOf(int out) {
        return &weights[static_cast<size_t>(out) * static_cast<size_t>(stride)];
    }
};

// Output pixel i lies at (offset + i) in the picture scaled by `scale`, so its
// value depends on its place alone and neighbouring parts join exactly.
Axis makeAxis(int length, double scale, double offset, int outLength) {
    Axis axis;
    axis.length = length;
    axis.block = blockFor(scale, length);
    axis.samples = length / axis.block + (length % axis.block != 0 ? 1 : 0);
    const double support = scale < 1.0 ? kLobes / scale : kLobes;
    const double filterScale = std::min(scale, 1.0);
    axis.stride = static_cast<int>(
        std::min(static_cast<double>(axis.samples), std::ceil(2.0 * support / axis.block) + 2.0));
    axis.first.resize(static_cast<size_t>(outLength));
    axis.count.resize(static_cast<size_t>(outLength));
    axis.weights.assign(static_cast<size_t>(outLength) * static_cast<size_t>(axis.stride), 0.0F);
    axis.lowest = axis.samples - 1;
    axis.highest = 0;
    std::vector<double> values(static_cast<size_t>(axis.stride));
    for (int i = 0; i < outLength; ++i) {
        const double centre = (offset + i + 0.5) / scale - 0.5;
        // The source pixels within reach, then the samples that hold them.
        const double lowPixel = std::floor(centre - support) + 1.0;
        const double highPixel = std::floor(centre + support);
        int lo = 0;
        int hi = 0;
        if (highPixel < 0.0 || lowPixel > length - 1.0) {
            // Wholly outside: the nearest border sample.
            lo = hi = highPixel < 0.0 ? 0 : axis.samples - 1;
        } else {
            lo = static_cast<int>(std::max(lowPixel, 0.0)) / axis.block;
            hi = static_cast<int>(std::min(highPixel, length - 1.0)) / axis.block;
            hi = std::min(hi, lo + axis.stride - 1);
        }
        double sum = 0.0;
        for (int j = lo; j <= hi; ++j) {
            // A block weighs what its pixels would weigh one by one: a short
            // block at the border counts for the pixels it has.
            double value = 0.0;
            for (int pixel = axis.blockStart(j); pixel < axis.blockEnd(j); ++pixel) {
                value += lanczos((pixel - centre) * filterScale);
            }
            values[static_cast<size_t>(j - lo)] = value;
            sum += value;
        }
        float* w = axis.weightsOf(i);
        if (std::abs(sum) < 1e-12) {
            w[0] = 1.0F;
        } else {
            for (int j = 0; j <= hi - lo; ++j) {
                w[j] = static_cast<float>(values[static_cast<size_t>(j)] / sum);
            }
        }
        axis.first[static_cast<size_t>(i)] = lo;
        axis.count[static_cast<size_t>(i)] = hi - lo + 1;
        axis.lowest = std::min(axis.lowest, lo);
        axis.highest = std::max(axis.highest, hi);
    }
    return axis;
}

// Rows of the picture as premultiplied ARGB32. The two layouts that already
// are that are read in place; any other is converted a strip at a time, so no
// converted copy of the whole picture is ever held.
class SourceRows {
public:
    explicit SourceRows(const QImage& source)
        : m_source(source), m_inPlace(source.format() == QImage::Format_RGB32 ||
                                      source.format() == QImage::Format_ARGB32_Premultiplied) {}

    // Makes rows top to bottom - 1 readable, until the next call.
    void load(int top, int bottom) {
        if (m_inPlace || (top >= m_top && bottom <= m_top + m_strip.height())) {
            return;
        }
        const int rows = std::min(std::max(kStripRows, bottom - top), m_source.height() - top);
        QImage strip(m_source.constScanLine(top), m_source.width(), rows, m_source.bytesPerLine(),
                     m_source.format());
        strip.setColorTable(m_source.colorTable());
        m_strip = strip.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        m_top = top;
    }

    const std::uint8_t* row(int y) const {
        return m_inPlace ? m_source.constScanLine(y) : m_strip.constScanLine(y - m_top);
    }

private:
    static constexpr int kStripRows = 32;

    const QImage& m_source;
    const bool m_inPlace;
    QImage m_strip;
    int m_top = 0;
};

// Sums the bytes at the same place in each of the lines, n places, into 16 bits.
void sumLines(std::uint16_t* sums, const std::vector<const std::uint8_t*>& lines, int n) {
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        Words8 total{};
        for (const std::uint8_t* line : lines) {
            Bytes8 in;
            std::memcpy(&in, line + i, sizeof in);
            total += __builtin_convertvector(in, Words8);
        }
        std::memcpy(sums + i, &total, sizeof total);
    }
    for (; i < n; ++i) {
        unsigned total = 0;
        for (const std::uint8_t* line : lines) {
            total += line[i];
        }
        sums[i] = static_cast<std::uint16_t>(total);
    }
}

Pixel toPixel(const std::uint8_t* bytes) {
    return Pixel{static_cast<float>(bytes[0]), static_cast<float>(bytes[1]),
                 static_cast<float>(bytes[2]), static_cast<float>(bytes[3])};
}

std::uint8_t toByte(float value) {
    return static_cast<std::uint8_t>(std::clamp(value, 0.0F, 255.0F) + 0.5F);
}

// A run of output rows: the samples of each row in reach are filtered across
// into a ring just deep enough for one output row's taps, so neither a
// full-height intermediate picture nor a reduced copy of the picture is held.
class Band {
public:
    Band(const QImage& source, const Axis& across, const Axis& down, int width)
        : m_rows(source), m_across(across), m_down(down), m_width(width), m_ringRows(down.stride),
          m_ring(static_cast<size_t>(m_ringRows) * static_cast<size_t>(width)),
          m_held(static_cast<size_t>(m_ringRows), -1),
          m_samples(static_cast<size_t>(across.highest - across.lowest + 1)),
          m_sum(static_cast<size_t>(width)) {
        if (across.block > 1 || down.block > 1) {
            const int columns = across.blockEnd(across.highest) - across.blockStart(across.lowest);
            m_columnSums.resize(static_cast<size_t>(columns) * 4);
        }
    }

    void run(int top, int bottom, std::uint8_t* bits, qsizetype bytesPerLine) {
        for (int y = top; y < bottom; ++y) {
            std::fill(m_sum.begin(), m_sum.end(), Pixel{});
            const float* w = m_down.weightsOf(y);
            const int first = m_down.first[static_cast<size_t>(y)];
            for (int k = 0; k < m_down.count[static_cast<size_t>(y)]; ++k) {
                const Pixel* row = filteredRow(first + k);
                const float weight = w[k];
                for (int x = 0; x < m_width; ++x) {
                    m_sum[static_cast<size_t>(x)] += weight * row[x];
                }
            }
            std::uint8_t* out = bits + static_cast<qsizetype>(y) * bytesPerLine;
            for (int x = 0; x < m_width; ++x) {
                const Pixel value = m_sum[static_cast<size_t>(x)];
                // Premultiplied: no colour may exceed its alpha.
                const std::uint8_t alpha = toByte(value[3]);
                for (int c = 0; c < 3; ++c) {
                    out[x * 4 + c] = std::min(toByte(value[c]), alpha);
                }
                out[x * 4 + 3] = alpha;
            }
        }
    }

private:
    const Pixel* filteredRow(int sample) {
        const auto slot = static_cast<size_t>(sample % m_ringRows);
        Pixel* out = &m_ring[slot * static_cast<size_t>(m_width)];
        if (m_held[slot] == sample) {
            return out;
        }
        m_held[slot] = sample;
        loadSamples(sample);
        for (int x = 0; x < m_width; ++x) {
            const float* w = m_across.weightsOf(x);
            const Pixel* in = &m_samples[static_cast<size_t>(
                m_across.first[static_cast<size_t>(x)] - m_across.lowest)];
            Pixel acc{};
            for (int k = 0; k < m_across.count[static_cast<size_t>(x)]; ++k) {
                acc += w[k] * in[k];
            }
            out[x] = acc;
        }
        return out;
    }

    // The samples in reach across, of the given sample row down.
    void loadSamples(int sample) {
        const int firstColumn = m_across.blockStart(m_across.lowest);
        if (m_columnSums.empty()) {
            m_rows.load(sample, sample + 1);
            const std::uint8_t* line = m_rows.row(sample) + static_cast<size_t>(firstColumn) * 4;
            for (size_t i = 0; i < m_samples.size(); ++i) {
                m_samples[i] = toPixel(line + i * 4);
            }
            return;
        }
        const int top = m_down.blockStart(sample);
        const int bottom = m_down.blockEnd(sample);
        m_rows.load(top, bottom);
        m_lines.clear();
        for (int y = top; y < bottom; ++y) {
            m_lines.push_back(m_rows.row(y) + static_cast<size_t>(firstColumn) * 4);
        }
        sumLines(m_columnSums.data(), m_lines, static_cast<int>(m_columnSums.size()));
        for (int s = m_across.lowest; s <= m_across.highest; ++s) {
            const int left = m_across.blockStart(s);
            const int right = m_across.blockEnd(s);
            Sums total{};
            for (int x = left; x < right; ++x) {
                Words4 column;
                std::memcpy(&column, &m_columnSums[static_cast<size_t>(x - firstColumn) * 4],
                            sizeof column);
                total += __builtin_convertvector(column, Sums);
            }
            // Only the pixels that are there count, at the borders too.
            const auto pixels = static_cast<float>((right - left) * (bottom - top));
            m_samples[static_cast<size_t>(s - m_across.lowest)] =
                __builtin_convertvector(total, Pixel) * (1.0F / pixels);
        }
    }

    SourceRows m_rows;
    const Axis& m_across;
    const Axis& m_down;
    const int m_width;
    const int m_ringRows;
    std::vector<Pixel> m_ring;
    std::vector<int> m_held;
    std::vector<Pixel> m_samples;
    std::vector<std::uint16_t> m_columnSums;
    std::vector<const std::uint8_t*> m_lines;
    std::vector<Pixel> m_sum;
};

QImage resample(const QImage& source, const Axis& across, const Axis& down, QSize size) {
    QImage result(size, QImage::Format_ARGB32_Premultiplied);
    if (result.isNull()) {
        return {};
    }
    std::uint8_t* bits = result.bits();
    const qsizetype bytesPerLine = result.bytesPerLine();
    const double sourceRead =
        static_cast<double>(across.blockEnd(across.highest) - across.blockStart(across.lowest)) *
        static_cast<double>(down.blockEnd(down.highest) - down.blockStart(down.lowest));
    const double work = sourceRead + static_cast<double>(size.width()) * size.height();
    const int bands = work < kParallelWork
                          ? 1
                          : std::clamp(size.height() / kMinBandRows, 1,
                                       std::max(1, QThread::idealThreadCount()) * kBandsPerThread);
    runInParallel(bands, [&](int band) {
        const int top = static_cast<int>(static_cast<qint64>(size.height()) * band / bands);
        const int bottom =
            static_cast<int>(static_cast<qint64>(size.height()) * (band + 1) / bands);
        Band(source, across, down, size.width()).run(top, bottom, bits, bytesPerLine);
    });
    return result;
}

bool usableScale(double scale) {
    return scale > 0.0 && std::isfinite(scale);
}

} // namespace

QImage lanczosScaled(const QImage& source, double scaleX, double scaleY, const QRect& part) {
    if (source.isNull() || part.isEmpty() || !usableScale(scaleX) || !usableScale(scaleY)) {
        return {};
    }
    return resample(source, makeAxis(source.width(), scaleX, part.x(), part.width()),
                    makeAxis(source.height(), scaleY, part.y(), part.height()), part.size());
}

QImage lanczosResample(const QImage& source, const QRectF& from, QSize size) {
    if (source.isNull() || size.isEmpty() || !(from.width() > 0) || !(from.height() > 0)) {
        return {};
    }
    const double scaleX = size.width() / from.width();
    const double scaleY = size.height() / from.height();
    if (!usableScale(scaleX) || !usableScale(scaleY)) {
        return {};
    }
    return resample(source, makeAxis(source.width(), scaleX, from.x() * scaleX, size.width()),
                    makeAxis(source.height(), scaleY, from.y() * scaleY, size.height()), size);
}

} // namespace vtl::chartmanager
