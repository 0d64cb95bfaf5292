#include "skyplot/NoticePanel.h"

#include <QFontMetrics>
#include <QLabel>
#include <gtest/gtest.h>

namespace vtl::skyplot {
namespace {

// Every text the map program puts in its notice panel must show whole: inside
// the panel's border and without being cut.
TEST(NoticePanel, EveryNoticeFitsInsideTheBorder) {
    const char* const notices[] = {
        "Only available within Norvane...",
        "Get Free Demo from Vantrelle...",
        "Shutting Down SKYPLOT...",
        "Stay On Top Enabled...",
        "Stay On Top Disabled...",
        "Please start X-Plane first!",
        "XPL file not found!",
        "Please install it first!",
        "See Skyplot PDF for details.",
        "Connecting to X-Plane...",
        "Unable to connect!",
        "Loading calibrated chart...",
        "Unable to locate chart!",
        "No calibration file found!",
        "Chart calibration is not valid!",
    };
    QWidget host;
    host.resize(600, 755);
    NoticePanel panel(&host);
    const auto* label = panel.findChild<QLabel*>(QStringLiteral("lbNorvaneOnly"));
    ASSERT_NE(label, nullptr);
    const QRect inside = panel.rect().adjusted(2, 2, -2, -2); // the white border
    for (const char* notice : notices) {
        SCOPED_TRACE(notice);
        panel.showText(QString::fromLatin1(notice));
        EXPECT_TRUE(inside.contains(label->geometry()));
        const QRect needed =
            QFontMetrics(label->font())
                .boundingRect(QRect(QPoint(0, 0), label->size()),
                              Qt::TextWordWrap | label->alignment(), label->text());
        EXPECT_LE(needed.width(), label->width());
        EXPECT_LE(needed.height(), label->height());
        EXPECT_EQ(label->geometry().left(), 72); // where the text always starts
    }
}

} // namespace
} // namespace vtl::skyplot
