#include "X11TestConnection.h"
#include "skyplot/SplashScreen.h"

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

} // namespace
} // namespace vtl::skyplot
