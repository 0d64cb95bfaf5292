#include "X11TestConnection.h"
#include "skyplot/SplashScreen.h"

#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>
#include <set>

namespace vtl::skyplot {
namespace {

// Another client reads the opacity while the fade runs: each step must have
// reached the server by then, or the fade shows as one jump at its end.
TEST(SplashFade, EveryStepReachesTheServerAsItIsSet) {
    testing_x11::OtherClient observer;
    ASSERT_TRUE(observer.isConnected());
    TfrmSplashScreen splash;
    splash.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&splash, 10000));

    std::set<std::uint32_t> seen;
    int stepsMatching = 0;
    splash.fadeIn([&](int value) {
        const auto opacity = observer.cardinalProperty(splash.winId(), "_NET_WM_WINDOW_OPACITY");
        if (!opacity) {
            return; // fully opaque windows carry no opacity
        }
        seen.insert(*opacity);
        const double expected = value / 255.0 * 0xffffffffU;
        if (std::abs(static_cast<double>(*opacity) - expected) < 0xffffffffU / 255.0 / 2) {
            ++stepsMatching;
        }
    });
    EXPECT_GT(seen.size(), 200U);
    EXPECT_GT(stepsMatching, 200);
}

// Red left of the screen's middle and blue right of it: the splash's capture
// must show the colours change exactly at the splash's own middle column,
// where the window above it has its boundary.
class TwoColours : public QWidget {
protected:
    void paintEvent(QPaintEvent* /*event*/) override {
        QPainter painter(this);
        painter.fillRect(0, 0, width() / 2, height(), QColor(250, 10, 20));
        painter.fillRect(width() / 2, 0, width() - width() / 2, height(), QColor(20, 10, 250));
    }
};

TEST(SplashCapture, ShowsTheDesktopItCoversPixelForPixel) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    TfrmSplashScreen probe; // where a splash goes on this screen
    const QRect place = probe.geometry();

    TwoColours under;
    under.setWindowFlag(Qt::FramelessWindowHint);
    under.setGeometry(place.adjusted(-40, -40, 40, 40));
    under.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&under, 10000));

    // The server draws the window in its own time; look until it is there.
    const QDeadlineTimer deadline(10000);
    QImage seen;
    const int middle = place.width() / 2;
    const auto boundaryAtMiddle = [&] {
        return !seen.isNull() && seen.pixel(middle - 1, 50) == qRgb(250, 10, 20) &&
               seen.pixel(middle, 50) == qRgb(20, 10, 250);
    };
    while (!deadline.hasExpired()) {
        TfrmSplashScreen splash;
        const auto* desk = splash.findChild<QLabel*>(QStringLiteral("imgDeskTop"));
        ASSERT_NE(desk, nullptr);
        seen = desk->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
        if (boundaryAtMiddle()) {
            break;
        }
        QTest::qWait(20);
    }
    ASSERT_FALSE(seen.isNull());
    EXPECT_EQ(seen.size(), place.size() * screen->devicePixelRatio());
    EXPECT_TRUE(boundaryAtMiddle());
}

} // namespace
} // namespace vtl::skyplot
