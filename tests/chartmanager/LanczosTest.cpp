#include "chartmanager/Lanczos.h"

#include <QColor>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <numbers>
#include <vector>

namespace vtl::test {
namespace {

using chartmanager::lanczosResample;
using chartmanager::lanczosScaled;
using chartmanager::lanczosStretch;

QImage uniform(QSize size, QRgb colour) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

struct SizeCase {
    const char* name;
    QSize from;
    QSize to;
};

const std::vector<SizeCase> kSizes = {
    {"down by a third", QSize(90, 60), QSize(30, 20)},
    {"down by ten", QSize(400, 300), QSize(40, 30)},
    {"up by two", QSize(20, 10), QSize(40, 20)},
    {"stretched one way, squeezed the other", QSize(50, 50), QSize(173, 11)},
    {"same size", QSize(33, 17), QSize(33, 17)},
    {"to one pixel", QSize(7, 5), QSize(1, 1)},
};

// A flat picture stays flat to the last pixel: the border taps that fall
// outside the picture are not counted as black.
TEST(LanczosTest, UniformPictureStaysUniformUpToTheBorders) {
    const QRgb colour = qRgb(200, 120, 40);
    for (const SizeCase& c : kSizes) {
        const QImage out = lanczosStretch(uniform(c.from, colour), c.to);
        ASSERT_EQ(out.size(), c.to) << c.name;
        for (int y = 0; y < out.height(); ++y) {
            for (int x = 0; x < out.width(); ++x) {
                const QColor got = QColor::fromRgba(out.pixel(x, y));
                ASSERT_NEAR(got.red(), 200, 1) << c.name << " at " << x << "," << y;
                ASSERT_NEAR(got.green(), 120, 1) << c.name << " at " << x << "," << y;
                ASSERT_NEAR(got.blue(), 40, 1) << c.name << " at " << x << "," << y;
                ASSERT_EQ(got.alpha(), 255) << c.name;
            }
        }
    }
}

TEST(LanczosTest, SameSizeGivesThePictureBack) {
    QImage image(23, 19, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            image.setPixel(x, y, qRgb((x * 37) % 256, (y * 53) % 256, (x * y) % 256));
        }
    }
    const QImage out = lanczosStretch(image, image.size());
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            ASSERT_EQ(out.pixel(x, y), image.pixel(x, y)) << x << "," << y;
        }
    }
}

// A left half black and a right half white keep their sides, and the pixels
// at the outer edges keep their values.
TEST(LanczosTest, EdgesKeepTheirValues) {
    QImage image(80, 8, QImage::Format_RGB32);
    image.fill(qRgb(255, 255, 255));
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < 40; ++x) {
            image.setPixel(x, y, qRgb(0, 0, 0));
        }
    }
    for (const QSize to : {QSize(20, 4), QSize(160, 16), QSize(37, 3)}) {
        const QImage out = lanczosStretch(image, to);
        EXPECT_EQ(qRed(out.pixel(0, 0)), 0) << to.width();
        EXPECT_EQ(qRed(out.pixel(to.width() - 1, to.height() - 1)), 255) << to.width();
        EXPECT_LT(qRed(out.pixel(to.width() / 4, 0)), 8) << to.width();
        EXPECT_GT(qRed(out.pixel(to.width() * 3 / 4, 0)), 247) << to.width();
    }
}

TEST(LanczosTest, PartOfThePictureAtTwiceItsSize) {
    QImage image(40, 40, QImage::Format_RGB32);
    image.fill(qRgb(0, 0, 0));
    for (int y = 20; y < 40; ++y) {
        for (int x = 20; x < 40; ++x) {
            image.setPixel(x, y, qRgb(250, 250, 250));
        }
    }
    // The bottom right quarter alone, doubled: white throughout.
    const QImage out = lanczosResample(image, QRectF(24, 24, 16, 16), QSize(32, 32));
    for (int y = 0; y < out.height(); ++y) {
        for (int x = 0; x < out.width(); ++x) {
            ASSERT_NEAR(qRed(out.pixel(x, y)), 250, 1) << x << "," << y;
        }
    }
}

