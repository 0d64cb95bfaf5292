#pragma once

// The chart panel (pnlLoadChart) over the map: the chart library's sub-folders,
// the chart pictures of the chosen one, and the Clear, Load and Close buttons.

#include "skyplot/LoaderPanel.h"

class QComboBox;

namespace vtl::skyplot {

class ChartPanel : public LoaderPanel {
    Q_OBJECT
public:
    explicit ChartPanel(QWidget* parent);

    QComboBox& folderList() const { return *m_folders; }
    // The list shows name and size, in two columns of fixed widths.
    void SetupChartListColumns();

signals:
    // A sub-folder was chosen in the folder list.
    void folderChosen(const QString& name);

private:
    QComboBox* m_folders = nullptr;
};

} // namespace vtl::skyplot
