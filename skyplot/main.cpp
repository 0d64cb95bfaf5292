#include "platform/MessageBox.h"
#include "platform/MessageLog.h"
#include "platform/SafeApplication.h"
#include "platform/WebBrowser.h"
#include "skyplot/MainWindow.h"
#include "skyplot/Settings.h"
#include "skyplot/StartUp.h"

#include <QIcon>
#include <QLocale>
#include <clocale>
#include <exception>

int main(int argc, char** argv) {
    // First, so that what the application object says at its creation is logged.
    vtl::platform::installMessageLog(QStringLiteral("VantrelleSkyplot"));
    vtl::platform::WebBrowser::useFewerProcesses();
    if (vtl::skyplot::mapUsesGraphicsCard(vtl::skyplot::ownSettingsFile())) {
        vtl::platform::WebBrowser::useGraphicsCard();
    } else {
        vtl::platform::WebBrowser::useSoftwareRendering();
    }
    vtl::platform::SafeApplication app(argc, argv);
    // Every number conversion uses "." whatever the user's locale. The
    // application object has just taken the user's locale, so this comes after it
    // and before anything reads or writes a number.
    std::setlocale(LC_NUMERIC, "C");
    QLocale::setDefault(QLocale::c());
    QCoreApplication::setApplicationName(QStringLiteral("VantrelleSkyplot"));
    QGuiApplication::setApplicationDisplayName(vtl::skyplot::kAppTitle);
    // The skinned window has no frame of its own, but the task bar shows this.
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/art/app_icon.png")));
    try {
        return vtl::skyplot::runSkyplot();
    } catch (const std::exception& error) {
        // Start-up cannot go on: say why, then end.
        vtl::platform::showMessageBox({vtl::platform::MessageIcon::Error,
                                       vtl::platform::MessageButtons::Ok, vtl::skyplot::kAppTitle,
                                       QString::fromUtf8(error.what()), true});
        return 1;
    }
}