TEST(LanczosTest, NothingToDrawGivesANullPicture) {
    EXPECT_TRUE(lanczosStretch(QImage(), QSize(10, 10)).isNull());
    EXPECT_TRUE(lanczosStretch(uniform(QSize(4, 4), qRgb(1, 2, 3)), QSize(0, 5)).isNull());
    const QImage image = uniform(QSize(4, 4), qRgb(1, 2, 3));
    const QRect part(0, 0, 3, 3);
    EXPECT_TRUE(lanczosScaled(image, 1.0, 1.0, QRect()).isNull());
    for (const double bad : {0.0, -1.5, std::numeric_limits<double>::quiet_NaN(),
                             std::numeric_limits<double>::infinity()}) {
        EXPECT_TRUE(lanczosScaled(image, bad, 1.0, part).isNull()) << bad;
        EXPECT_TRUE(lanczosScaled(image, 1.0, bad, part).isNull()) << bad;
    }
}

// Large reductions: the picture is first averaged in blocks, and the last
// block along an axis that does not divide evenly holds fewer pixels.
struct ReductionCase {
    const char* name;
    QImage::Format format;
    QRgb colour;
    QSize from;
    QSize to;
};

const std::vector<ReductionCase> kReductions = {
    {"by ten, even blocks", QImage::Format_RGB32, qRgb(200, 120, 40), QSize(600, 450),
     QSize(60, 45)},
    {"by ten, a short last block", QImage::Format_RGB32, qRgb(200, 120, 40), QSize(1003, 701),
     QSize(100, 70)},
    {"by just over six", QImage::Format_RGB32, qRgb(9, 250, 131), QSize(607, 613), QSize(100, 101)},
    {"across only", QImage::Format_RGB32, qRgb(255, 255, 255), QSize(2011, 9), QSize(13, 9)},
    {"down only, by a thousand", QImage::Format_RGB32, qRgb(1, 2, 3), QSize(5, 3001), QSize(5, 3)},
    {"large enough to be shared out", QImage::Format_RGB32, qRgb(90, 60, 30), QSize(1301, 1009),
     QSize(131, 97)},
    {"translucent, premultiplied", QImage::Format_ARGB32_Premultiplied, qRgba(60, 40, 20, 128),
     QSize(733, 377), QSize(70, 36)},
    {"translucent, not premultiplied", QImage::Format_ARGB32, qRgba(120, 80, 40, 128),
     QSize(733, 377), QSize(70, 36)},
};

TEST(LanczosTest, LargeReductionOfAFlatPictureStaysFlatToTheLastPixel) {
    for (const ReductionCase& c : kReductions) {
        QImage image(c.from, c.format);
        image.fill(c.colour);
        const QRgb expected =
            image.convertToFormat(QImage::Format_ARGB32_Premultiplied).pixel(0, 0);
        const QImage out = lanczosStretch(image, c.to);
        ASSERT_EQ(out.size(), c.to) << c.name;
        ASSERT_EQ(out.format(), QImage::Format_ARGB32_Premultiplied) << c.name;
        for (int y = 0; y < out.height(); ++y) {
            for (int x = 0; x < out.width(); ++x) {
                const QRgb got = out.pixel(x, y);
                ASSERT_NEAR(qRed(got), qRed(expected), 1) << c.name << " at " << x << "," << y;
                ASSERT_NEAR(qGreen(got), qGreen(expected), 1) << c.name << " at " << x << "," << y;
                ASSERT_NEAR(qBlue(got), qBlue(expected), 1) << c.name << " at " << x << "," << y;
                ASSERT_NEAR(qAlpha(got), qAlpha(expected), 1) << c.name << " at " << x << "," << y;
            }
        }
    }
}

// Smooth waves, steep enough that a shift of a tenth of an output pixel
// shows, in three directions so that each channel checks something else.
QImage waves(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    constexpr double kTau = 2.0 * std::numbers::pi;
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            image.setPixel(
                x, y,
                qRgb(static_cast<int>(std::lround(128 + 100 * std::sin(kTau * x / 70))),
                     static_cast<int>(std::lround(128 + 100 * std::sin(kTau * y / 55))),
                     static_cast<int>(std::lround(128 + 90 * std::sin(kTau * (x + 2 * y) / 130)))));
        }
    }
    return image;
}

