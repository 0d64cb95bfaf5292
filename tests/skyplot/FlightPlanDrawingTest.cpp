#include "skyplot/FlightPlanDrawing.h"

#include <QLocale>
#include <clocale>
#include <gtest/gtest.h>

namespace vtl::skyplot {
namespace {

TEST(PlanCoordinateText, SixDecimalsFromTheStoredFloat) {
    struct Case {
        const char* fileText;
        const char* sixDecimals;
    } const cases[] = {
        {"47.449", "47.449001"},
        {"-122.309", "-122.308998"},
        {"47.023956", "47.023956"},
        {"-120.477417", "-120.477417"},
        {"43.564362", "43.564362"},
        {"-116.222748", "-116.222748"},
        {"0", "0.000000"},
        {"-33.94611", "-33.946110"},
        {"151.177222", "151.177216"},
        {"51.4775", "51.477501"},
    };
    for (const auto& c : cases) {
        const auto value = parsePlanNumber(QString::fromUtf8(c.fileText));
        ASSERT_TRUE(value) << c.fileText;
        EXPECT_EQ(planCoordinateText(*value).toStdString(), c.sixDecimals) << c.fileText;
    }
}

TEST(PlanCoordinateText, IgnoresTheUserLocale) {
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German));
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    EXPECT_EQ(planCoordinateText(-122.309f), QStringLiteral("-122.308998"));
    std::setlocale(LC_NUMERIC, "C");
    QLocale::setDefault(before);
}

TEST(PlanHemisphereText, LetterForTheSign) {
    struct Case {
        const char* text;
        const char* lat;
        const char* lon;
    } const cases[] = {
        {"-33.946110", "S33.946110", "W33.946110"},
        {"0.000000", "N0.000000", "E0.000000"},
        {"-122.308998", "S122.308998", "W122.308998"},
        {"151.177222", "N151.177222", "E151.177222"},
        {"47.449001", "N47.449001", "E47.449001"},
        {"-0.000000", "S0.000000", "W0.000000"},
        {"", "N", "E"},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(LatToText(text), QString::fromUtf8(c.lat)) << c.text;
        EXPECT_EQ(LonToText(text), QString::fromUtf8(c.lon)) << c.text;
    }
}

// The info text stands inside a script's string and shows as HTML: whatever an
// ident holds comes out as plain text, and plain idents exactly as they were.
TEST(WaypointInfo, IdentsShowAsTextWhateverTheyHold) {
    const struct {
        QString ident;
        QString shown;
    } cases[] = {
        {QStringLiteral("ELN"), QStringLiteral("ELN")},
        {QStringLiteral("A\"B"), QStringLiteral("A&quot;B")},
        {QStringLiteral("A\\B"), QStringLiteral("A\\\\B")},
        {QStringLiteral("two\nlines"), QStringLiteral("two\\nlines")},
        {QStringLiteral("sep") + QChar(0x2028), QStringLiteral("sep\\u2028")},
        {QStringLiteral("<b>x</b>"), QStringLiteral("&lt;b&gt;x&lt;/b&gt;")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ident.toStdString());
        EXPECT_EQ(BuildWaypointInfo(c.ident, QStringLiteral("N47.023956"),
                                    QStringLiteral("W120.477417"), 2, TWaypointKind::Waypoint),
                  QStringLiteral("<b>WAYPOINT [2]</b><br><br><b>IDENT:</b> ") + c.shown +
                      QStringLiteral("<br><b>LAT:</b> N47.023956<br><b>LON:</b> W120.477417"));
    }
}

} // namespace
} // namespace vtl::skyplot
