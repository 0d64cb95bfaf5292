#pragma once

// The page "Chart Coordinates": the chosen chart's name and size, the editor of
// its calibration, and the group "Test Chart:" that lays it over the map.

#include "shared/ChartCalibration.h"

#include <QGroupBox>
#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace vtl::chartmanager {

// The six calibration texts, laid out like the chart's edges: top above, left
// and right beside each other, bottom below, then the centre and "Save".
class CalibrationEditor : public QWidget {
    Q_OBJECT
public:
    explicit CalibrationEditor(QWidget* parent = nullptr);

    // The texts as typed, character for character.
    ChartCoordinates coordinates() const;
    void setCoordinates(const ChartCoordinates& coordinates);

    QLineEdit* edYMax = nullptr;
    QLineEdit* edXMin = nullptr;
    QLineEdit* edXMax = nullptr;
    QLineEdit* edYMin = nullptr;
    QLineEdit* edCLat = nullptr;
    QLineEdit* edCLon = nullptr;
    QPushButton* btnSaveMetaData = nullptr;
};

// "Test Chart:": opens the map page and loads, clears and zooms a chart's
// overlay on it. Everything but the open button waits for the page.
class TestChartGroup : public QGroupBox {
    Q_OBJECT
public:
    explicit TestChartGroup(QWidget* parent = nullptr);
    void enableTests();

    QPushButton* btnOpenSkyplot = nullptr;
    QPushButton* btnTest = nullptr;
    QPushButton* btnClear = nullptr;
    QToolButton* btnZoomInSkyplot = nullptr;
    QToolButton* btnZoomOutSkyplot = nullptr;
    QCheckBox* cbNoCenterSkyplot = nullptr;
    QCheckBox* cbNoZoomSkyplot = nullptr;

private:
    // Everything but the open button.
    void setTestsEnabled(bool enabled);
};

class ChartCoordsPage : public QWidget {
    Q_OBJECT
public:
    explicit ChartCoordsPage(QWidget* parent = nullptr);

    // Fills the editor from the chart's calibration file, "0" for what is
    // missing; the file is neither made nor changed.
    void loadCoordinates(const QString& chartPath);
    // Asks, then saves; a message when no chart is chosen (empty path).
    void confirmAndSave(const QString& chartPath);
    // Type "SEC" and the six texts into the chart's calibration file, the rest of
    // the file kept; a failure is reported and leaves the file as it was.
    void saveCoordinates(const QString& chartPath);

    QLabel* lbChartName = nullptr;
    QLabel* lbImgSize = nullptr;
    CalibrationEditor* editor = nullptr;
    TestChartGroup* testGroup = nullptr;
};

} // namespace vtl::chartmanager
