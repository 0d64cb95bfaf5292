#pragma once

// The three pages of the navigation bar. The viewer's page holds the chart
// folder combo and the chart list; the other two hold, for now, the chart name
// and size labels that choosing a chart fills.

#include <QListWidget>
#include <QString>
#include <QWidget>

class QComboBox;
class QLabel;
class QPushButton;

namespace vtl::chartmanager {

// lstJPGFiles: the "*.jpg" files of one folder, a check box and a small
// picture per row, rows 16 pixels high.
class ChartFileList : public QListWidget {
    Q_OBJECT
public:
    explicit ChartFileList(QWidget* parent = nullptr);
    QString folder() const { return m_folder; }
    // Lists the folder anew: every box cleared, no row selected. Sends no
    // selection signal.
    void setFolder(const QString& folder);
    // The folder and the file name of the selected row; empty when none.
    QString fileName() const;
    void setAllChecked(bool checked);

private:
    QString m_folder;
};

class ViewChartPage : public QWidget {
    Q_OBJECT
public:
    explicit ViewChartPage(QWidget* parent = nullptr);
    QComboBox* cbCalibCharts = nullptr;
    ChartFileList* lstJPGFiles = nullptr;
    QPushButton* btnSelectAll = nullptr;
    QPushButton* btnDeSelectAll = nullptr;
};

// A label of rich text that grows downwards with its text.
QLabel* makeChartLabel(QWidget* parent, const char* name, const QString& text);

inline const QString kChartNameHeading =
    QStringLiteral("<FONT color=\"#0000FF\">File Name:</FONT><br><br>");
inline const QString kImgSizeHeading =
    QStringLiteral("<FONT color=\"#0000FF\">File Size:</FONT><br><br>");

class ChartCoordsPage : public QWidget {
    Q_OBJECT
public:
    explicit ChartCoordsPage(QWidget* parent = nullptr);
    QLabel* lbChartName = nullptr;
    QLabel* lbImgSize = nullptr;
};

class ZoomSettingsPage : public QWidget {
    Q_OBJECT
public:
    explicit ZoomSettingsPage(QWidget* parent = nullptr);
    QLabel* lbChartNameZoom = nullptr;
    QLabel* lbImgSizeZoom = nullptr;
};

} // namespace vtl::chartmanager
