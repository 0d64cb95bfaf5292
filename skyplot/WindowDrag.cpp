#include "skyplot/WindowDrag.h"

#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

namespace vtl::skyplot {

WindowDrag::WindowDrag(QWidget* handle) : QObject(handle), m_handle(handle) {
    handle->installEventFilter(this);
}

bool WindowDrag::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_handle) {
        return QObject::eventFilter(watched, event);
    }
    QWidget* window = m_handle->window();
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) {
            const bool systemMove =
                window->windowHandle() != nullptr && window->windowHandle()->startSystemMove();
            m_manual = !systemMove;
            m_offset = mouse->globalPosition().toPoint() - window->frameGeometry().topLeft();
        }
        return true;
    }
    case QEvent::MouseMove: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (m_manual && (mouse->buttons() & Qt::LeftButton)) {
            window->move(mouse->globalPosition().toPoint() - m_offset);
        }
        return true;
    }
    case QEvent::MouseButtonRelease:
        m_manual = false;
        return true;
    default:
        return QObject::eventFilter(watched, event);
    }
}

} // namespace vtl::skyplot
