#include "skyplot/NativeWindowClass.h"

#include "platform/X11Input.h"

#include <QEvent>
#include <QWindow>

namespace vtl::skyplot {

NativeWindowClass::NativeWindowClass(QWidget* window, QString className)
    : QObject(window), m_window(window), m_className(std::move(className)) {
    window->installEventFilter(this);
}

void NativeWindowClass::apply() {
    const QWindow* native = m_window->windowHandle();
    if (native == nullptr || native->handle() == nullptr || native->winId() == m_classed) {
        return;
    }
    m_classed = native->winId();
    platform::setNativeWindowClass(m_classed, m_className);
}

bool NativeWindowClass::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_window && event->type() == QEvent::WinIdChange) {
        apply();
    }
    return QObject::eventFilter(watched, event);
}

} // namespace vtl::skyplot
