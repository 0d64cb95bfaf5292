#include "skyplot/ChartPanel.h"

#include "skyplot/ShellFileList.h"

#include <QComboBox>

namespace vtl::skyplot {

namespace {
constexpr int kNameColumnWidth = 210;
constexpr int kSizeColumnWidth = 60;
} // namespace

ChartPanel::ChartPanel(QWidget* parent)
    : LoaderPanel(
          parent,
          {"pnlLoadChart", "lbLoadCalibChart", "shlstCalibCharts", "btnClearChart", "btnLoadChart",
           "btnCloseChrtLoader"},
          QStringLiteral("Load Calibrated Skyplot Chart"),
          new ShellFileList(nullptr, QStringLiteral("*.jpg"), ShellFileList::Columns::NameAndSize),
          QRect(1, 56, 295, 262)) {
    fileList().setAccessibleName(QStringLiteral("Calibrated charts"));
    m_folders = new QComboBox(this);
    m_folders->setObjectName(QStringLiteral("cbCalibCharts"));
    m_folders->setAccessibleName(QStringLiteral("Chart folders"));
    m_folders->setGeometry(3, 32, 291, 21);
    m_folders->setEditable(false);
    m_folders->setMaxVisibleItems(12);
    m_folders->setStyleSheet(
        QStringLiteral("QComboBox { background: rgb(131, 135, 150); color: white; border: none;"
                       " padding-left: 4px; }"));
    // A choice by the user only, not one made from code.
    connect(m_folders, &QComboBox::activated, this,
            [this](int index) { emit folderChosen(m_folders->itemText(index)); });
}

void ChartPanel::SetupChartListColumns() {
    fileList().setColumnCount(2);
    fileList().setColumnWidth(0, kNameColumnWidth);
    fileList().setColumnWidth(1, kSizeColumnWidth);
}

} // namespace vtl::skyplot
