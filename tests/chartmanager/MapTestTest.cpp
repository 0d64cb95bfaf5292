#include "ChartManagerFixture.h"
#include "chartmanager/ChartViews.h"
#include "shared/ChartOverlay.h"
#include "shared/FileUrl.h"
#include "support/SeattleChart.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>

namespace vtl::test {
namespace {

using platform::MessageResult;
using platform::ScopedMessageBoxAnswerer;

const QString kPan = QStringLiteral("map.panTo(new google.maps.LatLng(47.5, -122.074996948242))");

class MapTestTest : public ChartManagerTest {
protected:
    void SetUp() override {
        ChartManagerTest::SetUp();
        writeChart("US West", "Seattle SEC.jpg", 20, 10);
        writeFile(chartPath("US West", "Seattle SEC.dat"), kSeattleCalibration);
        writeChart("US West", "Portland.jpg", 20, 10);
        open();
        chooseFolder("US West");
    }

    QWidget* mapView() const { return child("pnlSkyplot"); }
    QSpinBox* mapZoom() const { return child<QSpinBox>("seZoom"); }
    QPushButton* button(const char* name) const { return child<QPushButton>(name); }
    QCheckBox* box(const char* name) const { return child<QCheckBox>(name); }
    QString overlayCall() const {
        return QStringLiteral("overlayChart(\"") +
               FileToUrl(chartPath("US West", "Seattle SEC.jpg")) +
               QStringLiteral("\", -123.25, -120.9, 48.9, 46.1)");
    }
    // Opens the page and lets it load, with the Seattle chart chosen.
    void openLoadedMap() {
        chooseChart("Seattle SEC.jpg");
        window->btnOpenSkyplotClick();
        browser().load();
        browser().scripts.clear();
    }
    void pressKeypad(int key) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::KeypadModifier);
        QCoreApplication::sendEvent(child("lstJPGFiles"), &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::KeypadModifier);
        QCoreApplication::sendEvent(child("lstJPGFiles"), &release);
    }
    bool testsEnabled() const {
        for (const char* name : {"btnTest", "btnClear", "btnZoomInSkyplot", "btnZoomOutSkyplot",
                                 "cbNoCenterSkyplot", "cbNoZoomSkyplot"}) {
            if (!child(name)->isEnabled()) {
                return false;
            }
        }
        return true;
    }
};

TEST_F(MapTestTest, OpenShowsTheMapLoadsThePageAndSetsZoomTwoSilently) {
    EXPECT_FALSE(testsEnabled());
    chooseChart("Seattle SEC.jpg");
    window->btnOpenSkyplotClick();
    EXPECT_TRUE(mapView()->isVisible());
    EXPECT_FALSE(child("imgChart")->isVisible());
    EXPECT_FALSE(child("imgChartZoomToFit")->isVisible());
    ASSERT_EQ(browser().navigations.size(), 1);
    EXPECT_TRUE(browser().navigations.front().endsWith(
        QStringLiteral("/index.html?type=1&apptype=SKYPLOT_CHART_UTIL")))
        << browser().navigations.front().toStdString();
    EXPECT_EQ(button("btnOpenSkyplot")->text(), QStringLiteral("Refresh Google Map"));
    EXPECT_EQ(mapZoom()->value(), 2);
    EXPECT_TRUE(browser().scripts.isEmpty());
    EXPECT_FALSE(testsEnabled());

    // The download shows its progress in place of the chart's path.
    browser().busy = true;
    emit browser().downloadBegin();
    emit browser().progressChange(30, 100);
    EXPECT_TRUE(child("statBarProgress")->isVisible());
    EXPECT_FALSE(child("statBarPanel1")->isVisible());
    browser().busy = false;
    emit browser().downloadComplete();
    EXPECT_FALSE(child("statBarProgress")->isVisible());
    EXPECT_TRUE(child("statBarPanel1")->isVisible());
    EXPECT_EQ(window->statusPanelText(1), chartPath("US West", "Seattle SEC.jpg"));
    EXPECT_TRUE(testsEnabled());

    // Shown: the page is refreshed, not loaded anew.
    mapZoom()->setValue(9);
    window->btnOpenSkyplotClick();
    EXPECT_EQ(browser().refreshes, 1);
    EXPECT_EQ(browser().navigations.size(), 1);
    EXPECT_EQ(mapZoom()->value(), 2);
}

