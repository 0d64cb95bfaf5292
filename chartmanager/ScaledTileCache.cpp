#include "chartmanager/ScaledTileCache.h"

#include "chartmanager/Lanczos.h"
#include "chartmanager/Parallel.h"

#include <algorithm>
#include <cmath>

namespace vtl::chartmanager {

namespace {

// Leaves room for an origin scrolled as far to the left as the picture is wide.
constexpr double kMaxScaledSide = 1 << 30;

int scaledSide(int side, float scale) {
    const double scaled = std::round(side * static_cast<double>(scale));
    if (!(scaled >= 0.0)) {
        return 0;
    }
    return static_cast<int>(std::min(scaled, kMaxScaledSide));
}

} // namespace

QSize scaledPictureSize(QSize size, float scale) {
    return {scaledSide(size.width(), scale), scaledSide(size.height(), scale)};
}

ScaledTileCache::ScaledTileCache(qsizetype budgetBytes) : m_budget(budgetBytes) {}

void ScaledTileCache::clear() {
    m_tiles.clear();
    m_bytes = 0;
}

std::vector<ScaledTileCache::Tile> ScaledTileCache::tiles(const QImage& picture, float scale,
                                                          const QRect& area) {
    if (picture.cacheKey() != m_pictureKey || picture.size() != m_pictureSize || scale != m_scale) {
        clear();
        m_pictureKey = picture.cacheKey();
        m_pictureSize = picture.size();
        m_scale = scale;
    }
    const QRect scaled(QPoint(0, 0), scaledPictureSize(picture.size(), scale));
    const QRect wanted = area.intersected(scaled);
    if (picture.isNull() || wanted.isEmpty()) {
        return {};
    }
    ++m_uses;
    std::vector<Tile> found;
    std::vector<QPoint> missing;
    for (int row = wanted.top() / kTileSide; row <= wanted.bottom() / kTileSide; ++row) {
        for (int column = wanted.left() / kTileSide; column <= wanted.right() / kTileSide;
             ++column) {
            const QPoint index(column, row);
            const QPoint at(column * kTileSide, row * kTileSide);
            const auto kept = m_tiles.find(index);
            if (kept == m_tiles.end()) {
                missing.push_back(index);
                continue;
            }
            kept->lastUse = m_uses;
            found.push_back({at, kept->image});
        }
    }
    // Tiles are independent of each other; each is made on one thread.
    std::vector<QImage> made(missing.size());
    runInParallel(static_cast<int>(missing.size()), [&](int i) {
        const QPoint index = missing[static_cast<size_t>(i)];
        const QRect tile =
            QRect(index * kTileSide, QSize(kTileSide, kTileSide)).intersected(scaled);
        made[static_cast<size_t>(i)] = lanczosScaled(picture, scale, scale, tile);
    });
    for (size_t i = 0; i < missing.size(); ++i) {
        found.push_back({missing[i] * kTileSide, made[i]});
        m_bytes += made[i].sizeInBytes();
        m_tiles.insert(missing[i], {made[i], m_uses});
    }
    keepWithinBudget();
    return found;
}

void ScaledTileCache::keepWithinBudget() {
    while (m_bytes > m_budget && !m_tiles.isEmpty()) {
        const auto oldest =
            std::min_element(m_tiles.begin(), m_tiles.end(),
                             [](const Kept& a, const Kept& b) { return a.lastUse < b.lastUse; });
        m_bytes -= oldest->image.sizeInBytes();
        m_tiles.erase(oldest);
    }
}

} // namespace vtl::chartmanager
