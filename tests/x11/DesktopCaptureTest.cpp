#include "platform/DesktopCapture.h"

#include <QDeadlineTimer>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace vtl::platform {
namespace {

TEST(DesktopCapture, IsTheAreaAskedForCutToTheScreenIn32Bits) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const QSize size = screen->geometry().size();
    const qreal ratio = screen->devicePixelRatio();
    struct Case {
        const char* what;
        QRect area;
        QSize expected; // in the screen's own pixels; empty for a null image
    };
    const Case cases[] = {
        {"the whole screen", QRect(QPoint(0, 0), size), size},
        {"a part inside", QRect(10, 20, 300, 100), QSize(300, 100)},
        {"past the bottom right", QRect(size.width() - 50, size.height() - 40, 300, 100),
         QSize(50, 40)},
        {"before the top left", QRect(-100, -60, 300, 100), QSize(200, 40)},
        {"beside the screen", QRect(size.width(), 0, 300, 100), QSize()},
        {"empty", QRect(10, 10, 0, 0), QSize()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QImage picture = CaptureDesktop(c.area);
        if (c.expected.isEmpty()) {
            EXPECT_TRUE(picture.isNull());
            continue;
        }
        ASSERT_FALSE(picture.isNull());
        EXPECT_EQ(picture.size(), c.expected * ratio);
        EXPECT_EQ(picture.format(), QImage::Format_RGB32);
    }
}

TEST(DesktopCapture, ShowsWhatIsOnTheScreen) {
    QWidget window;
    window.setWindowFlag(Qt::FramelessWindowHint);
    window.setAutoFillBackground(true);
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, QColor(250, 10, 20));
    window.setPalette(palette);
    window.setGeometry(100, 120, 200, 150);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 10000));

    // The server draws the window in its own time; look until it is there.
    // A small area with the window's middle at its own (10, 10): the capture
    // starts where it was asked to.
    const QPoint middle = window.geometry().center();
    const QRect area(middle - QPoint(10, 10), QSize(40, 30));
    QRgb seen = 0;
    const QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired()) {
        const QImage picture = CaptureDesktop(area);
        ASSERT_FALSE(picture.isNull());
        seen = picture.pixel(10, 10);
        if (seen == qRgb(250, 10, 20)) {
            break;
        }
        QTest::qWait(20);
    }
    EXPECT_EQ(seen, qRgb(250, 10, 20));
}

} // namespace
} // namespace vtl::platform