TEST_F(MapTestTest, ChoosingAChartWhileThePageLoadsKeepsTheTestsDisabled) {
    window->btnOpenSkyplotClick();
    emit browser().downloadBegin();
    chooseChart("Portland.jpg");
    EXPECT_FALSE(mapView()->isVisible());
    EXPECT_TRUE(child("imgChart")->isVisible());
    emit browser().downloadComplete();
    EXPECT_FALSE(testsEnabled());
    // Opened again, the page is loaded anew.
    window->btnOpenSkyplotClick();
    EXPECT_EQ(browser().navigations.size(), 2);
}

struct LoadCase {
    const char* name;
    bool noZoom;
    bool noCenter;
    std::function<QStringList(const QString& overlay)> expected;
};

TEST_F(MapTestTest, LoadSendsZoomClearPanAndOverlayAsTheBoxesSay) {
    const std::vector<LoadCase> cases = {
        {"both unticked", false, false,
         [](const QString& overlay) {
             return QStringList({"map.setZoom(9)", "clearChart()", kPan, overlay});
         }},
        {"don't zoom", true, false,
         [](const QString& overlay) {
             return QStringList({"clearChart()", kPan, overlay});
         }},
        {"don't center", false, true,
         [](const QString& overlay) {
             return QStringList({"map.setZoom(9)", "clearChart()", overlay});
         }},
        {"both ticked", true, true,
         [](const QString& overlay) {
             return QStringList({"clearChart()", overlay});
         }},
    };
    openLoadedMap();
    for (const LoadCase& c : cases) {
        box("cbNoZoomSkyplot")->setChecked(c.noZoom);
        box("cbNoCenterSkyplot")->setChecked(c.noCenter);
        mapZoom()->setValue(4);
        browser().scripts.clear();
        window->btnTestClick();
        EXPECT_EQ(browser().scripts, c.expected(overlayCall())) << c.name;
        EXPECT_EQ(mapZoom()->value(), c.noZoom ? 4 : 9) << c.name;
    }
}

TEST_F(MapTestTest, LoadBringsTheHiddenMapBackWithoutReloading) {
    openLoadedMap();
    chooseChart("Seattle SEC.jpg");
    chooseChart("Portland.jpg");
    chooseChart("Seattle SEC.jpg");
    EXPECT_FALSE(mapView()->isVisible());
    window->btnTestClick();
    EXPECT_TRUE(mapView()->isVisible());
    EXPECT_FALSE(child("imgChart")->isVisible());
    EXPECT_EQ(browser().navigations.size(), 1);
    EXPECT_EQ(browser().scripts.back(), overlayCall());
}

struct FailureCase {
    const char* name;
    std::function<void(const QString& image, const QString& calibration)> spoil;
    const char* message;
};

TEST_F(MapTestTest, LoadFailuresAreToldAndSendNothing) {
    const std::vector<FailureCase> cases = {
        {"no calibration file",
         [](const QString&, const QString& calibration) { QFile::remove(calibration); },
         "No calibration file found!"},
        {"chart gone", [](const QString& image, const QString&) { QFile::remove(image); },
         "Unable to locate chart!"},
        {"edge that is code",
         [](const QString&, const QString& calibration) {
             QFile file(calibration);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
             file.write("[ChartMetaData]\r\nxmin=alert(1)\r\nxmax=1\r\nymin=1\r\nymax=2\r\n");
         },
         "Chart calibration is not valid!"},
    };
    for (const FailureCase& c : cases) {
        writeChart("US West", "Seattle SEC.jpg", 20, 10);
        writeFile(chartPath("US West", "Seattle SEC.dat"), kSeattleCalibration);
        openLoadedMap();
        mapZoom()->setValue(5);
        c.spoil(chartPath("US West", "Seattle SEC.jpg"), chartPath("US West", "Seattle SEC.dat"));
        const ScopedMessageBoxAnswerer boxes(
            [](const platform::MessageBoxRequest&) { return MessageResult::Ok; });
        window->btnTestClick();
        ASSERT_EQ(boxes.requests().size(), 1U) << c.name;
        EXPECT_EQ(boxes.requests().front().text, QString::fromLatin1(c.message)) << c.name;
        EXPECT_TRUE(browser().scripts.isEmpty()) << c.name;
        EXPECT_EQ(mapZoom()->value(), 5) << c.name;
    }
}

