#include "chartmanager/ScaledTileCache.h"

#include "chartmanager/ChartViews.h"
#include "chartmanager/Lanczos.h"

#include <QPainter>
#include <QScrollBar>
#include <gtest/gtest.h>
#include <set>
#include <vector>

namespace vtl::test {
namespace {

using chartmanager::ChartView;
using chartmanager::lanczosScaled;
using chartmanager::scaledPictureSize;
using chartmanager::ScaledTileCache;

constexpr int kSide = ScaledTileCache::kTileSide;
constexpr qsizetype kTileBytes = qsizetype{kSide} * kSide * 4;

// Something different at every pixel, so a tile put in the wrong place shows.
QImage pattern(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            image.setPixel(x, y, qRgb((x * 7 + y) % 256, (y * 5 + x / 3) % 256, (x * y) % 256));
        }
    }
    return image;
}

// The tiles drawn where they belong, cut to `area`.
QImage compose(const std::vector<ScaledTileCache::Tile>& tiles, const QRect& area) {
    QImage out(area.size(), QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter painter(&out);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    for (const auto& tile : tiles) {
        painter.drawImage(tile.at - area.topLeft(), tile.image);
    }
    return out;
}

std::set<qint64> keysOf(const std::vector<ScaledTileCache::Tile>& tiles) {
    std::set<qint64> keys;
    for (const auto& tile : tiles) {
        keys.insert(tile.image.cacheKey());
    }
    return keys;
}

::testing::AssertionResult samePixels(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) {
        return ::testing::AssertionFailure() << "sizes differ";
    }
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (a.pixel(x, y) != b.pixel(x, y)) {
                return ::testing::AssertionFailure() << "differ at " << x << "," << y;
            }
        }
    }
    return ::testing::AssertionSuccess();
}

