// How long drawing a long flight plan takes on the real map page: reading the
// 101-waypoint plan, sending its markers, route and zoom, until the page has run
// them all. Needs a display:
//   xvfb-run -a -s "-screen 0 1280x1024x24" plan_draw_bench
// (as root, also QTWEBENGINE_CHROMIUM_FLAGS=--no-sandbox).

#include "platform/BrowserEngineLibrary.h"
#include "platform/PageAnswers.h"
#include "platform/WebBrowser.h"
#include "shared/FileUrl.h"
#include "skyplot/AircraftMarker.h"
#include "skyplot/FlightPlanDrawing.h"
#include "skyplot/globals.h"
#include "support/WaitUntil.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

namespace {

using namespace std::chrono_literals;
using vtl::platform::WebBrowser;
using vtl::test::waitUntil;

// The plan written below, the page check in drawLongPlan and the reported counter all take this
// count, so the check compares against exactly what was written.
constexpr int kWaypoints = 101;

// A plan of the most waypoints a plan can show, zig-zagging across Washington.
QByteArray longPlan() {
    QByteArray plan = "I\r\n3 version\r\n1\r\n100\r\n";
    for (int i = 0; i < kWaypoints; ++i) {
        // Only the first and last waypoints get type 1 and every other one type 11: i = 0 and i =
        // 100 give 1, i = 50 gives 11.
        const int type = i == 0 || i == kWaypoints - 1 ? 1 : 11;
        // Odd waypoints sit 0.2 degrees further north and each steps 0.05 degrees east, so i = 3
        // gives "11 WP003 0.000000 47.200000 -123.850000".
        plan += QStringLiteral("%1 WP%2 0.000000 %3 %4\r\n")
                    .arg(type)
                    .arg(i, 3, 10, QLatin1Char('0'))
                    .arg(47.0 + (i % 2) * 0.2, 0, 'f', 6)
                    .arg(-124.0 + i * 0.05, 0, 'f', 6)
                    .toLatin1();
    }
    return plan + "0 ---- 0 0.000000 0.000000\r\n";
}

// The result lives in a shared pointer held by the callback, so a callback that fires after a
// timeout still writes to live memory; a timeout gives nullopt, which compares unequal to any
// QVariant.
std::optional<QVariant> evaluate(WebBrowser& browser, const QString& script) {
    auto result = std::make_shared<std::optional<QVariant>>();
    browser.ExecScript(script, [result](const QVariant& value) { *result = value; });
    if (!waitUntil([&] { return result->has_value(); }, 60s)) {
        return std::nullopt;
    }
    return **result;
}

bool loadPage(WebBrowser& browser) {
    bool complete = false;
    QObject::connect(&browser, &WebBrowser::downloadComplete, [&complete] { complete = true; });
    const QString page = QDir(QStringLiteral(VTL_APP_DIR)).filePath(QStringLiteral("mappage/"));
    // Points the shared asset base at the img folder beside the page's index.html.
    vtl::skyplot::AssetBaseUrl = vtl::FileToUrl(page + QStringLiteral("img/"));
    browser.Navigate(vtl::FileToUrl(page + QStringLiteral("index.html")));
    // The page counts as ready only once the load has ended, the browser is no longer busy and the
    // page defines drawFltPlnMarker; any of these failing within the minute gives false, which
    // main reports.
    return waitUntil([&] { return complete && !browser.Busy(); }, 60s) &&
           evaluate(browser, QStringLiteral("typeof drawFltPlnMarker")) == QVariant("function");
}

// Clear, then read and draw the plan and wait until the page shows all of it:
// the handler of Load, seen from the user's side.
void drawLongPlan(benchmark::State& state, WebBrowser& browser, const QString& path) {
    vtl::skyplot::AircraftMarker aircraft(browser, [] { return true; });
    vtl::skyplot::FlightPlanDrawing drawing(browser, aircraft, vtl::platform::kPageAnswerLimit);
    // Both the plan icons in the document and the route's points must reach 101 before an
    // iteration counts as drawn.
    const QString shown =
        QStringLiteral("document.querySelectorAll('.vtl-plan-icon').length === %1 && "
                       "window.flightplan.getPath().length === %1")
            .arg(kWaypoints);
    // Each timed iteration includes clearing, reading the file, drawing and the round trip of the
    // check below, so the figure covers the whole Load path.
    for (auto _ : state) {
        drawing.ClearPlanFromMap(true);
        const vtl::PlanReadResult read = vtl::readFlightPlan(path);
        if (!read.readable()) {
            const std::string cause = read.error().cause.toStdString();
            // The cause is held in a std::string first so the C string stays valid for the call;
            // returning leaves the loop at once.
            state.SkipWithError(cause.c_str());
            return;
        }
        drawing.DrawFlightPlan(read.plan(), false);
        if (evaluate(browser, shown) != QVariant(true)) {
            state.SkipWithError("the page did not show the whole plan");
            return;
        }
    }
    // Only set when every iteration drew the whole plan.
    state.counters["waypoints"] = kWaypoints;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    vtl::platform::setBrowserEngineFolder(QStringLiteral(VTL_APP_DIR));
    benchmark::Initialize(&argc, argv);
    WebBrowser browser;
    browser.widget()->resize(490, 545);
    browser.widget()->show();
    // Nothing is registered or timed unless the page loaded, so a missing page folder fails fast
    // with exit code 1.
    if (!loadPage(browser)) {
        std::fprintf(stderr, "the map page did not load from %s/mappage\n", VTL_APP_DIR);
        return 1;
    }
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("long.fms"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(longPlan()) < 0) {
        std::fprintf(stderr, "cannot write the plan\n");
        return 1;
    }
    file.close();
    // The lambda captures browser and path by reference; both live in main until
    // RunSpecifiedBenchmarks returns. Real time is measured because the work happens in the page
    // and the event loop, not as this thread's processor time.
    benchmark::RegisterBenchmark(
        "FlightPlan/Draw101Waypoints",
        [&](benchmark::State& state) { drawLongPlan(state, browser, path); })
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
