// The map window's X11 class is what a later start searches for; it must
// survive every native window the form gets, with the real browser engine.

#include "X11TestConnection.h"
#include "platform/WebBrowser.h"
#include "skyplot/MainWindow.h"
#include "skyplot/SimulatorConnection.h"
#include "skyplot/globals.h"
#include "support/TempInstallation.h"
#include "support/TopLevelWindows.h"

#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>

namespace vtl::skyplot {
namespace {

// What the running-copy search sees: top-level windows of the class, on screen.
int shownWindowsOfClass(const char* className) {
    const std::vector<bool> all = test::topLevelWindowsOfClass(testing_x11::qtDisplay(), className);
    return static_cast<int>(std::count(all.begin(), all.end(), true));
}

// The class is found, and the skin's rounded corners show the desktop rather
// than a dark square, on whatever native window the form has now.
void expectIdentity(const char* when) {
    SCOPED_TRACE(when);
    constexpr const char* kClass = "TfrmMain_Skyplot";
    EXPECT_EQ(shownWindowsOfClass(kClass), 1);
    Display* x = testing_x11::qtDisplay();
    EXPECT_TRUE(test::windowOfClassShowsThrough(x, kClass, 1, 1)) << "top-left corner";
    EXPECT_TRUE(test::windowOfClassShowsThrough(x, kClass, 598, 753)) << "bottom-right corner";
    EXPECT_FALSE(test::windowOfClassShowsThrough(x, kClass, 300, 377)) << "middle";
}

TEST(MapWindowIdentity, ClassAndShapeSurviveTheMapPageAndTheStayOnTopSwitch) {
    const test::TempInstallation install;
    install.addAppFile(QStringLiteral("SimConnect.CFG"));
    qputenv("XDG_RUNTIME_DIR", install.runtimeFolder().toUtf8());
    TfrmMain_Skyplot::Options options;
    options.executablePath = install.executablePath();
    options.registryFile = install.appFolder() + QStringLiteral("registry.json");
    options.timeScale = 0.1; // notices and pauses shortened; the page loads as it does
    options.instanceBlockName = QStringLiteral("VtlSkyplotIdentityTest");
    options.createBrowser = [](QWidget* parent) { return new platform::WebBrowser(parent); };
    TfrmMain_Skyplot window(options);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 10000));

    expectIdentity("at start");

    window.btnSkyplotClick();
    // The page is up, the map waiting for a simulator to register with.
    ASSERT_EQ(window.connection().state(), SimulatorConnection::State::Waiting);
    expectIdentity("with the map page shown");

    window.imgTopMostOffClick();
    expectIdentity("after stay-on-top off");
    window.imgTopMostOnClick();
    expectIdentity("after stay-on-top on");
}

} // namespace
} // namespace vtl::skyplot
