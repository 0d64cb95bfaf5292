#include "ChartManagerFixture.h"
#include "chartmanager/ChartViews.h"
#include "chartmanager/Pages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

namespace vtl::test {
namespace {

using chartmanager::ChartFileList;
using chartmanager::ChartView;
using chartmanager::FitView;
using chartmanager::kChartGrey;
using platform::MessageResult;
using platform::ScopedMessageBoxAnswerer;

class ViewerTest : public ChartManagerTest {
protected:
    void SetUp() override {
        ChartManagerTest::SetUp();
        writeChart("Alaska", "Anchorage.jpg", 300, 200);
        writeChart("Alaska", "Juneau.jpg", 50, 40);
        writeChart("Puget Sound", "Seattle.jpg", 64, 48);
        open();
        chooseFolder("Alaska");
    }

    ChartView* view() const { return child<ChartView>("imgChart"); }
    FitView* fitView() const { return child<FitView>("imgChartZoomToFit"); }
    QCheckBox* box(const char* name) const { return child<QCheckBox>(name); }
    bool enabled(const char* name) const { return child(name)->isEnabled(); }
    QString label(const char* name) const { return child<QLabel>(name)->text(); }

    void clickZoomToFit() { box("cbZoomToFit")->click(); }
};

TEST_F(ViewerTest, FolderListsItsChartsUncheckedWithNoneSelected) {
    ASSERT_EQ(list()->count(), 2);
    EXPECT_EQ(list()->item(0)->text(), QStringLiteral("Anchorage.jpg"));
    EXPECT_EQ(list()->item(1)->text(), QStringLiteral("Juneau.jpg"));
    for (int i = 0; i < list()->count(); ++i) {
        EXPECT_EQ(list()->item(i)->checkState(), Qt::Unchecked);
        EXPECT_FALSE(list()->item(i)->icon().isNull());
    }
    EXPECT_EQ(list()->currentRow(), -1);
    EXPECT_TRUE(list()->fileName().isEmpty());
}

TEST_F(ViewerTest, CheckAllAndClearAllKeepTheSelection) {
    chooseChart("Juneau.jpg");
    child<QPushButton>("btnSelectAll")->click();
    for (int i = 0; i < list()->count(); ++i) {
        EXPECT_EQ(list()->item(i)->checkState(), Qt::Checked);
    }
    EXPECT_EQ(list()->currentRow(), 1);
    child<QPushButton>("btnDeSelectAll")->click();
    for (int i = 0; i < list()->count(); ++i) {
        EXPECT_EQ(list()->item(i)->checkState(), Qt::Unchecked);
    }
    EXPECT_EQ(list()->currentRow(), 1);
}

TEST_F(ViewerTest, ChoosingAChartShowsItAtActualSize) {
    chooseChart("Anchorage.jpg");
    EXPECT_TRUE(view()->isVisible());
    EXPECT_FALSE(fitView()->isVisible());
    EXPECT_FALSE(child("pnlLoading")->isVisible());
    EXPECT_EQ(view()->bitmap().size(), QSize(300, 200));
    EXPECT_EQ(window->chartScale(), 1.0F);
    EXPECT_TRUE(enabled("btnZoomIn"));
    EXPECT_TRUE(enabled("btnZoomOut"));
    EXPECT_FALSE(enabled("btnZoomReset"));
    const QString path = chartPath("Alaska", "Anchorage.jpg");
    EXPECT_EQ(window->statusPanelText(1), path);
    const QString name =
        QStringLiteral("<FONT color=\"#0000FF\">File Name:</FONT><br><br>Anchorage.jpg");
    EXPECT_EQ(label("lbChartName"), name);
    EXPECT_EQ(label("lbChartNameZoom"), name);
    const QString size = chartmanager::chartSizeText(300, 200, QFileInfo(path).size());
    EXPECT_EQ(label("lbImgSize"), size);
    EXPECT_EQ(label("lbImgSizeZoom"), size);
}

TEST_F(ViewerTest, SizeTextOfAPictureInOneAndAHalfMegabytes) {
    EXPECT_EQ(
        chartmanager::chartSizeText(640, 480, 1572864),
        QStringLiteral("<FONT color=\"#0000FF\">File Size:</FONT><br><br>640 x 480 (1.50 MB)"));
    QByteArray bytes = makeJpeg(640, 480);
    ASSERT_LT(bytes.size(), 1572864);
    bytes.append(QByteArray(1572864 - bytes.size(), '\0'));
    writeFile(chartPath("Alaska", "Large.jpg"), bytes);
    chooseFolder("Alaska");
    chooseChart("Large.jpg");
    EXPECT_TRUE(label("lbImgSize").endsWith(QStringLiteral("640 x 480 (1.50 MB)")))
        << label("lbImgSize").toStdString();
}

TEST_F(ViewerTest, GetChartFileSizeOfMissingAndPresentFiles) {
    EXPECT_EQ(chartmanager::GetChartFileSize(chartPath("Alaska", "None.jpg")), 0);
    EXPECT_EQ(chartmanager::GetChartFileSize(root.filePath("Alaska")), 0);
    EXPECT_EQ(chartmanager::GetChartFileSize(chartPath("Alaska", "Juneau.jpg")),
              QFileInfo(chartPath("Alaska", "Juneau.jpg")).size());
}

// A chart that cannot be decoded leaves the grey bitmap of the chart before,
// sets the labels and the status bar, keeps the zoom buttons and is reported.
struct BadChart {
    const char* name;
    std::function<void(ViewerTest&, const QString& path)> spoil;
    const char* sizeEnding;
};

TEST_F(ViewerTest, ChartThatCannotBeDecodedIsReportedAndTheProgramGoesOn) {
    const std::vector<BadChart> cases = {
        {"Damaged.jpg",
         [](ViewerTest&, const QString& path) {
             QByteArray bytes = makeJpeg(64, 64);
             writeFile(path, bytes.left(bytes.size() / 3));
         },
         "50 x 40 ("},
        {"Deleted.jpg", [](ViewerTest&, const QString& path) { QFile::remove(path); },
         "50 x 40 (0.00 MB)"},
        {"Text.jpg", [](ViewerTest&, const QString& path) { writeFile(path, "not a picture"); },
         "50 x 40 (0.00 MB)"},
    };
    for (const BadChart& c : cases) {
        const QString path = chartPath("Alaska", QString::fromLatin1(c.name));
        writeFile(path, makeJpeg(8, 8));
        chooseFolder("Alaska");
        chooseChart("Juneau.jpg");
        ASSERT_EQ(view()->bitmap().size(), QSize(50, 40));
        c.spoil(*this, path);
        ScopedMessageBoxAnswerer answerer(
            [](const platform::MessageBoxRequest&) { return MessageResult::Ok; });
        chooseChart(QString::fromLatin1(c.name));
        ASSERT_EQ(answerer.requests().size(), 1U) << c.name;
        EXPECT_FALSE(answerer.requests().front().text.isEmpty()) << c.name;
        EXPECT_EQ(window->statusPanelText(1), path) << c.name;
        EXPECT_TRUE(label("lbChartName").endsWith(QString::fromLatin1(c.name))) << c.name;
        EXPECT_TRUE(label("lbImgSizeZoom").contains(QString::fromLatin1(c.sizeEnding)))
            << c.name << " " << label("lbImgSizeZoom").toStdString();
        EXPECT_EQ(view()->bitmapSize(), QSize(50, 40)) << c.name;
        EXPECT_TRUE(view()->isGrey()) << c.name;
        EXPECT_EQ(
            view()->viewport()->grab().toImage().pixel(view()->imageOrigin() + QPoint(10, 10)),
            kChartGrey)
            << c.name;
        EXPECT_TRUE(enabled("btnZoomIn")) << c.name;
        EXPECT_TRUE(enabled("btnZoomOut")) << c.name;
        EXPECT_FALSE(child("pnlLoading")->isVisible()) << c.name;
        EXPECT_TRUE(window->isVisible()) << c.name;
        QFile::remove(path);
    }
}

TEST_F(ViewerTest, ChartThatCannotBeDecodedInTheFitViewKeepsTheButtonsDisabled) {
    const QString path = chartPath("Alaska", "Damaged.jpg");
    const QByteArray bytes = makeJpeg(64, 64);
    writeFile(path, bytes.left(bytes.size() / 3));
    chooseFolder("Alaska");
    chooseChart("Juneau.jpg");
    clickZoomToFit();
    ScopedMessageBoxAnswerer answerer(
        [](const platform::MessageBoxRequest&) { return MessageResult::Ok; });
    chooseChart("Damaged.jpg");
    EXPECT_EQ(answerer.requests().size(), 1U);
    // The fit view stays on top and shows the grey, not the chart before.
    EXPECT_TRUE(fitView()->isVisible());
    EXPECT_TRUE(fitView()->isGrey());
    EXPECT_EQ(fitView()->grab().toImage().pixel(5, 5), kChartGrey);
    for (const char* name : {"btnZoomReset", "btnZoomIn", "btnZoomOut"}) {
        EXPECT_FALSE(enabled(name)) << name;
    }
    EXPECT_EQ(window->statusPanelText(1), path);
}

TEST_F(ViewerTest, FolderChangeKeepsTheViewsAndLabels) {
    chooseChart("Anchorage.jpg");
    const QString name = label("lbChartName");
    chooseFolder("Puget Sound");
    EXPECT_EQ(list()->currentRow(), -1);
    ASSERT_EQ(list()->count(), 1);
    EXPECT_EQ(list()->item(0)->text(), QStringLiteral("Seattle.jpg"));
    EXPECT_EQ(view()->bitmap().size(), QSize(300, 200));
    EXPECT_TRUE(view()->isVisible());
    EXPECT_EQ(label("lbChartName"), name);
}

TEST_F(ViewerTest, ZoomToFitBeforeAnyChartBothWays) {
    clickZoomToFit();
    EXPECT_TRUE(fitView()->isVisible());
    EXPECT_FALSE(view()->isVisible());
    for (const char* name : {"btnZoomReset", "btnZoomIn", "btnZoomOut"}) {
        EXPECT_FALSE(enabled(name)) << name;
    }
    clickZoomToFit();
    EXPECT_TRUE(view()->isVisible());
    EXPECT_FALSE(fitView()->isVisible());
    EXPECT_TRUE(view()->bitmap().isNull());
    EXPECT_TRUE(enabled("btnZoomIn"));
    EXPECT_TRUE(enabled("btnZoomOut"));
    EXPECT_FALSE(enabled("btnZoomReset"));
    EXPECT_EQ(window->chartScale(), 1.0F);
}

TEST_F(ViewerTest, ZoomToFitAfterAChartBothWaysSharesThePixels) {
    chooseChart("Anchorage.jpg");
    child<QToolButton>("btnZoomIn")->click();
    clickZoomToFit();
    EXPECT_TRUE(fitView()->isVisible());
    EXPECT_FALSE(view()->isVisible());
    EXPECT_EQ(fitView()->bitmap().size(), QSize(300, 200));
    // The fit view holds no copy of its own.
    EXPECT_EQ(fitView()->bitmap().constBits(), view()->bitmap().constBits());
    for (const char* name : {"btnZoomReset", "btnZoomIn", "btnZoomOut"}) {
        EXPECT_FALSE(enabled(name)) << name;
    }
    chooseChart("Juneau.jpg");
    EXPECT_TRUE(fitView()->isVisible());
    EXPECT_EQ(fitView()->bitmap().size(), QSize(50, 40));
    // Stretched over the whole chart area, whatever the chart's proportions.
    EXPECT_EQ(fitView()->size(), child("pnlChart")->size());
    EXPECT_EQ(fitView()->stretched().size(), fitView()->size());
    for (const char* name : {"btnZoomReset", "btnZoomIn", "btnZoomOut"}) {
        EXPECT_FALSE(enabled(name)) << name;
    }
    clickZoomToFit();
    EXPECT_TRUE(view()->isVisible());
    EXPECT_FALSE(fitView()->isVisible());
    EXPECT_EQ(window->chartScale(), 1.0F);
    EXPECT_TRUE(enabled("btnZoomIn"));
    EXPECT_FALSE(enabled("btnZoomReset"));
}

TEST_F(ViewerTest, ZoomButtonsStepAndEscResets) {
    chooseChart("Anchorage.jpg");
    child<QToolButton>("btnZoomIn")->click();
    EXPECT_FLOAT_EQ(window->chartScale(), 1.1F);
    EXPECT_FLOAT_EQ(view()->scale(), 1.1F);
    EXPECT_TRUE(enabled("btnZoomReset"));
    QTest::keyClick(view(), Qt::Key_Escape);
    EXPECT_EQ(window->chartScale(), 1.0F);
    EXPECT_FALSE(enabled("btnZoomReset"));
    child<QToolButton>("btnZoomOut")->click();
    EXPECT_FLOAT_EQ(window->chartScale(), 0.9F);
    child<QToolButton>("btnZoomReset")->click();
    EXPECT_EQ(window->chartScale(), 1.0F);
}

TEST_F(ViewerTest, EscResetsWhicheverControlHasTheFocus) {
    chooseChart("Anchorage.jpg");
    for (QWidget* focused : {static_cast<QWidget*>(view()), static_cast<QWidget*>(list()),
                             child("cbCalibCharts"), static_cast<QWidget*>(box("cbCenterImage"))}) {
        window->btnZoomInClick();
        window->btnZoomInClick();
        ASSERT_FLOAT_EQ(window->chartScale(), 1.2F);
        QTest::keyClick(focused, Qt::Key_Escape);
        EXPECT_EQ(window->chartScale(), 1.0F) << focused->objectName().toStdString();
        EXPECT_FALSE(enabled("btnZoomReset")) << focused->objectName().toStdString();
    }
}

TEST_F(ViewerTest, EscResetsInTheFitViewToo) {
    chooseChart("Anchorage.jpg");
    window->btnZoomInClick();
    clickZoomToFit();
    QTest::keyClick(window.get(), Qt::Key_Escape);
    EXPECT_EQ(window->chartScale(), 1.0F);
    EXPECT_FALSE(enabled("btnZoomReset"));
}

TEST_F(ViewerTest, CenterImagePlacesASmallChartInTheMiddle) {
    chooseChart("Juneau.jpg");
    EXPECT_EQ(view()->horizontalScrollBar()->height(), 17);
    EXPECT_EQ(view()->verticalScrollBar()->width(), 17);
    const QSize port = view()->viewport()->size();
    EXPECT_TRUE(view()->centered());
    EXPECT_EQ(view()->imageOrigin(), QPoint((port.width() - 50) / 2, (port.height() - 40) / 2));
    box("cbCenterImage")->click();
    EXPECT_FALSE(view()->centered());
    EXPECT_EQ(view()->imageOrigin(), QPoint(0, 0));
    // The box's state is applied again when the next chart is chosen.
    chooseChart("Anchorage.jpg");
    EXPECT_FALSE(view()->centered());
}

TEST_F(ViewerTest, ZoomToolsPanelMovesByItsCaptionAndCollapses) {
    chooseChart("Anchorage.jpg");
    QWidget* panel = child("pnlZoomTools");
    QWidget* caption = child("pnlZoomToolsCaption");
    QWidget* area = child("pnlChart");
    // Dragged by its caption far past the right edge: back 22 pixels inside.
    const QPoint grab(30, 10);
    QTest::mousePress(caption, Qt::LeftButton, Qt::NoModifier, grab);
    const QPoint far = grab + QPoint(area->width(), 40);
    QMouseEvent move(QEvent::MouseMove, QPointF(far), caption->mapToGlobal(QPointF(far)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(caption, &move);
    QTest::mouseRelease(caption, Qt::LeftButton, Qt::NoModifier, far);
    EXPECT_EQ(area->width() - (panel->x() + panel->width()), 22);
    EXPECT_EQ(panel->y(), 45);

    child<QToolButton>("btnZoomToolsCollapse")->click();
    EXPECT_EQ(panel->height(), 20);
    EXPECT_FALSE(child("btnZoomIn")->isVisible());
    child<QToolButton>("btnZoomToolsCollapse")->click();
    EXPECT_EQ(panel->height(), 180);
    EXPECT_TRUE(child("btnZoomIn")->isVisible());
}

struct KeyCase {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    float expected;
};

TEST_F(ViewerTest, KeypadKeysZoomAndMainKeyboardKeysDoNot) {
    chooseChart("Anchorage.jpg");
    const std::vector<KeyCase> cases = {
        {"keypad plus", Qt::Key_Plus, Qt::KeypadModifier, 1.1F},
        {"keypad minus", Qt::Key_Minus, Qt::KeypadModifier, 0.9F},
        {"main plus", Qt::Key_Plus, Qt::NoModifier, 1.0F},
        {"main minus", Qt::Key_Minus, Qt::NoModifier, 1.0F},
    };
    for (const KeyCase& c : cases) {
        window->btnZoomResetClick();
        QTest::keyClick(view(), c.key, c.modifiers);
        EXPECT_FLOAT_EQ(window->chartScale(), c.expected) << c.name;
    }
}

TEST_F(ViewerTest, WheelZoomsInAndOut) {
    chooseChart("Anchorage.jpg");
    const QPointF at(20, 20);
    const auto wheel = [&](int delta) {
        QWheelEvent event(at, view()->viewport()->mapToGlobal(at), QPoint(), QPoint(0, delta),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(view()->viewport(), &event);
    };
    wheel(120);
    EXPECT_FLOAT_EQ(window->chartScale(), 1.1F);
    wheel(-120);
    wheel(-120);
    EXPECT_FLOAT_EQ(window->chartScale(), 0.9F);
}

struct MouseCase {
    const char* name;
    Qt::MouseButton button;
    Qt::KeyboardModifiers modifiers;
    float expectedScale;
    bool pans;
};

TEST_F(ViewerTest, MouseClicksZoomAndAPlainLeftDragPans) {
    writeChart("Alaska", "Wide.jpg", 3000, 2500);
    chooseFolder("Alaska");
    chooseChart("Wide.jpg");
    const std::vector<MouseCase> cases = {
        {"shift and left zooms in", Qt::LeftButton, Qt::ShiftModifier, 1.1F, false},
        {"shift and right zooms out", Qt::RightButton, Qt::ShiftModifier, 0.9F, false},
        {"plain right does nothing", Qt::RightButton, Qt::NoModifier, 1.0F, false},
        {"plain left drags", Qt::LeftButton, Qt::NoModifier, 1.0F, true},
        {"left with ctrl does not drag", Qt::LeftButton, Qt::ControlModifier, 1.0F, false},
    };
    QWidget* port = view()->viewport();
    for (const MouseCase& c : cases) {
        window->btnZoomResetClick();
        view()->scrollBy(-100000, -100000);
        const QPoint start(300, 300);
        const QPoint end(260, 230);
        QTest::mousePress(port, c.button, c.modifiers, start);
        EXPECT_EQ(window->panning(), c.pans) << c.name;
        QMouseEvent move(QEvent::MouseMove, QPointF(end), port->mapToGlobal(QPointF(end)),
                         Qt::NoButton, c.button, c.modifiers);
        QCoreApplication::sendEvent(port, &move);
        QTest::mouseRelease(port, c.button, c.modifiers, end);
        EXPECT_FALSE(window->panning()) << c.name;
        EXPECT_FLOAT_EQ(window->chartScale(), c.expectedScale) << c.name;
        const QPoint expectedScroll = c.pans ? start - end : QPoint(0, 0);
        EXPECT_EQ(view()->scrollPosition(), expectedScroll) << c.name;
    }
}

TEST_F(ViewerTest, KeepZoomToolsInViewBringsThePanelBack) {
    chooseChart("Anchorage.jpg");
    QWidget* panel = child("pnlZoomTools");
    QWidget* area = child("pnlChart");
    struct Case {
        const char* name;
        bool fit;
        std::function<QPoint()> drop;
        std::function<void()> check;
    };
    const int areaW = area->width();
    const int areaH = area->height();
    const std::vector<Case> cases = {
        {"past the right edge, actual size", false, [&] { return QPoint(areaW - 50, 100); },
         [&] {
             EXPECT_EQ(areaW - (panel->x() + panel->width()), 22);
             EXPECT_EQ(panel->y(), 100);
         }},
        {"past the right edge, fit", true, [&] { return QPoint(areaW - 50, 100); },
         [&] { EXPECT_EQ(areaW - (panel->x() + panel->width()), 5); }},
        {"past the bottom edge, actual size", false, [&] { return QPoint(100, areaH - 10); },
         [&] { EXPECT_EQ(areaH - (panel->y() + panel->height()), 22); }},
        {"past the left edge", false, [&] { return QPoint(-40, 100); },
         [&] {
             EXPECT_EQ(panel->x(), 5);
             EXPECT_EQ(panel->y(), 100);
         }},
        {"past the top edge", true, [&] { return QPoint(100, -30); },
         [&] {
             EXPECT_EQ(panel->y(), 5);
             EXPECT_EQ(panel->x(), 100);
         }},
        {"inside stays", false, [&] { return QPoint(200, 150); },
         [&] { EXPECT_EQ(panel->pos(), QPoint(200, 150)); }},
    };
    for (const Case& c : cases) {
        if (box("cbZoomToFit")->isChecked() != c.fit) {
            clickZoomToFit();
        }
        panel->move(c.drop());
        window->pnlZoomToolsEndMoveSize();
        SCOPED_TRACE(c.name);
        c.check();
    }
}

} // namespace
} // namespace vtl::test