// Lanczos-3 along one axis over every source pixel, those outside the
// picture left out: for each output pixel its first pixel and the weights.
struct PlainTaps {
    std::vector<int> first;
    std::vector<std::vector<double>> weights;
};

PlainTaps plainTaps(int length, double start, double span, int out) {
    const double scale = out / span;
    const double stretch = std::min(scale, 1.0);
    const double reach = 3.0 / stretch;
    PlainTaps taps;
    for (int i = 0; i < out; ++i) {
        const double centre = start + (i + 0.5) / scale - 0.5;
        const int lo = std::max(0, static_cast<int>(std::floor(centre - reach)));
        const int hi = std::min(length - 1, static_cast<int>(std::ceil(centre + reach)));
        std::vector<double> weights;
        double sum = 0.0;
        for (int j = lo; j <= hi; ++j) {
            const double d = std::abs(j - centre) * stretch;
            double w = 0.0;
            if (d < 1e-9) {
                w = 1.0;
            } else if (d < 3.0) {
                const double p = std::numbers::pi * d;
                w = 3.0 * std::sin(p) * std::sin(p / 3.0) / (p * p);
            }
            weights.push_back(w);
            sum += w;
        }
        for (double& w : weights) {
            w /= sum;
        }
        taps.first.push_back(lo);
        taps.weights.push_back(std::move(weights));
    }
    return taps;
}

// One channel of the picture's part, resampled the plain way in doubles.
std::vector<double> plainResample(const QImage& image, int (*channel)(QRgb), const QRectF& from,
                                  QSize size) {
    const PlainTaps across = plainTaps(image.width(), from.x(), from.width(), size.width());
    const PlainTaps down = plainTaps(image.height(), from.y(), from.height(), size.height());
    const auto width = static_cast<size_t>(size.width());
    std::vector<double> rows(static_cast<size_t>(image.height()) * width);
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (size_t x = 0; x < width; ++x) {
            double sum = 0.0;
            const auto& weights = across.weights[x];
            for (size_t k = 0; k < weights.size(); ++k) {
                sum += weights[k] * channel(line[static_cast<size_t>(across.first[x]) + k]);
            }
            rows[static_cast<size_t>(y) * width + x] = sum;
        }
    }
    std::vector<double> out(width * static_cast<size_t>(size.height()));
    for (size_t y = 0; y < static_cast<size_t>(size.height()); ++y) {
        const auto& weights = down.weights[y];
        for (size_t x = 0; x < width; ++x) {
            double sum = 0.0;
            for (size_t k = 0; k < weights.size(); ++k) {
                sum += weights[k] * rows[(static_cast<size_t>(down.first[y]) + k) * width + x];
            }
            out[y * width + x] = std::clamp(sum, 0.0, 255.0);
        }
    }
    return out;
}

struct AgreementCase {
    const char* name;
    QSize picture;
    QRectF from;
    QSize to;
};

// The fast paths give what the filter over every pixel gives, borders included.
TEST(LanczosTest, AgreesWithThePlainFilterOverEveryPixel) {
    const std::vector<AgreementCase> cases = {
        {"whole, by ten, short last blocks", QSize(1001, 701), QRectF(0, 0, 1001, 701),
         QSize(100, 70)},
        {"whole, shared out", QSize(1100, 1000), QRectF(0, 0, 1100, 1000), QSize(110, 100)},
        {"whole, by seven one way and two the other", QSize(700, 240), QRectF(0, 0, 700, 240),
         QSize(100, 120)},
        {"a part off the grid, by eight", QSize(900, 700), QRectF(101.5, 33.25, 640, 480),
         QSize(80, 60)},
        {"a part, enlarged", QSize(120, 90), QRectF(10.5, 20.25, 40, 30), QSize(97, 71)},
    };
    constexpr double kTolerance = 1.5;
    for (const AgreementCase& c : cases) {
        const QImage image = waves(c.picture);
        const QImage out = lanczosResample(image, c.from, c.to);
        ASSERT_EQ(out.size(), c.to) << c.name;
        const std::pair<const char*, int (*)(QRgb)> channels[] = {
            {"red", qRed}, {"green", qGreen}, {"blue", qBlue}};
        for (const auto& [channelName, channel] : channels) {
            const std::vector<double> expected = plainResample(image, channel, c.from, c.to);
            for (int y = 0; y < c.to.height(); ++y) {
                for (int x = 0; x < c.to.width(); ++x) {
                    const double want =
                        expected[static_cast<size_t>(y) * static_cast<size_t>(c.to.width()) +
                                 static_cast<size_t>(x)];
                    ASSERT_NEAR(channel(out.pixel(x, y)), want, kTolerance)
                        << c.name << ", " << channelName << " at " << x << "," << y;
                }
            }
        }
    }
}

