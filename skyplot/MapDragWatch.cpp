/*
 * Watches a view and every widget beneath it, including widgets added later, for a left press
 * followed by a move of at least kDragDistance, and emits dragged() once for that press. The
 * filter only observes: it hands every event on to the base filter, so the page still gets each
 * click and move.
 */
#include "skyplot/MapDragWatch.h"

#include <QChildEvent>
#include <QMouseEvent>
#include <QWidget>

namespace vtl::skyplot {

MapDragWatch::MapDragWatch(QWidget* view, QObject* parent) : QObject(parent) {
    watch(view);
}

// Filters the object and recurses into the widget children it has now; children made later are
// caught through ChildAdded in eventFilter.
void MapDragWatch::watch(QObject* object) {
    object->installEventFilter(this);
    for (QObject* child : object->children()) {
        if (child->isWidgetType()) {
            watch(child);
        }
    }
}

bool MapDragWatch::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    // The view makes children when it likes, so each new widget child is watched as it arrives,
    // together with any children it already has.
    case QEvent::ChildAdded: {
        QObject* child = static_cast<QChildEvent*>(event)->child();
        if (child->isWidgetType()) {
            watch(child);
        }
        break;
    }
    case QEvent::MouseButtonPress: {
        const auto* press = static_cast<QMouseEvent*>(event);
        if (press->button() == Qt::LeftButton) {
            m_pressed = true;
            // A new press clears m_told, so each press can report one drag.
            m_told = false;
            m_pressedAt = press->globalPosition().toPoint();
        }
        break;
    }
    case QEvent::MouseMove: {
        const auto* move = static_cast<QMouseEvent*>(event);
        // Manhattan distance: a move of 2 right and 1 down gives 3 and counts; 1 right and 1 down
        // gives 2 and does not.
        if (m_pressed && !m_told && (move->buttons() & Qt::LeftButton) &&
            (move->globalPosition().toPoint() - m_pressedAt).manhattanLength() >= kDragDistance) {
            m_told = true;
            emit dragged();
        }
        break;
    }
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            m_pressed = false;
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace vtl::skyplot
