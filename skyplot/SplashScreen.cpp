#include "skyplot/SplashScreen.h"

#include "platform/DesktopCapture.h"
#include "platform/X11Input.h"
#include "skyplot/SkinWidgets.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QThread>
#include <cmath>

namespace vtl::skyplot {

namespace {
const QSize kSplashSize(300, 100);
}

TfrmSplashScreen::TfrmSplashScreen(QWidget* parent, double timeScale)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_timeScale(timeScale) {
    setObjectName(QStringLiteral("frmSplashScreen"));
    setFixedSize(kSplashSize);
    setWindowOpacity(0.0);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        move(area.center() - QPoint(kSplashSize.width() / 2, kSplashSize.height() / 2));
    }

    imgDeskTop = new QLabel(this);
    imgDeskTop->setObjectName(QStringLiteral("imgDeskTop"));
    imgDeskTop->setGeometry(rect());
    imgDeskTop->setAlignment(Qt::AlignCenter);

    imgSplashScreen = new QLabel(this);
    imgSplashScreen->setObjectName(QStringLiteral("imgSplashScreen"));
    imgSplashScreen->setGeometry(rect());
    imgSplashScreen->setAttribute(Qt::WA_TranslucentBackground);
    imgSplashScreen->setPixmap(artPixmap(QStringLiteral("splash.png")));
    FormCreate();
}

void TfrmSplashScreen::FormCreate() {
    BuildSplashScreen();
}

void TfrmSplashScreen::BuildSplashScreen() {
    // Only the part of the screen the window will cover is captured, so each
    // captured pixel lies exactly over the place it was taken from.
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return;
    }
    const QImage under =
        platform::CaptureDesktop(QRect(pos() - screen->geometry().topLeft(), kSplashSize));
    if (under.isNull()) {
        return;
    }
    imgDeskTop->setPixmap(QPixmap::fromImage(under));
}

void TfrmSplashScreen::FormActivate() {
    QCoreApplication::processEvents();
    QThread::msleep(scaledMs(kActivationPauseMs));
}

unsigned long TfrmSplashScreen::scaledMs(int milliseconds) const {
    return static_cast<unsigned long>(std::lround(milliseconds * m_timeScale));
}

bool TfrmSplashScreen::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) {
        FormActivate();
    }
    return QWidget::event(event);
}

void TfrmSplashScreen::fadeIn(const std::function<void(int)>& onStep) {
    // Each step is due a fixed time after the fade began: the time a step takes
    // to reach the X server would otherwise add to every pause after it, and
    // lengthen the fade by a tenth or more.
    QElapsedTimer clock;
    clock.start();
    for (int value = 0; value <= 255; ++value) {
        const qint64 waitMs =
            static_cast<qint64>(scaledMs(kFadeStepMs * (value + 1))) - clock.elapsed();
        if (waitMs > 0) {
            QThread::msleep(static_cast<unsigned long>(waitMs));
        }
        setWindowOpacity(value / 255.0);
        // No events are handled between the steps, so nothing else would send
        // the opacity to the X server until the fade is over.
        platform::flushWindowSystem();
        if (onStep) {
            onStep(value);
        }
    }
}

} // namespace vtl::skyplot
