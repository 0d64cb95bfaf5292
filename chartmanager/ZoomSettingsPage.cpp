#include "chartmanager/ZoomSettingsPage.h"

#include "chartmanager/Messages.h"
#include "chartmanager/Pages.h"
#include "platform/ProfileFile.h"
#include "shared/ChartCalibration.h"

#include <QDebug>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>
#include <optional>

namespace vtl::chartmanager {

namespace {

const QString kNoSingleChart =
    QStringLiteral("No single chart selected in the \"Load && View Chart\" list!");
const QString kNoCheckedCharts = QStringLiteral("No checked JPG images in the file list!");
const QString kNoCalibrationFile = QStringLiteral("No calibration file found!");

// A custom zoom goes only into a calibration that exists: a file holding the
// zoom alone would place no chart, and the user would think it calibrated.
bool hasCalibrationFile(const QString& chartPath) {
    return QFileInfo(chartCalibrationPath(chartPath)).isFile();
}

// The charts a batch left out, for its closing message; the first few by name.
QString leftOutNote(const QStringList& charts) {
    constexpr qsizetype kNamed = 10;
    QStringList names;
    for (const QString& chart : charts.first(std::min(charts.size(), kNamed))) {
        names.append(QFileInfo(chart).fileName());
    }
    if (charts.size() > kNamed) {
        names.append(QStringLiteral("..."));
    }
    return QStringLiteral("Not set for %1 chart(s) without a calibration file:\r\n%2")
        .arg(charts.size())
        .arg(names.join(QStringLiteral("\r\n")));
}

QLabel* note(QWidget* parent, const char* name, const QString& text) {
    QLabel* label = makeChartLabel(parent, name, text);
    label->setStyleSheet(QStringLiteral("color: grey;"));
    return label;
}

QSpinBox* zoomSpin(QWidget* parent, const char* name) {
    auto* spin = new QSpinBox(parent);
    spin->setObjectName(QString::fromLatin1(name));
    spin->setRange(ZoomSettingsPage::kCustomZoomMin, ZoomSettingsPage::kCustomZoomMax);
    spin->setSingleStep(1);
    spin->setValue(ZoomSettingsPage::kCustomZoomStart);
    spin->setAccessibleName(QStringLiteral("Custom Zoom:"));
    return spin;
}

// "Custom Zoom:" in blue above the spin edit, the button beside it.
void addZoomRow(QGridLayout* grid, int row, QSpinBox* spin, QPushButton* save) {
    auto* caption = new QLabel(QStringLiteral("Custom Zoom:"), spin->parentWidget());
    caption->setStyleSheet(QStringLiteral("color: #0000FF;"));
    caption->setBuddy(spin);
    grid->addWidget(caption, row, 0, 1, 2);
    grid->addWidget(spin, row + 1, 0);
    grid->addWidget(save, row + 1, 1);
}

} // namespace

ZoomSettingsPage::ZoomSettingsPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("nbpZoomSettings"));
    auto* layout = new QVBoxLayout(this);

    auto* single = new QGroupBox(QStringLiteral("Single File"), this);
    single->setObjectName(QStringLiteral("gbSingleFile"));
    auto* singleGrid = new QGridLayout(single);
    lbChartNameZoom = makeChartLabel(single, "lbChartNameZoom", kChartNameHeading);
    lbImgSizeZoom = makeChartLabel(single, "lbImgSizeZoom", kImgSizeHeading);
    singleGrid->addWidget(lbChartNameZoom, 0, 0, 1, 2);
    singleGrid->addWidget(lbImgSizeZoom, 1, 0, 1, 2);
    singleGrid->addWidget(
        note(single, "lbSingleZoomNote",
             QStringLiteral("The <b>Custom Zoom</b> setting (optional) allows you to specify a "
                            "zoom level when initially loading this chart via the Skyplot \"Load "
                            "Calibrated Chart\" dialog. Google Maps Zoom levels range from 0-19 "
                            "(zero = fully zoomed out).")),
        2, 0, 1, 2);
    seCustomZoom = zoomSpin(single, "seCustomZoom");
    btnSaveCustomZoom = makeButton(single, "btnSaveCustomZoom", QStringLiteral("Save"));
    addZoomRow(singleGrid, 3, seCustomZoom, btnSaveCustomZoom);
    singleGrid->addWidget(
        note(single, "lbRemoveCustomZoom",
             QStringLiteral("You can also remove the <B>Custom Zoom</B> level setting (if one "
                            "exists) from the currently loaded chart.")),
        5, 0, 1, 2);
    btnRemoveCustomZoom = makeButton(single, "btnRemoveCustomZoom", QStringLiteral("Remove"));
    singleGrid->addWidget(btnRemoveCustomZoom, 6, 1);
    layout->addWidget(single);

    auto* batch = new QGroupBox(QStringLiteral("Batch Process"), this);
    batch->setObjectName(QStringLiteral("gbBatchProcess"));
    auto* batchGrid = new QGridLayout(batch);
    batchGrid->addWidget(
        note(batch, "lbBatchNote",
             QStringLiteral("A <b>Custom Zoom</b> setting can also be adjusted for multiple "
                            "charts. Select them by checking the boxes on the <b>Load & View "
                            "Chart</b> panel and use this button to batch process the files.")),
        0, 0, 1, 2);
    seCustomZoomBatch = zoomSpin(batch, "seCustomZoomBatch");
    btnSaveCustomZoomBatch = makeButton(batch, "btnSaveCustomZoomBatch", QStringLiteral("Save"));
    addZoomRow(batchGrid, 1, seCustomZoomBatch, btnSaveCustomZoomBatch);
    btnRemoveCustomZoomBatch =
        makeButton(batch, "btnRemoveCustomZoomBatch", QStringLiteral("Remove"));
    batchGrid->addWidget(btnRemoveCustomZoomBatch, 3, 1);
    layout->addWidget(batch);
    layout->addStretch(1);
}

