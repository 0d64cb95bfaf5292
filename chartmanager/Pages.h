#pragma once

// The viewer's page of the navigation bar: the chart folder combo and the chart
// list. Also the chart labels that the other two pages share.

#include <QListWidget>
#include <QString>
#include <QStringList>
#include <QWidget>

class QComboBox;
class QLabel;
class QPushButton;
class QToolButton;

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
    int checkedCount() const;
    // The folder and file name of every checked row, from the first row on.
    QStringList checkedFileNames() const;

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
// A push button named for its control, its caption also its accessible name.
QPushButton* makeButton(QWidget* parent, const char* name, const QString& caption);
// A button showing one of the drawn zoom pictures (":/art/<picture>", 24 x 24),
// described by its accessible name and tooltip.
QToolButton* makeZoomButton(QWidget* parent, const char* name, const QString& accessible,
                            const char* picture);

inline const QString kChartNameHeading =
    QStringLiteral("<FONT color=\"#0000FF\">File Name:</FONT><br><br>");
inline const QString kImgSizeHeading =
    QStringLiteral("<FONT color=\"#0000FF\">File Size:</FONT><br><br>");

} // namespace vtl::chartmanager
