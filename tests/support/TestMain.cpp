#include "platform/BrowserEngineLibrary.h"

#include <QApplication>
#include <QLocale>
#include <clocale>
#include <gtest/gtest.h>

// Widgets and the event loop need an application object; the platform plug-in is
// chosen by the test's environment (offscreen for unit tests, xcb under Xvfb).
int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // The browser engine shares its drawing context with the widgets.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    // The test programs live apart from the programs and their browser engine.
    vtl::platform::setBrowserEngineFolder(QStringLiteral(VTL_APP_DIR));
    // As the programs do: numbers use "." whatever the locale.
    std::setlocale(LC_NUMERIC, "C");
    QLocale::setDefault(QLocale::c());
    return RUN_ALL_TESTS();
}
