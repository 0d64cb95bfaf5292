#pragma once

// pnlZoomTools: the panel "Zoom Controls" over the chart area, movable by its
// caption and collapsible by the button in it. It holds the three zoom buttons
// and the boxes "Zoom to Fit" and "Center Image".

#include <QPoint>
#include <QWidget>

class QCheckBox;
class QLabel;
class QToolButton;

namespace vtl::chartmanager {

class ZoomToolsPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 115;
    static constexpr int kHeight = 180;
    static constexpr int kCaptionHeight = 20;

    explicit ZoomToolsPanel(QWidget* parent = nullptr);

    QToolButton* btnZoomReset = nullptr;
    QToolButton* btnZoomIn = nullptr;
    QToolButton* btnZoomOut = nullptr;
    QCheckBox* cbZoomToFit = nullptr;
    QCheckBox* cbCenterImage = nullptr;

    bool collapsed() const { return m_collapsed; }
    void setCollapsed(bool collapsed);

signals:
    // After a move by the caption or a resize (collapse or expand) ended.
    void endMoveSize();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* m_caption = nullptr;
    QToolButton* m_collapse = nullptr;
    QWidget* m_body = nullptr;
    bool m_collapsed = false;
    bool m_moving = false;
    QPoint m_grab;
};

} // namespace vtl::chartmanager
