#pragma once

// Tells when the user drags the map with the mouse. The browser's view draws
// the page in child widgets it makes when it likes, so the watch follows every
// child as it comes. Only a press-and-move counts: a click, the wheel and the
// zoom buttons are no drag.

#include <QObject>
#include <QPoint>

class QWidget;

namespace vtl::skyplot {

class MapDragWatch : public QObject {
    Q_OBJECT
public:
    // As far as the page's own drag must go before it moves the map.
    static constexpr int kDragDistance = 3;

    MapDragWatch(QWidget* view, QObject* parent);

signals:
    // Once per press, when the pointer has moved far enough with the left button.
    void dragged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watch(QObject* object);

    QPoint m_pressedAt;
    bool m_pressed = false;
    bool m_told = false;
};

} // namespace vtl::skyplot
