// Flight plans drawn on the real map page: what a plan file can hold must reach
// the page as text, never as code or markup.

#include "PageFixture.h"
#include "platform/PageAnswers.h"
#include "skyplot/AircraftMarker.h"
#include "skyplot/FlightPlanDrawing.h"
#include "skyplot/globals.h"

#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace vtl::test {
namespace {

TEST(FlightPlanPage, HostileIdentsShowAsTextAndRunNothing) {
    PageFixture page;
    ASSERT_TRUE(page.load(bundledPageUrl())) << "the map page did not load";
    skyplot::AssetBaseUrl = bundledPageUrl(QStringLiteral("img/"));

    // Plan rows split at blanks and tabs, so the idents hold none.
    const QStringList idents = {
        QStringLiteral("<img/src=x/onerror=window.vtlMark=1>"),
        QStringLiteral("A\"B\\C'D"),
        QStringLiteral("</script><b>BOLD</b>"),
    };
    QByteArray plan = "I\r\n3 version\r\n1\r\n3\r\n";
    for (int i = 0; i < idents.size(); ++i) {
        plan +=
            "11 " + idents[i].toUtf8() + " 0.000000 47." + QByteArray::number(i) + " -122.3\r\n";
    }
    plan += "0 ---- 0 0 0\r\n";
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("hostile.fms"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(plan);
    file.close();

    skyplot::AircraftMarker aircraft(page.browser(), [] { return true; });
    skyplot::FlightPlanDrawing drawing(page.browser(), aircraft, platform::kPageAnswerLimit);
    ASSERT_EQ(drawing.Load(path, true), skyplot::FlightPlanDrawing::LoadResult::Drawn);

    // Every marker and the route arrived: no script was cut short by an ident.
    ASSERT_TRUE(page.waitForTrue(
        QStringLiteral("document.querySelectorAll('.vtl-plan-icon').length === 3 && "
                       "window.flightplan && window.flightplan.getPath().length === 3")));
    for (int i = 0; i < idents.size(); ++i) {
        SCOPED_TRACE(idents[i].toStdString());
        page.browser().ExecScript(
            QStringLiteral("document.querySelectorAll('.vtl-plan-icon img')[%1].click()").arg(i));
        ASSERT_TRUE(page.waitForTrue(
            QStringLiteral(
                "!!document.querySelector('.leaflet-popup-content') && "
                "document.querySelector('.leaflet-popup-content').textContent.includes(%1)")
                .arg(jsString(idents[i]))));
        // Shown as text: no element came out of the ident.
        EXPECT_EQ(page.evaluateJson(
                          QStringLiteral("document.querySelectorAll('.leaflet-popup-content img, "
                                         ".leaflet-popup-content b').length"))
                      .toInt(),
                  4); // the heading and the three labels, all our own
    }
    EXPECT_TRUE(page.evaluateJson(QStringLiteral("window.vtlMark === undefined")).toBool());
}

} // namespace
} // namespace vtl::test
