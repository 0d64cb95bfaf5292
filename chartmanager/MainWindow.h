#pragma once

// The chart tool's one window. It reads as a table of contents: the navigation
// bar with its three pages, the chart area with its stacked views, the zoom
// tools panel and the loading notice, and the status bar; the handlers below
// wire them together. Each page and view is a class of its own.

#include "chartmanager/ChartZoom.h"

#include <QPoint>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>

class QKeyEvent;
class QLabel;
class QSpinBox;

namespace vtl::platform {
class Browser;
}

namespace vtl::chartmanager {

class ChartCoordsPage;
class ChartStatusBar;
class ChartView;
class FitView;
class LoadingNotice;
class MapTest;
class MapView;
class NavigationBar;
class ViewChartPage;
class ZoomSettingsPage;
class ZoomToolsPanel;

inline const QString kCaption = QStringLiteral("Vantrelle Chart Manager - Version 1.1");
inline constexpr int kMinWidth = 1024;
inline constexpr int kMinHeight = 768;

// The size in bytes of the file at the path; 0 when there is none.
std::int64_t GetChartFileSize(const QString& path);
// The text of lbImgSize for a picture and its file size.
QString chartSizeText(int width, int height, std::int64_t bytes);

class TfrmMain_ChartManager : public QWidget {
    Q_OBJECT
public:
    using BrowserFactory = std::function<platform::Browser*(QWidget* parent)>;
    struct Options {
        // The chart root; empty means the folder of the running executable.
        QString appFolder;
        // The map view's browser; empty means the real one.
        BrowserFactory createBrowser;
        // The per-user registry store; empty means the default one.
        QString registryFile;
    };

    explicit TfrmMain_ChartManager(Options options, QWidget* parent = nullptr);
    ~TfrmMain_ChartManager() override;

    // Handlers, named after their control and event.
    void cbCalibChartsSelect();
    void lstJPGFilesClick();
    void btnSelectAllClick();
    void btnDeSelectAllClick();
    void btnZoomInClick() { ZoomChartIn(); }
    void btnZoomOutClick() { ZoomChartOut(); }
    void btnZoomResetClick();
    void cbCenterImageClick();
    void cbZoomToFitClick();
    void imgChartMouseDown(Qt::MouseButton button, Qt::MouseButtons buttons,
                           Qt::KeyboardModifiers modifiers, QPoint position);
    void imgChartMouseMove(QPoint position);
    void imgChartMouseUp(Qt::MouseButton button);
    void imgChartKeyDown(int key, Qt::KeyboardModifiers modifiers);
    void pnlZoomToolsEndMoveSize() { KeepZoomToolsInView(); }
    // Calibration editor.
    void LoadChartCoordinates();
    void btnSaveMetaDataClick();
    void SaveChartCoordinates();
    // Custom zoom.
    void LoadCustomZoom();
    void btnSaveCustomZoomClick();
    void btnRemoveCustomZoomClick();
    void btnSaveCustomZoomBatchClick();
    void btnRemoveCustomZoomBatchClick();
    int CountCheckedFiles() const;
    // Overlay test on the map.
    void btnOpenSkyplotClick();
    void brwSkyplotDownloadBegin();
    void brwSkyplotProgressChange(int progress, int progressMax);
    void brwSkyplotDownloadComplete();
    void btnTestClick();
    void btnClearClick();
    void btnZoomInSkyplotClick();
    void btnZoomOutSkyplotClick();
    void seZoomChange();
    // Every key press of the window, before the focused control sees it.
    void FormKeyDown(QKeyEvent* event);
    void CenterLoadingPanel();
    void KeepZoomToolsInView();

    float chartScale() const { return m_zoom.scale(); }
    bool panning() const { return FPanning; }
    QString statusPanelText(int index) const;
    platform::Browser& browser();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void ZoomChartIn();
    void ZoomChartOut();
    void MapZoomIn();
    void MapZoomOut();
    void showMapView();
    void wireHandlers();
    void setChartLabels(const QString& name, const QString& size);
    void showLoading();
    void hideLoading();

    NavigationBar* m_navbar = nullptr;
    ViewChartPage* m_viewPage = nullptr;
    ChartCoordsPage* m_coordsPage = nullptr;
    ZoomSettingsPage* m_zoomPage = nullptr;
    QWidget* m_chartArea = nullptr;
    ChartView* m_imgChart = nullptr;
    FitView* m_imgChartZoomToFit = nullptr;
    ZoomToolsPanel* m_zoomTools = nullptr;
    QSpinBox* m_seZoom = nullptr;
    MapView* m_pnlSkyplot = nullptr;
    MapTest* m_mapTest = nullptr;
    LoadingNotice* m_loading = nullptr;
    ChartStatusBar* m_statBar = nullptr;

    ChartZoom m_zoom;
    const QEvent* m_previewedKey = nullptr; // the key press FormKeyDown saw last
    bool FPanning = false;
    QPoint FLastMousePos;
};

} // namespace vtl::chartmanager