// The chart tool confirms the overlay too: a picture the page cannot load is
// told, and the chart is taken off the map again.
TEST_F(MapTestTest, AChartThePageCouldNotLoadIsTold) {
    openLoadedMap();
    browser().answerFor = [](const QString& text) -> std::optional<QVariant> {
        return QVariant(text.startsWith(QStringLiteral("overlayChart(")));
    };
    const ScopedMessageBoxAnswerer boxes(
        [](const platform::MessageBoxRequest&) { return MessageResult::Ok; });
    window->btnTestClick();
    ASSERT_EQ(boxes.requests().size(), 1U);
    EXPECT_EQ(boxes.requests().front().text, QStringLiteral("Unable to draw chart on the map!"));
    EXPECT_EQ(browser().questions.value(0), QStringLiteral("chartImageLoaded"));
    EXPECT_EQ(browser().scripts.back(), QStringLiteral("clearChart()"));
}

TEST_F(MapTestTest, EveryChartActionWithoutAChosenChartSaysSo) {
    window->btnOpenSkyplotClick();
    browser().load();
    const ScopedMessageBoxAnswerer boxes(
        [](const platform::MessageBoxRequest&) { return MessageResult::Ok; });
    window->btnTestClick();
    window->btnClearClick();
    window->btnZoomInSkyplotClick();
    window->btnZoomOutSkyplotClick();
    pressKeypad(Qt::Key_Plus);
    pressKeypad(Qt::Key_Minus);
    ASSERT_EQ(boxes.requests().size(), 6U);
    for (const auto& request : boxes.requests()) {
        EXPECT_EQ(request.text,
                  QStringLiteral("No chart selected in the \"Load & View Chart\" list!"));
    }
    EXPECT_TRUE(browser().scripts.isEmpty());
}

TEST_F(MapTestTest, MapZoomStaysWithinOneToTwentyAndWaitsForThePage) {
    openLoadedMap();
    mapZoom()->setValue(20);
    window->btnZoomInSkyplotClick();
    mapZoom()->setValue(1);
    window->btnZoomOutSkyplotClick();
    pressKeypad(Qt::Key_Plus);
    pressKeypad(Qt::Key_Plus);
    pressKeypad(Qt::Key_Minus);
    EXPECT_EQ(browser().scripts, QStringList({"map.setZoom(20)", "map.setZoom(1)", "map.setZoom(2)",
                                              "map.setZoom(3)", "map.setZoom(2)"}));
    // The main keyboard's plus does nothing; while the page loads nothing changes.
    browser().scripts.clear();
    QKeyEvent plus(QEvent::KeyPress, Qt::Key_Plus, Qt::NoModifier);
    QCoreApplication::sendEvent(child("lstJPGFiles"), &plus);
    browser().busy = true;
    window->btnZoomInSkyplotClick();
    pressKeypad(Qt::Key_Plus);
    EXPECT_TRUE(browser().scripts.isEmpty());
    EXPECT_EQ(mapZoom()->value(), 2);
}

TEST_F(MapTestTest, ClearAndZoomOnlyReachAShownMap) {
    openLoadedMap();
    window->btnClearClick();
    EXPECT_EQ(browser().scripts, QStringList({"clearChart()"}));
    chooseChart("Portland.jpg"); // hides the map
    browser().scripts.clear();
    window->btnClearClick();
    window->btnZoomInSkyplotClick();
    pressKeypad(Qt::Key_Plus);
    EXPECT_TRUE(browser().scripts.isEmpty());
    EXPECT_EQ(mapZoom()->value(), 2);
    window->seZoomChange();
    EXPECT_EQ(browser().scripts, QStringList({"map.setZoom(2)"}));
}

} // namespace
} // namespace vtl::test