// Parts of the scaled picture made one by one and put side by side are the
// same, pixel for pixel, as the whole made at once.
TEST(LanczosTest, PartsMadeSeparatelyJoinWithoutASeam) {
    struct Case {
        const char* name;
        QSize picture;
        double scale;
        QRect whole;
        QPoint cut; // where the whole is cut in four, relative to its top left
    };
    const std::vector<Case> cases = {
        {"enlarged by one and a half", QSize(200, 150), 1.5, QRect(17, 9, 240, 200),
         QPoint(101, 57)},
        {"reduced by ten, blocks", QSize(1400, 900), 0.1, QRect(0, 0, 140, 90), QPoint(37, 64)},
        {"reduced a little", QSize(300, 200), 0.7, QRect(3, 5, 200, 130), QPoint(64, 1)},
        {"enlarged a lot, past the picture", QSize(20, 10), 37.3, QRect(500, 200, 300, 200),
         QPoint(150, 199)},
    };
    for (const Case& c : cases) {
        const QImage image = waves(c.picture);
        const QImage whole = lanczosScaled(image, c.scale, c.scale, c.whole);
        ASSERT_EQ(whole.size(), c.whole.size()) << c.name;
        QImage joined(c.whole.size(), QImage::Format_ARGB32_Premultiplied);
        joined.fill(Qt::transparent);
        {
            QPainter painter(&joined);
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            const QPoint cut = c.whole.topLeft() + c.cut;
            for (const QRect part :
                 {QRect(c.whole.topLeft(), cut - QPoint(1, 1)),
                  QRect(QPoint(cut.x(), c.whole.top()), QPoint(c.whole.right(), cut.y() - 1)),
                  QRect(QPoint(c.whole.left(), cut.y()), QPoint(cut.x() - 1, c.whole.bottom())),
                  QRect(cut, c.whole.bottomRight())}) {
                painter.drawImage(part.topLeft() - c.whole.topLeft(),
                                  lanczosScaled(image, c.scale, c.scale, part));
            }
        }
        for (int y = 0; y < whole.height(); ++y) {
            for (int x = 0; x < whole.width(); ++x) {
                ASSERT_EQ(joined.pixel(x, y), whole.pixel(x, y))
                    << c.name << " at " << x << "," << y;
            }
        }
    }
}

// A part of the scaled picture is the same as the matching part of the
// picture resampled to the part's size.
TEST(LanczosTest, ScaledPartMatchesThePartResampled) {
    const QImage image = waves(QSize(400, 300));
    for (const double scale : {0.15, 0.6, 1.5, 3.25}) {
        const QRect part(static_cast<int>(40 * scale), static_cast<int>(25 * scale),
                         static_cast<int>(300 * scale), static_cast<int>(200 * scale));
        const QImage scaled = lanczosScaled(image, scale, scale, part);
        const QImage resampled = lanczosResample(
            image,
            QRectF(part.x() / scale, part.y() / scale, part.width() / scale, part.height() / scale),
            part.size());
        ASSERT_EQ(scaled.size(), resampled.size()) << scale;
        for (int y = 0; y < scaled.height(); ++y) {
            for (int x = 0; x < scaled.width(); ++x) {
                const QRgb a = scaled.pixel(x, y);
                const QRgb b = resampled.pixel(x, y);
                ASSERT_NEAR(qRed(a), qRed(b), 1) << scale << " at " << x << "," << y;
                ASSERT_NEAR(qGreen(a), qGreen(b), 1) << scale << " at " << x << "," << y;
                ASSERT_NEAR(qBlue(a), qBlue(b), 1) << scale << " at " << x << "," << y;
            }
        }
    }
}

} // namespace
} // namespace vtl::test