void ZoomSettingsPage::loadCustomZoom(const QString& chartPath) {
    const QString calibration = chartCalibrationPath(chartPath);
    if (!QFileInfo::exists(calibration)) {
        return;
    }
    const QString text = platform::readProfileString(calibration, kChartMetaDataSection,
                                                     kChartKeyCustomZoom, QString());
    seCustomZoom->setValue(calibrationWholeNumber(text, kCustomZoomStart));
}

std::optional<QString> ZoomSettingsPage::singleCalibration(const QString& chartPath) {
    if (chartPath.isEmpty()) {
        showInformation(window(), kNoSingleChart);
        return std::nullopt;
    }
    if (!hasCalibrationFile(chartPath)) {
        showInformation(window(), kNoCalibrationFile);
        return std::nullopt;
    }
    return chartCalibrationPath(chartPath);
}

void ZoomSettingsPage::saveCustomZoom(const QString& chartPath) {
    const std::optional<QString> calibration = singleCalibration(chartPath);
    if (!calibration) {
        return;
    }
    const int zoom = seCustomZoom->value();
    if (!writeChartCalibrationKey(*calibration, kChartKeyCustomZoom, QString::number(zoom))) {
        reportUnwritable(*calibration);
        return;
    }
    showInformation(window(), QStringLiteral("Custom Zoom now set to %1!").arg(zoom));
}

void ZoomSettingsPage::removeCustomZoom(const QString& chartPath) {
    const std::optional<QString> calibration = singleCalibration(chartPath);
    if (!calibration) {
        return;
    }
    // A removal that cannot be written is a failure like any other write: the
    // user must not read "removed" while the key is still there.
    if (!deleteChartCalibrationKey(*calibration, kChartKeyCustomZoom)) {
        reportUnwritable(*calibration);
        return;
    }
    loadCustomZoom(chartPath);
    showInformation(window(), QStringLiteral("Custom Zoom setting removed!"));
}

QStringList ZoomSettingsPage::checkedChartsToProcess(const ChartFileList& list,
                                                     const QString& question) {
    if (list.count() == 0) {
        return {};
    }
    const QStringList charts = list.checkedFileNames();
    if (charts.isEmpty()) {
        showInformation(window(), kNoCheckedCharts);
        return {};
    }
    return askYesNo(window(), question) ? charts : QStringList();
}

bool ZoomSettingsPage::writeEach(const QStringList& charts,
                                 const std::function<bool(const QString&)>& write) {
    // One file after the other; the first that cannot be written ends the batch.
    for (const QString& chart : charts) {
        const QString calibration = chartCalibrationPath(chart);
        if (!write(calibration)) {
            reportUnwritable(calibration);
            return false;
        }
    }
    return true;
}

void ZoomSettingsPage::saveCustomZoomBatch(const ChartFileList& list) {
    const int zoom = seCustomZoomBatch->value();
    const QStringList charts = checkedChartsToProcess(
        list, QStringLiteral("Set %1 checked file(s) to Custom Zoom setting of %2?")
                  .arg(list.checkedCount())
                  .arg(zoom));
    if (charts.isEmpty()) {
        return;
    }
    QStringList calibrated;
    QStringList leftOut;
    for (const QString& chart : charts) {
        (hasCalibrationFile(chart) ? calibrated : leftOut).append(chart);
    }
    for (const QString& chart : leftOut) {
        qWarning().noquote() << chart +
                                    QStringLiteral(": no calibration file, so no custom zoom set");
    }
    const bool written = writeEach(calibrated, [zoom](const QString& calibration) {
        return writeChartCalibrationKey(calibration, kChartKeyCustomZoom, QString::number(zoom));
    });
    if (!written) {
        return;
    }
    QString message = calibrated.isEmpty() ? kNoCalibrationFile
                                           : QStringLiteral("Custom Zoom now set to %1!").arg(zoom);
    if (!leftOut.isEmpty()) {
        message += QStringLiteral("\r\n\r\n") + leftOutNote(leftOut);
    }
    showInformation(window(), message);
}

void ZoomSettingsPage::removeCustomZoomBatch(const ChartFileList& list) {
    const QStringList charts = checkedChartsToProcess(
        list, QStringLiteral("Remove Custom Zoom setting from the %1 checked file(s)?")
                  .arg(list.checkedCount()));
    const bool written = !charts.isEmpty() && writeEach(charts, [](const QString& calibration) {
        return deleteChartCalibrationKey(calibration, kChartKeyCustomZoom);
    });
    if (written) {
        showInformation(window(),
                        QStringLiteral("Custom Zoom setting removed from all checked files!"));
    }
}

} // namespace vtl::chartmanager