TEST(ScaledTileCacheTest, ScaledSizeRoundsAndStaysWithinReach) {
    struct Case {
        QSize picture;
        float scale;
        QSize expected;
    };
    constexpr int kBound = 1 << 30;
    const std::vector<Case> cases = {
        {QSize(16000, 12000), 1.5F, QSize(24000, 18000)},
        {QSize(7, 5), 0.5F, QSize(4, 3)},
        {QSize(3, 3), 0.1F, QSize(0, 0)},
        {QSize(16000, 12000), 1e9F, QSize(kBound, kBound)},
        {QSize(16000, 12000), 3e38F, QSize(kBound, kBound)},
        {QSize(), 2.0F, QSize(0, 0)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(scaledPictureSize(c.picture, c.scale), c.expected)
            << c.picture.width() << "x" << c.picture.height() << " at " << c.scale;
    }
}

// Tiles put side by side give, pixel for pixel, the part resampled at once,
// wherever the part lies and whatever the scale.
TEST(ScaledTileCacheTest, TilesJoinIntoThePartResampledAtOnce) {
    struct Case {
        const char* name;
        QSize picture;
        float scale;
        QRect area;
    };
    const std::vector<Case> cases = {
        {"enlarged, across four tiles", QSize(400, 300), 1.5F, QRect(200, 180, 300, 250)},
        {"enlarged, at the bottom right border", QSize(400, 300), 1.5F, QRect(350, 250, 300, 250)},
        {"reduced with blocks, whole", QSize(3000, 2000), 0.1F, QRect(0, 0, 300, 200)},
        {"reduced a little, off the tile grid", QSize(900, 700), 0.7F, QRect(123, 45, 400, 300)},
        {"zoomed far in", QSize(50, 40), 23.7F, QRect(700, 600, 300, 200)},
    };
    for (const Case& c : cases) {
        ScaledTileCache cache;
        const QImage picture = pattern(c.picture);
        const auto tiles = cache.tiles(picture, c.scale, c.area);
        const QRect scaled(QPoint(0, 0), scaledPictureSize(c.picture, c.scale));
        for (const auto& tile : tiles) {
            EXPECT_EQ(tile.at.x() % kSide, 0) << c.name;
            EXPECT_EQ(tile.at.y() % kSide, 0) << c.name;
            EXPECT_TRUE(scaled.contains(QRect(tile.at, tile.image.size()))) << c.name;
            EXPECT_TRUE(QRect(tile.at, tile.image.size()).intersects(c.area)) << c.name;
        }
        const QRect shown = c.area.intersected(scaled);
        const QImage whole = lanczosScaled(picture, c.scale, c.scale, shown);
        EXPECT_TRUE(samePixels(compose(tiles, shown), whole)) << c.name;
    }
}

TEST(ScaledTileCacheTest, TilesAreMadeOnceAndKeptForThePan) {
    ScaledTileCache cache;
    const QImage picture = pattern(QSize(600, 400));
    const QRect view(100, 100, 400, 300);
    const auto first = cache.tiles(picture, 1.5F, view);
    const qsizetype kept = cache.keptTiles();
    EXPECT_EQ(static_cast<size_t>(kept), first.size());
    // The same view again: the very same tiles.
    EXPECT_EQ(keysOf(cache.tiles(picture, 1.5F, view)), keysOf(first));
    EXPECT_EQ(cache.keptTiles(), kept);
    // Ten pixels on: the tiles both views share are not made again.
    const auto panned = cache.tiles(picture, 1.5F, view.translated(10, 10));
    std::set<qint64> shared;
    for (const qint64 key : keysOf(panned)) {
        if (keysOf(first).contains(key)) {
            shared.insert(key);
        }
    }
    EXPECT_EQ(shared.size(), first.size());
    EXPECT_TRUE(samePixels(compose(panned, view.translated(10, 10)),
                           lanczosScaled(picture, 1.5, 1.5, view.translated(10, 10))));
}

// Whatever changes the picture drawn, no tile of the old one is shown again.
TEST(ScaledTileCacheTest, AnotherPictureOrScaleForgetsTheTiles) {
    struct Case {
        const char* name;
        float scale;
        void (*change)(QImage& picture, float& scale);
    };
    const std::vector<Case> cases = {
        {"another scale", 1.5F, [](QImage&, float& scale) { scale = 1.6F; }},
        {"another picture of the same size", 1.5F,
         [](QImage& picture, float&) {
             QImage other(picture.size(), QImage::Format_RGB32);
             other.fill(qRgb(10, 200, 30));
             picture = other;
         }},
        {"the picture changed in place", 0.5F,
         [](QImage& picture, float&) { picture.fill(qRgb(250, 5, 5)); }},
        {"another picture of another size", 0.5F,
         [](QImage& picture, float&) { picture = pattern(QSize(300, 500)); }},
    };
    const QRect area(0, 0, 300, 200);
    for (const Case& c : cases) {
        ScaledTileCache cache;
        QImage picture = pattern(QSize(500, 400));
        float scale = c.scale;
        const auto before = cache.tiles(picture, scale, area);
        c.change(picture, scale);
        const auto after = cache.tiles(picture, scale, area);
        EXPECT_EQ(static_cast<size_t>(cache.keptTiles()), after.size()) << c.name;
        for (const qint64 key : keysOf(after)) {
            EXPECT_FALSE(keysOf(before).contains(key)) << c.name;
        }
        const QRect shown =
            area.intersected(QRect(QPoint(0, 0), scaledPictureSize(picture.size(), scale)));
        EXPECT_TRUE(samePixels(compose(after, shown), lanczosScaled(picture, scale, scale, shown)))
            << c.name;
    }
}

TEST(ScaledTileCacheTest, KeepsWithinItsBudgetDroppingTheLeastRecentlyUsed) {
    ScaledTileCache cache(3 * kTileBytes);
    const QImage picture = pattern(QSize(700, 200));
    // Four single tiles along the top of the picture at scale 1.5.
    const auto tile = [&](int column) {
        const auto tiles = cache.tiles(picture, 1.5F, QRect(column * kSide + 5, 5, 10, 10));
        EXPECT_EQ(tiles.size(), 1U);
        return tiles.front().image.cacheKey();
    };
    const qint64 a = tile(0);
    const qint64 b = tile(1);
    tile(2);
    EXPECT_EQ(tile(0), a); // used again, so now the most recent
    tile(3);               // one too many: b, the least recently used, goes
    EXPECT_LE(cache.keptBytes(), 3 * kTileBytes);
    EXPECT_EQ(cache.keptTiles(), 3);
    EXPECT_EQ(tile(0), a);
    EXPECT_NE(tile(1), b);
    EXPECT_LE(cache.keptBytes(), 3 * kTileBytes);
}

TEST(ScaledTileCacheTest, AViewLargerThanTheBudgetIsStillCoveredWhole) {
    ScaledTileCache cache(2 * kTileBytes);
    const QImage picture = pattern(QSize(400, 300));
    const QRect area(0, 0, 600, 450);
    const auto tiles = cache.tiles(picture, 1.5F, area);
    EXPECT_LE(cache.keptBytes(), 2 * kTileBytes);
    EXPECT_TRUE(samePixels(compose(tiles, area), lanczosScaled(picture, 1.5, 1.5, area)));
}

// At a large scale the scaled picture is far too big to make; only the tiles
// asked for are, even near its far corner.
TEST(ScaledTileCacheTest, HugeScaleMakesOnlyTheTilesInView) {
    ScaledTileCache cache;
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(qRgb(12, 34, 56));
    const float scale = 1e6F;
    const QSize scaled = scaledPictureSize(picture.size(), scale);
    const QRect area(scaled.width() - 500, scaled.height() - 300, 800, 600);
    const auto tiles = cache.tiles(picture, scale, area);
    EXPECT_LE(tiles.size(), 9U);
    for (const auto& tile : tiles) {
        for (const QPoint p :
             {QPoint(0, 0), QPoint(tile.image.width() - 1, tile.image.height() - 1)}) {
            EXPECT_EQ(tile.image.pixel(p), qRgb(12, 34, 56));
        }
    }
}

TEST(ScaledTileCacheTest, NothingToCoverGivesNoTiles) {
    ScaledTileCache cache;
    const QImage picture = pattern(QSize(100, 100));
    EXPECT_TRUE(cache.tiles(QImage(), 1.5F, QRect(0, 0, 100, 100)).empty());
    EXPECT_TRUE(cache.tiles(picture, 1.5F, QRect()).empty());
    EXPECT_TRUE(cache.tiles(picture, 1.5F, QRect(150, 0, 100, 100)).empty());
    EXPECT_TRUE(cache.tiles(picture, 1.5F, QRect(-100, -100, 50, 50)).empty());
    EXPECT_EQ(cache.keptTiles(), 0);
}

// The view draws the tiles where the scaled picture lies, before and after a pan.
TEST(ChartViewScaledPaintTest, ShowsThePartOfTheScaledPictureInView) {
    struct Case {
        const char* name;
        float scale;
        QPoint scroll;
    };
    const std::vector<Case> cases = {
        {"enlarged, scrolled", 1.5F, QPoint(137, 61)},
        {"enlarged, scrolled to the end", 2.25F, QPoint(100000, 100000)},
        {"reduced, centred", 0.35F, QPoint(0, 0)},
    };
    const QImage picture = pattern(QSize(400, 300));
    for (const Case& c : cases) {
        ChartView view;
        view.resize(300 + ChartView::kScrollBarSize, 200 + ChartView::kScrollBarSize);
        view.setBitmap(picture);
        view.setScale(c.scale);
        view.show();
        for (const QPoint step : {c.scroll, QPoint(10, 10)}) {
            view.scrollBy(step.x(), step.y());
            const QImage shot = view.viewport()->grab().toImage().convertToFormat(
                QImage::Format_ARGB32_Premultiplied);
            const QRect placed(view.imageOrigin(), scaledPictureSize(picture.size(), c.scale));
            const QRect shown = placed.intersected(view.viewport()->rect());
            ASSERT_FALSE(shown.isEmpty()) << c.name;
            const QImage expected =
                lanczosScaled(picture, c.scale, c.scale, shown.translated(-placed.topLeft()));
            EXPECT_TRUE(samePixels(shot.copy(shown), expected)) << c.name;
        }
    }
}

} // namespace
} // namespace vtl::test
