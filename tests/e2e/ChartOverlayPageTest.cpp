// The demo chart laid over the real map page: the picture shows over exactly
// the bounds its calibration file gives, and clearing takes it off again.

#include "PageFixture.h"
#include "platform/PageAnswers.h"
#include "shared/ChartOverlay.h"
#include "shared/MapZoom.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace vtl::test {
namespace {

TEST(ChartOverlayPage, TheDemoChartShowsOverItsBoundsAndClears) {
    PageFixture page;
    ASSERT_TRUE(page.load(bundledPageUrl())) << "the map page did not load";
    const QString image = QStringLiteral(VTL_APP_DIR "/charts_skyplot/Puget Sound/Seattle TAC.jpg");
    const ChartCalibration calibration = readChartCalibration(chartCalibrationPath(image));

    std::optional<int> zoomSent;
    platform::BrowserPageLink link(page.browser());
    ChartOverlayHost host;
    host.page = &link;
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

// The page's own answer decides: a picture it cannot load is no chart shown,
// and a name a browser would read otherwise still loads.
TEST(ChartOverlayPage, ShownOnlyWhenThePageHasThePicture) {
    PageFixture page;
    ASSERT_TRUE(page.load(bundledPageUrl())) << "the map page did not load";
    const QString demo = QStringLiteral(VTL_APP_DIR "/charts_skyplot/Puget Sound/Seattle TAC.jpg");
    QTemporaryDir dir;
    const auto copyChart = [&](const QString& name) {
        const QString image = dir.filePath(name);
        EXPECT_TRUE(QFile::copy(demo, image));
        EXPECT_TRUE(QFile::copy(chartCalibrationPath(demo), chartCalibrationPath(image)));
        return image;
    };
    platform::BrowserPageLink link(page.browser());
    ChartOverlayHost host;
    host.page = &link;

    EXPECT_EQ(LoadChartOverlay(copyChart(QStringLiteral("KSEA\\TAC.jpg")), host),
              ChartOverlayResult::Shown);
    EXPECT_TRUE(page.evaluate(QStringLiteral("skyplotState().chart !== null"))->toBool());

    const QString damaged = copyChart(QStringLiteral("damaged.jpg"));
    QFile picture(damaged);
    ASSERT_TRUE(picture.open(QIODevice::WriteOnly | QIODevice::Truncate));
    picture.write("\xFF\xD8 not a picture");
    picture.close();
    EXPECT_EQ(LoadChartOverlay(damaged, host), ChartOverlayResult::NotDrawn);
    EXPECT_TRUE(page.evaluate(QStringLiteral("skyplotState().chart === null"))->toBool());
}

} // namespace
} // namespace vtl::test
