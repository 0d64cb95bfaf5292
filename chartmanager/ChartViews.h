#pragma once

// The two image views of the chart area. imgChart shows the chart at a free
// scale with scroll bars; imgChartZoomToFit stretches it over its whole area,
// sharing the pixels of the chart rather than holding a copy of its own.

#include "chartmanager/ScaledTileCache.h"

#include <QAbstractScrollArea>
#include <QImage>
#include <QWidget>

namespace vtl::chartmanager {

// The grey a view shows while it has no chart pixels.
inline constexpr QRgb kChartGrey = 0xFFAAAAAA;

class ChartView : public QAbstractScrollArea {
    Q_OBJECT
public:
    static constexpr int kScrollBarSize = 17;

    explicit ChartView(QWidget* parent = nullptr);

    // Null while the view is grey.
    const QImage& bitmap() const { return m_bitmap; }
    // The size of the bitmap, grey or not.
    QSize bitmapSize() const { return m_bitmapSize; }
    bool isGrey() const { return m_grey; }
    void setBitmap(const QImage& bitmap);
    // Grey (170, 170, 170) over the current bitmap, which keeps its size. The
    // pixels are let go: a uniform grey needs no memory, and the next chart is
    // decoded without the last one still held.
    void fillGrey();
    float scale() const { return m_scale; }
    void setScale(float scale);
    bool centered() const { return m_centered; }
    void setCentered(bool centered);
    void scrollBy(int dx, int dy);
    QPoint scrollPosition() const;
    // Where the scaled image's top left lies in the viewport.
    QPoint imageOrigin() const;

signals:
    void mouseDown(Qt::MouseButton button, Qt::MouseButtons buttons,
                   Qt::KeyboardModifiers modifiers, QPoint position);
    void mouseMove(QPoint position);
    void mouseUp(Qt::MouseButton button);
    void wheelUp();
    void wheelDown();
    void keyDown(int key, Qt::KeyboardModifiers modifiers);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void updateScrollBars();
    QSize scaledSize() const;

    QImage m_bitmap;
    QSize m_bitmapSize;
    bool m_grey = false;
    float m_scale = 1.0F;
    bool m_centered = true;
    // The bitmap at a scale other than one, for the part on screen.
    ScaledTileCache m_tiles;
};

class FitView : public QWidget {
    Q_OBJECT
public:
    explicit FitView(QWidget* parent = nullptr);
    const QImage& bitmap() const { return m_bitmap; }
    // Shares the pixels of the given picture (no copy is made).
    void setBitmap(const QImage& bitmap);
    // Stretches the actual-size view's grey instead of a picture.
    void setGrey();
    bool isGrey() const { return m_grey; }
    // The picture stretched over the view's whole area with the Lanczos filter;
    // made again when the size changes.
    const QImage& stretched();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_bitmap;
    QImage m_stretched;
    bool m_grey = false;
};

} // namespace vtl::chartmanager
