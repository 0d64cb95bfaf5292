#include "skyplot/FlightPlanDrawing.h"

#include <gtest/gtest.h>

namespace vtl::skyplot {
namespace {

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
