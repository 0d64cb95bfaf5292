// The moving map end to end: the simulator stand-in in its own process flies
// records over the window bus into the map window, whose real browser shows the
// recording page.

#include "MapWindowSupport.h"
#include "PageFixture.h"
#include "platform/WebBrowser.h"
#include "skyplot/MainWindow.h"
#include "skyplot/SimulatorConnection.h"
#include "skyplot/globals.h"
#include "support/TempInstallation.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QRegularExpression>
#include <cmath>
#include <gtest/gtest.h>

using namespace vtl;
using namespace std::chrono_literals;

namespace {

// This returns the recording page's list of recorded calls, in the order the page received them.
QJsonArray recordedCalls(platform::WebBrowser& browser) {
    return test::pageValue(browser, QStringLiteral("window.recordedCalls")).toArray();
}

} // namespace

TEST(MovingMap, StandInRecordsReachThePageAsPanRemoveAndDraw) {
    test::TempInstallation install(QStringLiteral("recording.html"));
    test::prepareForConnect(install);

    QProcess standIn;
    ASSERT_TRUE(test::startStandIn(standIn, {QStringLiteral("--count"), QStringLiteral("3"),
                                             QStringLiteral("--rate"), QStringLiteral("5")}));

    platform::WebBrowser* browser = nullptr;
    const auto options = test::mapWindowOptions(install, QStringLiteral("VtlSkyplotE2E"), browser);
    skyplot::TfrmMain_Skyplot window(options);
    window.show();
    window.btnSkyplotClick();
    ASSERT_TRUE(window.connection().IsConnected());

    ASSERT_TRUE(test::waitUntil([&] { return standIn.state() == QProcess::NotRunning; }, 30s));
    const QStringList output =
        QString::fromUtf8(standIn.readAllStandardOutput()).split(QLatin1Char('\n'));
    // The registration named the map window's own handle.
    EXPECT_TRUE(output.contains(QStringLiteral("registered %1").arg(window.windowHandle32())));
    const QStringList sent = output.filter(QStringLiteral("sent "));
    ASSERT_EQ(sent.size(), 3);

    // The flown track's calls aside, the first record also brings the zoom flown at.
    QJsonArray calls;
    // The track calls are dropped, because this test checks only pan, remove, draw and zoom.
    for (const QJsonValue& call : recordedCalls(*browser)) {
        if (!QRegularExpression(QStringLiteral("^(drawTrack|extendTrack|moveTrackEnd)\\("))
                 .match(call.toString())
                 .hasMatch()) {
            calls.append(call);
        }
    }
    // Ten calls are expected: three records of panTo, removePlane and drawPlaneMarker each, plus
    // map.setZoom(10) at index 3, right after the first record's three. Removing it leaves nine
    // calls in groups of three.
    ASSERT_EQ(calls.size(), 10) << QJsonDocument(calls).toJson().toStdString();
    EXPECT_EQ(calls[3].toString(), QStringLiteral("map.setZoom(10)"));
    calls.removeAt(3);
    const QRegularExpression pan(QString::fromLatin1(R"(^map\.panTo\(([-0-9.E]+),([-0-9.E]+)\)$)"));
    const QRegularExpression draw(QString::fromLatin1(
        R"re(^drawPlaneMarker\("(.*)plane(\d+)\.png","([-0-9.E]+)","([-0-9.E]+)","Aircraft"\)$)re"));
    for (int i = 0; i < 3; ++i) {
        const auto panned = pan.match(calls[3 * i].toString());
        ASSERT_TRUE(panned.hasMatch()) << calls[3 * i].toString().toStdString();
        EXPECT_EQ(calls[3 * i + 1].toString(), QStringLiteral("removePlane()"));
        const auto drawn = draw.match(calls[3 * i + 2].toString());
        ASSERT_TRUE(drawn.hasMatch()) << calls[3 * i + 2].toString().toStdString();
        // The icon address before "plane" must be the program's asset base address.
        EXPECT_EQ(drawn.captured(1), skyplot::AssetBaseUrl);

        // The stand-in said where it was and where it was heading.
        const QStringList fields = sent[i].split(QLatin1Char(' '));
        const double lat = fields[2].toDouble(), lon = fields[3].toDouble();
        const double heading = fields[4].toDouble();
        EXPECT_NEAR(panned.captured(1).toDouble(), lat, 1e-6);
        EXPECT_NEAR(panned.captured(2).toDouble(), lon, 1e-6);
        EXPECT_EQ(drawn.captured(3), panned.captured(1));
        EXPECT_EQ(drawn.captured(4), panned.captured(2));
        // The heading is rounded to the nearest ten degrees, and 360 wraps to 0. For example,
        // heading 347.6 rounds to 348, and (348 + 5) / 10 * 10 gives 350. Heading 356 gives (356 +
        // 5) / 10 * 10 = 360, and 360 % 360 = 0.
        const int expectedIcon = (static_cast<int>(std::lround(heading)) + 5) / 10 * 10 % 360;
        EXPECT_EQ(drawn.captured(2).toInt(), expectedIcon);
    }
}
