// The demo chart laid over the real map page: the picture shows over exactly
// the bounds its calibration file gives, and clearing takes it off again.

#include "PageFixture.h"
#include "shared/ChartOverlay.h"
#include "shared/MapZoom.h"

#include <QJsonArray>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace vtl::test {
namespace {

TEST(ChartOverlayPage, TheDemoChartShowsOverItsBoundsAndClears) {
    PageFixture page;
    ASSERT_TRUE(page.load(bundledPageUrl())) << "the map page did not load";
    const QString image = QStringLiteral(VTL_APP_DIR "/charts_skyplot/Puget Sound/Seattle TAC.jpg");
    const ChartCalibration calibration = readChartCalibration(chartCalibrationPath(image));

    std::optional<int> zoomSent;
    ChartOverlayHost host;
    host.sendScript = [&](const QString& script) { page.browser().ExecScript(script); };
    host.setZoom = [&](int level) {
        zoomSent = level;
        page.browser().ExecScript(setZoomScript(level));
    };
    ASSERT_EQ(LoadChartOverlay(image, host), ChartOverlayResult::Shown);
    EXPECT_EQ(zoomSent, std::optional<int>(11)); // a terminal area chart

    ASSERT_TRUE(page.waitForTrue(QStringLiteral("window.chartImageLoaded === true")))
        << "the chart picture did not load";
    const QJsonObject chart = page.evaluateJson(QStringLiteral("skyplotState().chart")).toObject();
    const QJsonObject bounds = chart.value(QStringLiteral("bounds")).toObject();
    EXPECT_DOUBLE_EQ(bounds.value(QStringLiteral("west")).toDouble(), calibration.xMin.toDouble());
    EXPECT_DOUBLE_EQ(bounds.value(QStringLiteral("east")).toDouble(), calibration.xMax.toDouble());
    EXPECT_DOUBLE_EQ(bounds.value(QStringLiteral("north")).toDouble(), calibration.yMax.toDouble());
    EXPECT_DOUBLE_EQ(bounds.value(QStringLiteral("south")).toDouble(), calibration.yMin.toDouble());
    // The picture lies on screen exactly where the map puts the chart's corners.
    const QJsonObject onScreen = chart.value(QStringLiteral("onScreen")).toObject();
    const QJsonObject corners = chart.value(QStringLiteral("cornersOnScreen")).toObject();
    for (const char* side : {"left", "top", "right", "bottom"}) {
        SCOPED_TRACE(side);
        const QString key = QString::fromLatin1(side);
        ASSERT_TRUE(onScreen.contains(key));
        EXPECT_NEAR(onScreen.value(key).toDouble(), corners.value(key).toDouble(), 1.0);
    }

    // The page centred on the chart, at the chart's zoom.
    const QJsonObject state = page.evaluateJson(QStringLiteral("skyplotState()")).toObject();
    const QJsonArray centre = state.value(QStringLiteral("center")).toArray();
    ASSERT_EQ(centre.size(), 2);
    EXPECT_NEAR(centre.at(0).toDouble(), calibration.cLat, 1e-4);
    EXPECT_NEAR(centre.at(1).toDouble(), calibration.cLon, 1e-4);
    EXPECT_EQ(state.value(QStringLiteral("zoom")).toInt(), 11);

    page.browser().ExecScript(kClearChartScript);
    EXPECT_TRUE(page.waitForTrue(QStringLiteral("skyplotState().chart === null")));
}

} // namespace
} // namespace vtl::test
