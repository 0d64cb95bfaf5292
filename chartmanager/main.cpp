#include "chartmanager/MainWindow.h"
#include "platform/BrowserEngineLibrary.h"
#include "platform/MessageLog.h"
#include "platform/Paths.h"
#include "platform/SafeApplication.h"
#include "platform/WebBrowser.h"

#include <QFileInfo>
#include <QIcon>
#include <QLocale>
#include <QScreen>
#include <clocale>

int main(int argc, char** argv) {
    // First, so that what the application object says at its creation is logged.
    vtl::platform::installMessageLog(QStringLiteral("VantrelleChartManager"));
    vtl::platform::WebBrowser::useSoftwareRendering();
    vtl::platform::WebBrowser::useFewerProcesses();
    // The chart tool lives in a folder of the programs' folder, where the browser
    // engine's library is.
    vtl::platform::setBrowserEngineFolder(
        QFileInfo(vtl::platform::executablePath()).absolutePath() + QStringLiteral("/.."));
    vtl::platform::SafeApplication app(argc, argv);
    // Every number conversion uses "." whatever the user's locale.
    std::setlocale(LC_NUMERIC, "C");
    QLocale::setDefault(QLocale::c());
    QCoreApplication::setApplicationName(QStringLiteral("VantrelleChartManager"));
    // The window's caption: the window system shows a title that does not end in
    // the display name with the name appended ("... Version 1.1 — Vantrelle Chart
    // Manager"), so the two are the same.
    QGuiApplication::setApplicationDisplayName(vtl::chartmanager::kCaption);
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(11);
    QApplication::setFont(font);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/art/chart_icon.png")));
    vtl::chartmanager::TfrmMain_ChartManager window({});
    // Centred on the screen at first show.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect placed = window.frameGeometry();
        placed.moveCenter(screen->availableGeometry().center());
        window.move(placed.topLeft());
    }
    window.show();
    return QApplication::exec();
}
