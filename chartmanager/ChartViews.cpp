#include "chartmanager/ChartViews.h"

#include "chartmanager/Lanczos.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

namespace vtl::chartmanager {

ChartView::ChartView(QWidget* parent) : QAbstractScrollArea(parent) {
    setObjectName(QStringLiteral("imgChart"));
    setFocusPolicy(Qt::StrongFocus);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    horizontalScrollBar()->setFixedHeight(kScrollBarSize);
    verticalScrollBar()->setFixedWidth(kScrollBarSize);
    viewport()->setBackgroundRole(QPalette::Dark);
    viewport()->setAutoFillBackground(true);
}

void ChartView::setBitmap(const QImage& bitmap) {
    m_bitmap = bitmap;
    m_bitmapSize = bitmap.size();
    m_grey = false;
    m_tiles.clear();
    updateScrollBars();
    viewport()->update();
}

void ChartView::fillGrey() {
    m_bitmap = {};
    m_grey = !m_bitmapSize.isEmpty();
    m_tiles.clear();
    viewport()->update();
}

void ChartView::setScale(float scale) {
    if (scale != m_scale) {
        m_tiles.clear();
    }
    m_scale = scale;
    updateScrollBars();
    viewport()->update();
}

void ChartView::setCentered(bool centered) {
    m_centered = centered;
    viewport()->update();
}

QSize ChartView::scaledSize() const {
    return scaledPictureSize(m_bitmapSize, m_scale);
}

void ChartView::updateScrollBars() {
    const QSize size = scaledSize();
    const QSize view = viewport()->size();
    horizontalScrollBar()->setRange(0, std::max(0, size.width() - view.width()));
    horizontalScrollBar()->setPageStep(view.width());
    verticalScrollBar()->setRange(0, std::max(0, size.height() - view.height()));
    verticalScrollBar()->setPageStep(view.height());
}

void ChartView::scrollBy(int dx, int dy) {
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() + dx);
    verticalScrollBar()->setValue(verticalScrollBar()->value() + dy);
}

QPoint ChartView::scrollPosition() const {
    return {horizontalScrollBar()->value(), verticalScrollBar()->value()};
}

QPoint ChartView::imageOrigin() const {
    const QSize size = scaledSize();
    const QSize view = viewport()->size();
    int x = -horizontalScrollBar()->value();
    int y = -verticalScrollBar()->value();
    if (m_centered && size.width() < view.width()) {
        x = (view.width() - size.width()) / 2;
    }
    if (m_centered && size.height() < view.height()) {
        y = (view.height() - size.height()) / 2;
    }
    return {x, y};
}

void ChartView::paintEvent(QPaintEvent* event) {
    if (m_grey) {
        QPainter(viewport()).fillRect(QRect(imageOrigin(), scaledSize()), QColor(kChartGrey));
        return;
    }
    if (m_bitmap.isNull()) {
        return;
    }
    QPainter painter(viewport());
    const QRect placed(imageOrigin(), scaledSize());
    if (m_scale == 1.0F) {
        painter.drawImage(placed.topLeft(), m_bitmap);
        return;
    }
    // Only the part to be painted is resampled, as tiles kept for the next
    // paint: a pan makes just the tiles that come into view.
    const QRect shown = placed.intersected(event->rect());
    if (shown.isEmpty()) {
        return;
    }
    for (const auto& tile : m_tiles.tiles(m_bitmap, m_scale, shown.translated(-placed.topLeft()))) {
        painter.drawImage(placed.topLeft() + tile.at, tile.image);
    }
}

void ChartView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

void ChartView::mousePressEvent(QMouseEvent* event) {
    emit mouseDown(event->button(), event->buttons(), event->modifiers(),
                   event->position().toPoint());
}

void ChartView::mouseMoveEvent(QMouseEvent* event) {
    emit mouseMove(event->position().toPoint());
}

void ChartView::mouseReleaseEvent(QMouseEvent* event) {
    emit mouseUp(event->button());
}

void ChartView::wheelEvent(QWheelEvent* event) {
    // The view's own wheel handling stays in place; the zoom comes on top.
    if (event->angleDelta().y() > 0) {
        emit wheelUp();
    } else if (event->angleDelta().y() < 0) {
        emit wheelDown();
    }
    QAbstractScrollArea::wheelEvent(event);
}

void ChartView::keyPressEvent(QKeyEvent* event) {
    emit keyDown(event->key(), event->modifiers());
    QAbstractScrollArea::keyPressEvent(event);
}

FitView::FitView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("imgChartZoomToFit"));
}

void FitView::setBitmap(const QImage& bitmap) {
    m_bitmap = bitmap;
    m_stretched = {};
    m_grey = false;
    update();
}

void FitView::setGrey() {
    setBitmap({});
    m_grey = true;
}

const QImage& FitView::stretched() {
    if (!m_bitmap.isNull() && m_stretched.size() != size()) {
        m_stretched = lanczosStretch(m_bitmap, size());
    }
    return m_stretched;
}

void FitView::paintEvent(QPaintEvent*) {
    if (m_grey) {
        QPainter(this).fillRect(rect(), QColor(kChartGrey));
        return;
    }
    if (m_bitmap.isNull()) {
        return;
    }
    QPainter painter(this);
    painter.drawImage(0, 0, stretched());
}

} // namespace vtl::chartmanager
