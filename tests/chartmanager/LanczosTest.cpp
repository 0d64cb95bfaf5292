#include "chartmanager/Lanczos.h"

#include <QColor>
#include <gtest/gtest.h>
#include <vector>

namespace vtl::test {
namespace {

using chartmanager::lanczosResample;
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
}

} // namespace
} // namespace vtl::test
