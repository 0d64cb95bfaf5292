#include "chartmanager/ChartCoordsPage.h"

#include "chartmanager/Messages.h"
#include "chartmanager/Pages.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <initializer_list>

namespace vtl::chartmanager {

namespace {

QLineEdit* edit(QWidget* parent, const char* name, const QString& label, QGridLayout* grid, int row,
                int column, int span) {
    auto* caption = new QLabel(label, parent);
    caption->setStyleSheet(QStringLiteral("color: #0000FF;"));
    auto* field = new QLineEdit(parent);
    field->setObjectName(QString::fromLatin1(name));
    field->setAccessibleName(label);
    caption->setBuddy(field);
    auto* cell = new QVBoxLayout;
    cell->setSpacing(1);
    cell->addWidget(caption);
    cell->addWidget(field);
    const Qt::Alignment align = span == 2 ? Qt::AlignHCenter : Qt::Alignment();
    grid->addLayout(cell, row, column, 1, span, align);
    return field;
}

} // namespace

CalibrationEditor::CalibrationEditor(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("pnlChartCoords"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setVerticalSpacing(6);
    edYMax = edit(this, "edYMax", QStringLiteral("ymax (Top):"), grid, 0, 0, 2);
    edXMin = edit(this, "edXMin", QStringLiteral("xmin (Left):"), grid, 1, 0, 1);
    edXMax = edit(this, "edXMax", QStringLiteral("xmax (Right):"), grid, 1, 1, 1);
    edYMin = edit(this, "edYMin", QStringLiteral("ymin (Bottom):"), grid, 2, 0, 2);
    edCLat = edit(this, "edCLat", QStringLiteral("clat (Center Lat):"), grid, 3, 0, 1);
    edCLon = edit(this, "edCLon", QStringLiteral("clon (Center Lon):"), grid, 3, 1, 1);
    for (QLineEdit* centred : {edYMax, edYMin}) {
        centred->setFixedWidth(92);
    }
    btnSaveMetaData = makeButton(this, "btnSaveMetaData", QStringLiteral("Save"));
    grid->addWidget(btnSaveMetaData, 4, 0, 1, 2, Qt::AlignHCenter);
}

ChartCoordinates CalibrationEditor::coordinates() const {
    return {.xMin = edXMin->text(),
            .xMax = edXMax->text(),
            .yMin = edYMin->text(),
            .yMax = edYMax->text(),
            .cLat = edCLat->text(),
            .cLon = edCLon->text()};
}

void CalibrationEditor::setCoordinates(const ChartCoordinates& coordinates) {
    edXMin->setText(coordinates.xMin);
    edXMax->setText(coordinates.xMax);
    edYMin->setText(coordinates.yMin);
    edYMax->setText(coordinates.yMax);
    edCLat->setText(coordinates.cLat);
    edCLon->setText(coordinates.cLon);
    // The start of each text shows, however long it is.
    for (QLineEdit* field : {edXMin, edXMax, edYMin, edYMax, edCLat, edCLon}) {
        field->setCursorPosition(0);
    }
}

TestChartGroup::TestChartGroup(QWidget* parent) : QGroupBox(QStringLiteral("Test Chart:"), parent) {
    setObjectName(QStringLiteral("AdvGroupBox1"));
    auto* grid = new QGridLayout(this);
    btnOpenSkyplot = makeButton(this, "btnOpenSkyplot", QStringLiteral("Open Google Map"));
    btnOpenSkyplot->setFixedSize(131, 23);
    grid->addWidget(btnOpenSkyplot, 0, 0, 1, 2, Qt::AlignHCenter);
    btnTest = makeButton(this, "btnTest", QStringLiteral("Load"));
    btnClear = makeButton(this, "btnClear", QStringLiteral("Clear"));
    grid->addWidget(btnTest, 1, 0);
    grid->addWidget(btnClear, 2, 0);
    btnZoomInSkyplot =
        makeZoomButton(this, "btnZoomInSkyplot", QStringLiteral("Map Zoom In"), "zoom_in.png");
    btnZoomOutSkyplot =
        makeZoomButton(this, "btnZoomOutSkyplot", QStringLiteral("Map Zoom Out"), "zoom_out.png");
    for (QToolButton* zoom : {btnZoomInSkyplot, btnZoomOutSkyplot}) {
        zoom->setFixedSize(32, 28);
    }
    grid->addWidget(btnZoomInSkyplot, 1, 1, Qt::AlignHCenter);
    grid->addWidget(btnZoomOutSkyplot, 2, 1, Qt::AlignHCenter);
    cbNoCenterSkyplot = new QCheckBox(QStringLiteral("Don't Center On Load"), this);
    cbNoCenterSkyplot->setObjectName(QStringLiteral("cbNoCenterSkyplot"));
    cbNoZoomSkyplot = new QCheckBox(QStringLiteral("Don't Zoom On Load"), this);
    cbNoZoomSkyplot->setObjectName(QStringLiteral("cbNoZoomSkyplot"));
    grid->addWidget(cbNoCenterSkyplot, 3, 0, 1, 2);
    grid->addWidget(cbNoZoomSkyplot, 4, 0, 1, 2);
    setTestsEnabled(false);
}

void TestChartGroup::enableTests() {
    setTestsEnabled(true);
}

void TestChartGroup::setTestsEnabled(bool enabled) {
    const std::initializer_list<QWidget*> tests = {
        btnTest, btnClear, btnZoomInSkyplot, btnZoomOutSkyplot, cbNoCenterSkyplot, cbNoZoomSkyplot};
    for (QWidget* test : tests) {
        test->setEnabled(enabled);
    }
}

ChartCoordsPage::ChartCoordsPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("nbpChartCoords"));
    auto* layout = new QVBoxLayout(this);
    auto* details = new QGroupBox(QStringLiteral("Chart Details:"), this);
    details->setObjectName(QStringLiteral("gbChartDetails"));
    auto* detailsLayout = new QVBoxLayout(details);
    lbChartName = makeChartLabel(details, "lbChartName", kChartNameHeading);
    lbImgSize = makeChartLabel(details, "lbImgSize", kImgSizeHeading);
    detailsLayout->addWidget(lbChartName);
    detailsLayout->addWidget(lbImgSize);
    layout->addWidget(details);
    editor = new CalibrationEditor(this);
    layout->addWidget(editor);
    testGroup = new TestChartGroup(this);
    layout->addWidget(testGroup);
    layout->addStretch(1);

    // Tab order: the four edges, the centre, "Save", then the two groups.
    QWidget* order[] = {editor->edYMax,          editor->edXMin, editor->edXMax,
                        editor->edYMin,          editor->edCLat, editor->edCLon,
                        editor->btnSaveMetaData, details,        testGroup->btnOpenSkyplot};
    for (std::size_t i = 1; i < std::size(order); ++i) {
        setTabOrder(order[i - 1], order[i]);
    }
}

void ChartCoordsPage::loadCoordinates(const QString& chartPath) {
    editor->setCoordinates(readChartCoordinates(chartCalibrationPath(chartPath)));
}

void ChartCoordsPage::confirmAndSave(const QString& chartPath) {
    if (chartPath.isEmpty()) {
        showInformation(window(), kNoChartSelected);
        return;
    }
    if (askYesNo(window(), QStringLiteral("Save Chart Meta Data?"))) {
        saveCoordinates(chartPath);
    }
}

void ChartCoordsPage::saveCoordinates(const QString& chartPath) {
    const QString calibration = chartCalibrationPath(chartPath);
    if (!writeChartCoordinates(calibration, editor->coordinates())) {
        reportUnwritable(calibration);
    }
}

} // namespace vtl::chartmanager
