#pragma once

// The chart drawn at a scale other than one, kept as square tiles of the
// scaled picture, so that a pan makes only the tiles that come into view. The
// tiles only ever cover what was asked for: at a large scale the scaled
// picture as a whole could not be held.

#include <QHash>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QtGlobal>
#include <vector>

namespace vtl::chartmanager {

// The size of the picture drawn at the scale, each side rounded to the nearest
// pixel and held below a bound that keeps pixel positions within an int.
QSize scaledPictureSize(QSize size, float scale);

class ScaledTileCache {
public:
    static constexpr int kTileSide = 256;
    static constexpr qsizetype kDefaultBudget = qsizetype{64} * 1024 * 1024;

    // One tile: its top left in the scaled picture and its pixels. Tiles at
    // the right and bottom borders are cut to the picture.
    struct Tile {
        QPoint at;
        QImage image;
    };

    explicit ScaledTileCache(qsizetype budgetBytes = kDefaultBudget);

    // The tiles that cover `area` (in the scaled picture's pixels) of the
    // picture scaled by `scale`, the missing ones made first. Another picture
    // or scale than last time forgets every tile kept. The least recently
    // used tiles go once the kept pixels pass the budget.
    std::vector<Tile> tiles(const QImage& picture, float scale, const QRect& area);

    void clear();
    qsizetype keptBytes() const { return m_bytes; }
    qsizetype keptTiles() const { return m_tiles.size(); }

private:
    struct Kept {
        QImage image;
        quint64 lastUse = 0;
    };

    void keepWithinBudget();

    qsizetype m_budget;
    qint64 m_pictureKey = 0;
    QSize m_pictureSize;
    float m_scale = 0.0F;
    QHash<QPoint, Kept> m_tiles;
    qsizetype m_bytes = 0;
    quint64 m_uses = 0;
};

} // namespace vtl::chartmanager
