#include "skyplot/StartUp.h"

#include "flight/TrackStore.h"
#include "platform/MessageBox.h"
#include "platform/Paths.h"
#include "platform/Registry.h"
#include "platform/TerminationSignals.h"
#include "platform/Ticks.h"
#include "platform/WebBrowser.h"
#include "platform/WindowBus.h"
#include "platform/X11Input.h"
#include "skyplot/MainWindow.h"
#include "skyplot/Settings.h"
#include "skyplot/SplashScreen.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>
#include <memory>

namespace vtl::skyplot {

bool IsIDERunning() {
    return platform::findWindow(QStringLiteral("TAppBuilder")) != 0 &&
           platform::findWindow(QStringLiteral("TPropertyInspector"),
                                QStringLiteral("Object Inspector")) != 0;
}

bool WindowExists(const QString& className, const QString& caption) {
    return platform::findWindow(className, caption) != 0;
}

namespace {

constexpr int kActivationWaitMs = 250;

// Tests that start the real program shorten its waits with this variable, as
// they answer its message boxes with another; users never set it.
double timeScaleFromEnvironment() {
    bool ok = false;
    const double scale = qEnvironmentVariable("VANTRELLE_TEST_TIME_SCALE").toDouble(&ok);
    return ok && scale > 0 && scale <= 1 ? scale : 1.0;
}

void centreOnScreen(QWidget& window) {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        window.move(area.center() - QPoint(window.width() / 2, window.height() / 2));
    }
}

} // namespace

int runSkyplot() {
    // From the first moment: a session ending during start-up must not leave
    // the window's bus entry behind, nor wait on a box nobody will answer.
    platform::TerminationSignals terminate;
    bool terminated = false;
    const QMetaObject::Connection duringStartUp =
        QObject::connect(&terminate, &platform::TerminationSignals::received, [&terminated] {
            terminated = true;
            if (QWidget* box = QApplication::activeModalWidget()) {
                box->close();
            }
        });

    const double timeScale = timeScaleFromEnvironment();
    auto splash = std::make_unique<TfrmSplashScreen>(nullptr, timeScale);
    splash->show();
    splash->activateWindow();
    // Windows activates a window as it shows it; here the activation arrives as
    // an event, so let it come (the splash then takes its activation pause).
    QElapsedTimer activation;
    activation.start();
    while (!splash->isActiveWindow() && activation.elapsed() < kActivationWaitMs) {
        platform::Pause(10); // sleeps until an event comes, rather than spinning
    }
    splash->fadeIn();
    splash->repaint();

    if (!IsIDERunning() && WindowExists(kMainWindowClass, kAppTitle)) {
        const auto answer = platform::showMessageBox(
            {platform::MessageIcon::Information, platform::MessageButtons::OkCancel, kAppTitle,
             QStringLiteral("Vantrelle Skyplot is already running, but may be hidden!\r\n\r\n"
                            "(Click OK to toggle the current Skyplot window visibility)"),
             true});
        if (answer == platform::MessageResult::Ok && !terminated) {
            platform::SendKeystroke(0x5A, platform::Modifier::Shift | platform::Modifier::Ctrl,
                                    false);
        }
        return 0;
    }

    TfrmMain_Skyplot::Options options;
    options.executablePath = platform::executablePath();
    options.registryFile = platform::Registry::defaultStoreFile();
    options.timeScale = timeScale;
    options.trackFile = flight::defaultTrackFile();
    platform::BrowserIdentity identity;
    identity.cacheMegabytes =
        readTileCacheMegabytes(folderOf(options.executablePath) + kSettingsFileName);
    options.createBrowser = [identity](QWidget* parent) -> platform::Browser* {
        return new platform::WebBrowser(parent, identity);
    };
    TfrmMain_Skyplot main(options);
    splash.reset();
    if (main.isSecondCopy()) {
        // Another copy runs: end without a window and without entering a loop.
        return 0;
    }
    // The map window alone decides when the program ends: in popup mode it is
    // a tool window, which Qt would not count, and a message box closing while
    // the window is hidden must not end the program.
    if (terminated) {
        return 0; // the window goes with this frame, and its bus entry with it
    }
    QApplication::setQuitOnLastWindowClosed(false);
    QObject::connect(&main, &TfrmMain_Skyplot::closed, qApp, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    // From now on a signal is a press of CLOSE.
    QObject::disconnect(duringStartUp);
    QObject::connect(&terminate, &platform::TerminationSignals::received, &main,
                     &TfrmMain_Skyplot::imgCloseClick);
    centreOnScreen(main);
    main.show();
    return QApplication::exec();
}

} // namespace vtl::skyplot
