#pragma once

// The two image views of the chart area. imgChart shows the chart at a free
// scale with scroll bars; imgChartZoomToFit stretches it over its whole area,
// sharing the pixels of the chart rather than holding a copy of its own.

#include <QAbstractScrollArea>
#include <QImage>
#include <QWidget>

namespace vtl::chartmanager {

class ChartView : public QAbstractScrollArea {
    Q_OBJECT
public:
    static constexpr int kScrollBarSize = 17;

    explicit ChartView(QWidget* parent = nullptr);

    const QImage& bitmap() const { return m_bitmap; }
    void setBitmap(const QImage& bitmap);
    // Grey (170, 170, 170, alpha 0) over the current bitmap, which keeps its size.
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
    float m_scale = 1.0F;
    bool m_centered = true;
};

class FitView : public QWidget {
    Q_OBJECT
public:
    explicit FitView(QWidget* parent = nullptr);
    const QImage& bitmap() const { return m_bitmap; }
    // Shares the pixels of the given picture (no copy is made).
    void setBitmap(const QImage& bitmap);
    // The picture stretched over the view's whole area with the Lanczos filter;
    // made again when the size changes.
    const QImage& stretched();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_bitmap;
    QImage m_stretched;
};

} // namespace vtl::chartmanager
