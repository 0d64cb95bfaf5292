/*
 * Grabs part of the primary screen through Qt as an RGB32 image, returning a null image at each
 * step where the grab cannot go on.
 */
#include "platform/DesktopCapture.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

namespace vtl::platform {

QImage CaptureDesktop(const QRect& area) {
    if (qGuiApp == nullptr) {
        return {};
    }
    QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return {};
    }
    // Clipped against 0,0 and the screen's size, not its place on the desktop: on a 1920 x 1080
    // screen, a 400 x 400 area at 1800,1000 becomes 120 x 80.
    const QRect onScreen = area.intersected(QRect(QPoint(0, 0), screen->geometry().size()));
    if (onScreen.isEmpty()) {
        return {};
    }
    // Window 0 is the whole screen (the root window on X11).
    const QPixmap picture =
        screen->grabWindow(0, onScreen.x(), onScreen.y(), onScreen.width(), onScreen.height());
    if (picture.isNull()) {
        return {};
    }
    return picture.toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace vtl::platform
