// The chart panel with a recording browser: from the chart library's folders
// to the scripts that lay a chart over the map.

#include "MainWindowFixture.h"
#include "shared/FileUrl.h"
#include "skyplot/ShellFileList.h"
#include "support/SeattleChart.h"

#include <QComboBox>
#include <QSpinBox>

using namespace vtl;
using namespace vtl::test;
using namespace vtl::skyplot;

namespace {

class ChartTest : public MainWindowTest {
protected:
    QString chartFile(const QString& relative) const {
        return appFile(QStringLiteral("charts_skyplot/") + relative);
    }
    // The window with the map shown and the chart panel open on a folder.
    void openOnFolder(const QString& folder) {
        connectToSimulator();
        window->btnChartClick();
        window->cbCalibChartsSelect(folder);
        // Each test's script expectations begin after this point, so the scripts sent while
        // connecting and opening the panel are dropped here.
        browser->scripts.clear();
    }
    void select(const QString& name) { selectFile("shlstCalibCharts", name); }
};

} // namespace

TEST_F(ChartTest, TheSeattleChartZoomsClearsPansAndLaysItselfOver) {
    const QString image = chartFile(QStringLiteral("US West/Seattle SEC.jpg"));
    writeFile(image, "jpeg");
    writeFile(chartFile(QStringLiteral("US West/Seattle SEC.dat")), kSeattleCalibration);
    openOnFolder(QStringLiteral("US West"));
    window->btnConnectSkyplotClick(); // tracking off
    // Turning tracking off sends scripts of its own; they are dropped so that only the load's
    // scripts are compared.
    browser->scripts.clear();
    select(QStringLiteral("Seattle SEC.jpg"));

    QStringList noticesSeen;
    noticesSeen = noticesDuring([&] { window->btnLoadChartClick(); });
    // With tracking off, a load zooms, clears, pans to the chart's centre and lays the overlay
    // with its calibrated bounds, in that order. The centre 47.5 is the midpoint of 48.9 and 46.1,
    // and the longitude is close to the midpoint -122.075 of -123.25 and -120.9.
    const QStringList expected = {
        QStringLiteral("map.setZoom(9)"),
        QStringLiteral("clearChart()"),
        QStringLiteral("map.panTo(new google.maps.LatLng(47.5, -122.074996948242))"),
        QStringLiteral("overlayChart(\"%1\", -123.25, -120.9, 48.9, 46.1)").arg(FileToUrl(image)),
    };
    EXPECT_EQ(browser->scripts, expected);
    // The zoom control follows the chart's zoom of 9.
    EXPECT_EQ(child<QSpinBox>("seZoom")->value(), 9);
    EXPECT_EQ(noticesSeen, QStringList{QStringLiteral("Loading calibrated chart...")});
    // By the time the load returns, the notice has been hidden again.
    EXPECT_FALSE(noticeShown());

    // Following the aircraft, the map stays where it is.
    window->btnConnectSkyplotClick();
    browser->scripts.clear();
    window->btnLoadChartClick();
    // While following, the load still zooms, clears and overlays, but it sends no pan: three
    // scripts.
    EXPECT_EQ(browser->scripts.size(), 3);
    EXPECT_FALSE(browser->scripts.join(QLatin1Char('\n')).contains(QStringLiteral("panTo")));

    // Looking around, away from the aircraft, the map goes to the chart again.
    window->WMCopyData(1, record(47.5, -122.25, 0));
    dragMap(40);
    browser->scripts.clear();
    window->btnLoadChartClick();
    EXPECT_EQ(browser->scripts, expected);
}

