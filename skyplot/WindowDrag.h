#pragma once

// Lets a picture on a borderless window move the window, as a title bar would:
// the window manager drags it where it can, and where it cannot the window
// follows the mouse itself.

#include <QObject>
#include <QPoint>

class QWidget;

namespace vtl::skyplot {

class WindowDrag : public QObject {
    Q_OBJECT
public:
    // handle: the widget pressed on; its window moves. Both outlive this object
    // (it is the handle's child).
    explicit WindowDrag(QWidget* handle);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_handle;
    QPoint m_offset;
    bool m_manual = false;
};

} // namespace vtl::skyplot
