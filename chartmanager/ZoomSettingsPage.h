#pragma once

// The page "Chart Zoom Settings": the custom zoom of the chosen chart ("Single
// File") or of every checked chart ("Batch Process"), saved or removed.

#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QSpinBox;

namespace vtl::chartmanager {

class ChartFileList;

class ZoomSettingsPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int kCustomZoomMin = 0;
    static constexpr int kCustomZoomMax = 19;
    static constexpr int kCustomZoomStart = 10;

    explicit ZoomSettingsPage(QWidget* parent = nullptr);

    // seCustomZoom := the chart's custom zoom, 10 when its calibration file has
    // none; unchanged when the chart has no calibration file.
    void loadCustomZoom(const QString& chartPath);
    // The single-file buttons; an empty path means no chart is chosen.
    void saveCustomZoom(const QString& chartPath);
    void removeCustomZoom(const QString& chartPath);
    // The batch buttons, for the checked rows of the list. A custom zoom is set
    // only for charts that have a calibration file; the closing message names
    // the others.
    void saveCustomZoomBatch(const ChartFileList& list);
    void removeCustomZoomBatch(const ChartFileList& list);

    QLabel* lbChartNameZoom = nullptr;
    QLabel* lbImgSizeZoom = nullptr;
    QSpinBox* seCustomZoom = nullptr;
    QPushButton* btnSaveCustomZoom = nullptr;
    QPushButton* btnRemoveCustomZoom = nullptr;
    QSpinBox* seCustomZoomBatch = nullptr;
    QPushButton* btnSaveCustomZoomBatch = nullptr;
    QPushButton* btnRemoveCustomZoomBatch = nullptr;

private:
    // The chosen chart's calibration file when there is one; otherwise the
    // message that no chart is chosen or that it has no calibration file.
    std::optional<QString> singleCalibration(const QString& chartPath);
    // Checked rows, after the messages that may stop the batch; empty to stop.
    QStringList checkedChartsToProcess(const ChartFileList& list, const QString& question);
    // Writes each chart's calibration file in turn; false, reported, at the first
    // that cannot be written.
    bool writeEach(const QStringList& charts, const std::function<bool(const QString&)>& write);
};

} // namespace vtl::chartmanager