TEST_F(ChartTest, FailuresSayWhyAndSendNothing) {
    writeFile(chartFile(QStringLiteral("Set/no calibration.jpg")), "jpeg");
    writeFile(chartFile(QStringLiteral("Set/gone.jpg")), "jpeg");
    writeFile(chartFile(QStringLiteral("Set/gone.dat")), kSeattleCalibration);
    writeFile(chartFile(QStringLiteral("Set/hostile.jpg")), "jpeg");
    // The xmin value carries script text. The test expects the invalid-calibration notice and no
    // scripts, not the text placed inside overlayChart.
    writeFile(chartFile(QStringLiteral("Set/hostile.dat")),
              QByteArray(kSeattleCalibration).replace("xmin=-123.25", "xmin=0);alert(1);//"));
    openOnFolder(QStringLiteral("Set"));
    const struct {
        const char* chart;
        const char* notice;
    } cases[] = {
        {"no calibration.jpg", "No calibration file found!"},
        {"gone.jpg", "Unable to locate chart!"},
        {"hostile.jpg", "Chart calibration is not valid!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chart);
        select(QString::fromLatin1(c.chart));
        if (QLatin1String(c.chart) == QLatin1String("gone.jpg")) {
            // The list was read while gone.jpg still existed, so the entry can be selected but the
            // file is missing at load time.
            QFile::remove(chartFile(QStringLiteral("Set/gone.jpg"))); // deleted after listing
        }
        const QStringList seen = noticesDuring([&] { window->btnLoadChartClick(); });
        // value() on an index of -1 returns an empty string, so a load that shows no notice fails
        // this comparison instead of crashing.
        EXPECT_EQ(seen.value(seen.size() - 1), QString::fromLatin1(c.notice));
        EXPECT_TRUE(browser->scripts.isEmpty());
        // The zoom control stays at 2, as it was before the load, which shows that no chart zoom
        // was applied.
        EXPECT_EQ(child<QSpinBox>("seZoom")->value(), 2);
    }
}

// "Loading calibrated chart..." closes a load only once the page has drawn the
// overlay and loaded its picture; otherwise the user reads that it was not drawn.
TEST_F(ChartTest, AChartThePageDidNotDrawIsReportedAndTakenOff) {
    writeFile(chartFile(QStringLiteral("Set/chart.jpg")), "jpeg");
    writeFile(chartFile(QStringLiteral("Set/chart.dat")), kSeattleCalibration);
    openOnFolder(QStringLiteral("Set"));
    select(QStringLiteral("chart.jpg"));
    const struct {
        const char* name;
        // These are the fake browser's answers to the overlay script and to the later picture
        // check; either answer being false must end in the failure notice.
        std::optional<QVariant> overlayAnswer;
        std::optional<QVariant> pictureAnswer;
    } cases[] = {
        {"refused", QVariant(false), QVariant(true)},
        {"pictureFailed", QVariant(true), QVariant(false)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        browser->scripts.clear();
        // The lambda captures the loop's current case. Any script that does not start with
        // overlayChart( gets the picture answer.
        browser->answerFor = [&c](const QString& text) {
            return text.startsWith(QStringLiteral("overlayChart(")) ? c.overlayAnswer
                                                                    : c.pictureAnswer;
        };
        const QStringList seen = noticesDuring([&] { window->btnLoadChartClick(); });
        EXPECT_EQ(seen.value(seen.size() - 1), QStringLiteral("Unable to draw chart on the map!"));
        // After a failed draw, the last script sent takes the chart off the map again.
        EXPECT_EQ(browser->scripts.value(browser->scripts.size() - 1),
                  QStringLiteral("clearChart()"));
    }
}

TEST_F(ChartTest, TheLibraryListsSubFoldersOnlyAndNothingLoadsWithoutAChoice) {
    // A plain file and a dot-folder sit beside the two real folders; neither of them may appear in
    // the folder list.
    writeFile(chartFile(QStringLiteral("readme.txt")));
    QDir().mkpath(chartFile(QStringLiteral("Alaska")));
    QDir().mkpath(chartFile(QStringLiteral("US West")));
    QDir().mkpath(chartFile(QStringLiteral(".cache")));
    openOnFolder(QStringLiteral("Alaska"));
    auto* folders = child<QComboBox>("cbCalibCharts");
    QStringList names;
    for (int i = 0; i < folders->count(); ++i) {
        names.append(folders->itemText(i));
    }
    EXPECT_EQ(names, (QStringList{QStringLiteral("Alaska"), QStringLiteral("US West")}));

    // The Alaska folder is empty, so no file is selected; load, double-click and close must all do
    // nothing beyond what they are checked for.
    const QStringList seen = noticesDuring([&] { window->btnLoadChartClick(); });
    EXPECT_TRUE(seen.isEmpty());
    window->shlstCalibChartsDblClick();
    EXPECT_TRUE(browser->scripts.isEmpty());
    // Clearing works without a selection and sends exactly one clearChart().
    window->btnClearChartClick();
    EXPECT_EQ(browser->scripts, QStringList{QStringLiteral("clearChart()")});
    window->btnCloseChrtLoaderClick();
    EXPECT_FALSE(child("pnlLoadChart")->isVisible());
}
