#include "ChartManagerFixture.h"
#include "chartmanager/ChartViews.h"
#include "chartmanager/NavigationBar.h"
#include "chartmanager/Pages.h"
#include "chartmanager/globals.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QLabel>
#include <QSpinBox>

namespace vtl::test {
namespace {

using chartmanager::NavigationBar;

TEST_F(ChartManagerTest, WindowStartsWithCaptionSizeAndThreePages) {
    auto& form = open();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Vantrelle Chart Manager - Version 1.1"));
    EXPECT_EQ(form.size(), QSize(1024, 768));
    EXPECT_EQ(form.minimumSize(), QSize(1024, 768));
    auto* navbar = child<NavigationBar>("navbarChartManager");
    ASSERT_NE(navbar, nullptr);
    EXPECT_EQ(navbar->width(), 218);
    EXPECT_EQ(navbar->activePageIndex(), 0);
    const QStringList captions = {QStringLiteral("Load & View Chart"),
                                  QStringLiteral("Chart Coordinates"),
                                  QStringLiteral("Chart Zoom Settings")};
    ASSERT_EQ(navbar->pageCount(), captions.size());
    for (int i = 0; i < captions.size(); ++i) {
        EXPECT_EQ(navbar->pageCaption(i), captions[i]);
    }
}

TEST_F(ChartManagerTest, ChartAreaStartsWithOnlyTheZoomToolsShown) {
    open();
    EXPECT_FALSE(child("imgChart")->isVisible());
    EXPECT_FALSE(child("imgChartZoomToFit")->isVisible());
    EXPECT_FALSE(child("pnlSkyplot")->isVisible());
    EXPECT_FALSE(child("pnlLoading")->isVisible());
    EXPECT_TRUE(child("pnlZoomTools")->isVisible());
    EXPECT_EQ(child("pnlZoomTools")->geometry(), QRect(5, 5, 115, 180));
    for (const char* name : {"btnZoomReset", "btnZoomIn", "btnZoomOut"}) {
        EXPECT_FALSE(child(name)->isEnabled()) << name;
    }
    auto* seZoom = child<QSpinBox>("seZoom");
    ASSERT_NE(seZoom, nullptr);
    EXPECT_FALSE(seZoom->isVisible());
    EXPECT_EQ(seZoom->value(), 10);
    EXPECT_EQ(seZoom->minimum(), 1);
    EXPECT_EQ(seZoom->maximum(), 20);
}

TEST_F(ChartManagerTest, StatusBarCarriesTheYearAndTheChartRootIsTheAppFolder) {
    auto& form = open();
    EXPECT_TRUE(form.statusPanelText(0).contains(QDate::currentDate().toString("yyyy")));
    EXPECT_TRUE(form.statusPanelText(1).isEmpty());
    EXPECT_EQ(chartmanager::AppFolder, root.path() + QLatin1Char('/'));
}

TEST_F(ChartManagerTest, FolderComboListsTheChartFoldersWithNoneChosen) {
    QDir().mkpath(root.filePath("Puget Sound"));
    QDir().mkpath(root.filePath("Alaska"));
    QDir().mkpath(root.filePath(".hidden"));
    open();
    auto* combo = child<QComboBox>("cbCalibCharts");
    ASSERT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->itemText(0), QStringLiteral("Alaska"));
    EXPECT_EQ(combo->itemText(1), QStringLiteral("Puget Sound"));
    EXPECT_EQ(combo->currentIndex(), -1);
    EXPECT_TRUE(combo->currentText().isEmpty());
}

TEST_F(ChartManagerTest, LoadingNoticeStaysCentredThroughResizes) {
    auto& form = open();
    const QList<QSize> sizes = {QSize(1024, 768), QSize(1301, 977), QSize(1500, 1000),
                                QSize(1024, 768)};
    for (const QSize& size : sizes) {
        form.resize(size);
        QCoreApplication::processEvents();
        QWidget* area = child("pnlChart");
        QWidget* notice = child("pnlLoading");
        EXPECT_EQ(notice->size(), QSize(215, 46));
        EXPECT_EQ(notice->x(), area->width() / 2 - 215 / 2) << size.width();
        EXPECT_EQ(notice->y(), area->height() / 2 - 46 / 2) << size.height();
        EXPECT_EQ(child("imgChart")->geometry(), area->rect());
    }
}

TEST_F(ChartManagerTest, ChartLabelsStartWithTheirHeadings) {
    open();
    const QString name = QStringLiteral("<FONT color=\"#0000FF\">File Name:</FONT><br><br>");
    const QString size = QStringLiteral("<FONT color=\"#0000FF\">File Size:</FONT><br><br>");
    EXPECT_EQ(child<QLabel>("lbChartName")->text(), name);
    EXPECT_EQ(child<QLabel>("lbChartNameZoom")->text(), name);
    EXPECT_EQ(child<QLabel>("lbImgSize")->text(), size);
    EXPECT_EQ(child<QLabel>("lbImgSizeZoom")->text(), size);
}

} // namespace
} // namespace vtl::test
