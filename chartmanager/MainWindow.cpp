#include "chartmanager/MainWindow.h"

#include "chartmanager/ChartCoordsPage.h"
#include "chartmanager/ChartViews.h"
#include "chartmanager/LoadingNotice.h"
#include "chartmanager/MapTest.h"
#include "chartmanager/NavigationBar.h"
#include "chartmanager/Pages.h"
#include "chartmanager/StatusBar.h"
#include "chartmanager/ZoomSettingsPage.h"
#include "chartmanager/ZoomToolsPanel.h"
#include "chartmanager/globals.h"
#include "platform/ImageDecoders.h"
#include "platform/Paths.h"
#include "platform/SafeApplication.h"
#include "platform/WebBrowser.h"
#include "shared/ChartOverlay.h"
#include "shared/MapPage.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDebug>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>
#include <cstdio>

namespace vtl::chartmanager {

std::int64_t GetChartFileSize(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile()) {
        return 0;
    }
    return info.size();
}

QString chartSizeText(int width, int height, std::int64_t bytes) {
    char megabytes[64];
    std::snprintf(megabytes, sizeof megabytes, "%0.2f", static_cast<double>(bytes) / 1048576.0);
    return kImgSizeHeading + QStringLiteral("%1 x %2 (%3 MB)")
                                 .arg(width)
                                 .arg(height)
                                 .arg(QString::fromLatin1(megabytes));
}

TfrmMain_ChartManager::TfrmMain_ChartManager(Options options, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmMain_ChartManager"));
    setWindowTitle(kCaption);
    setMinimumSize(kMinWidth, kMinHeight);
    resize(kMinWidth, kMinHeight);

    // The regions: navigation bar, chart area, status bar.
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* regions = new QHBoxLayout;
    regions->setSpacing(0);
    outer->addLayout(regions, 1);

    m_navbar = new NavigationBar(this);
    m_viewPage = new ViewChartPage;
    m_coordsPage = new ChartCoordsPage;
    m_zoomPage = new ZoomSettingsPage;
    m_navbar->addPage(m_viewPage, QStringLiteral("Load && View Chart"));
    m_navbar->addPage(m_coordsPage, QStringLiteral("Chart Coordinates"));
    m_navbar->addPage(m_zoomPage, QStringLiteral("Chart Zoom Settings"));
    m_navbar->setActivePageIndex(0);
    regions->addWidget(m_navbar);

    // The chart area's children, from bottom to top.
    m_chartArea = new QWidget(this);
    m_chartArea->setObjectName(QStringLiteral("pnlChart"));
    m_chartArea->setBackgroundRole(QPalette::Dark);
    m_chartArea->setAutoFillBackground(true);
    m_chartArea->installEventFilter(this);
    qApp->installEventFilter(this);
    regions->addWidget(m_chartArea, 1);
    m_imgChart = new ChartView(m_chartArea);
    m_imgChart->hide();
    m_imgChartZoomToFit = new FitView(m_chartArea);
    m_imgChartZoomToFit->hide();
    m_zoomTools = new ZoomToolsPanel(m_chartArea);
    m_seZoom = new QSpinBox(m_chartArea);
    m_seZoom->setObjectName(QStringLiteral("seZoom"));
    m_seZoom->setRange(1, 20);
    m_seZoom->setValue(10);
    m_seZoom->hide();
    if (!options.createBrowser) {
        options.createBrowser = [](QWidget* parent) {
            return new platform::WebBrowser(parent, {QStringLiteral("[VantrelleChartManager]"),
                                                     /*reloadsAsRequests=*/false});
        };
    }
    m_pnlSkyplot = new MapView(options.createBrowser, m_chartArea);
    m_pnlSkyplot->hide();
    m_loading = new LoadingNotice(m_chartArea);

    m_statBar = new ChartStatusBar(this);
    outer->addWidget(m_statBar);

    // FormCreate. The decimal separator is set by the entry point.
    QString folder = options.appFolder;
    if (folder.isEmpty()) {
        folder = QFileInfo(platform::executablePath()).absolutePath();
    }
    if (!folder.endsWith(QLatin1Char('/'))) {
        folder += QLatin1Char('/');
    }
    AppFolder = folder;
    m_mapTest = new MapTest(
        *m_pnlSkyplot, *m_coordsPage->testGroup, *m_seZoom, *m_statBar,
        platform::Registry(options.registryFile.isEmpty() ? platform::Registry::defaultStoreFile()
                                                          : options.registryFile,
                           m_pnlSkyplot->browser().cacheFolder()),
        GetMapPageUrl(chartToolPageFolder(AppFolder)) + kChartToolPageQuery,
        {[this] { return m_viewPage->lstJPGFiles->fileName(); }, [this] { showMapView(); }});
    wireHandlers();
    m_viewPage->cbCalibCharts->addItems(FillChartFolderList(AppFolder));
    m_viewPage->cbCalibCharts->setCurrentIndex(-1);
    CenterLoadingPanel();
}

void TfrmMain_ChartManager::wireHandlers() {
    connect(m_viewPage->cbCalibCharts, &QComboBox::activated, this,
            [this] { cbCalibChartsSelect(); });
    connect(m_viewPage->lstJPGFiles, &QListWidget::currentRowChanged, this,
            [this] { lstJPGFilesClick(); });
    connect(m_viewPage->btnSelectAll, &QPushButton::clicked, this, [this] { btnSelectAllClick(); });
    connect(m_viewPage->btnDeSelectAll, &QPushButton::clicked, this,
            [this] { btnDeSelectAllClick(); });
    connect(m_zoomTools->btnZoomIn, &QToolButton::clicked, this, [this] { btnZoomInClick(); });
    connect(m_zoomTools->btnZoomOut, &QToolButton::clicked, this, [this] { btnZoomOutClick(); });
    connect(m_zoomTools->btnZoomReset, &QToolButton::clicked, this,
            [this] { btnZoomResetClick(); });
    connect(m_zoomTools->cbCenterImage, &QCheckBox::clicked, this,
            [this] { cbCenterImageClick(); });
    connect(m_zoomTools->cbZoomToFit, &QCheckBox::clicked, this, [this] { cbZoomToFitClick(); });
    connect(m_zoomTools, &ZoomToolsPanel::endMoveSize, this, [this] { pnlZoomToolsEndMoveSize(); });
    connect(m_imgChart, &ChartView::mouseDown, this, &TfrmMain_ChartManager::imgChartMouseDown);
    connect(m_imgChart, &ChartView::mouseMove, this, &TfrmMain_ChartManager::imgChartMouseMove);
    connect(m_imgChart, &ChartView::mouseUp, this, &TfrmMain_ChartManager::imgChartMouseUp);
    connect(m_imgChart, &ChartView::wheelUp, this, [this] { ZoomChartIn(); });
    connect(m_imgChart, &ChartView::wheelDown, this, [this] { ZoomChartOut(); });
    connect(m_imgChart, &ChartView::keyDown, this, &TfrmMain_ChartManager::imgChartKeyDown);

    ChartCoordsPage* coords = m_coordsPage;
    ZoomSettingsPage* zoom = m_zoomPage;
    TestChartGroup* test = m_coordsPage->testGroup;
    platform::Browser* browser = &m_pnlSkyplot->browser();
    connect(coords->editor->btnSaveMetaData, &QPushButton::clicked, this,
            [this] { btnSaveMetaDataClick(); });
    connect(zoom->btnSaveCustomZoom, &QPushButton::clicked, this,
            [this] { btnSaveCustomZoomClick(); });
    connect(zoom->btnRemoveCustomZoom, &QPushButton::clicked, this,
            [this] { btnRemoveCustomZoomClick(); });
    connect(zoom->btnSaveCustomZoomBatch, &QPushButton::clicked, this,
            [this] { btnSaveCustomZoomBatchClick(); });
    connect(zoom->btnRemoveCustomZoomBatch, &QPushButton::clicked, this,
            [this] { btnRemoveCustomZoomBatchClick(); });
    connect(test->btnOpenSkyplot, &QPushButton::clicked, this, [this] { btnOpenSkyplotClick(); });
    connect(test->btnTest, &QPushButton::clicked, this, [this] { btnTestClick(); });
    connect(test->btnClear, &QPushButton::clicked, this, [this] { btnClearClick(); });
    connect(test->btnZoomInSkyplot, &QToolButton::clicked, this,
            [this] { btnZoomInSkyplotClick(); });
    connect(test->btnZoomOutSkyplot, &QToolButton::clicked, this,
            [this] { btnZoomOutSkyplotClick(); });
    connect(browser, &platform::Browser::downloadBegin, this,
            [this] { brwSkyplotDownloadBegin(); });
    connect(browser, &platform::Browser::progressChange, this,
            &TfrmMain_ChartManager::brwSkyplotProgressChange);
    connect(browser, &platform::Browser::downloadComplete, this,
            [this] { brwSkyplotDownloadComplete(); });
}

TfrmMain_ChartManager::~TfrmMain_ChartManager() = default;

QString TfrmMain_ChartManager::statusPanelText(int index) const {
    return m_statBar->panelText(index);
}

platform::Browser& TfrmMain_ChartManager::browser() {
    return m_pnlSkyplot->browser();
}

bool TfrmMain_ChartManager::eventFilter(QObject* watched, QEvent* event) {
    // Key preview: a key press meant for any widget of this window reaches
    // FormKeyDown first, once, at its first receiver. The same press passed on
    // to the parents is not looked at again; the release ends it.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() == this && event != m_previewedKey) {
        m_previewedKey = event;
        FormKeyDown(static_cast<QKeyEvent*>(event));
    } else if (event->type() == QEvent::KeyRelease) {
        m_previewedKey = nullptr;
    }
    if (watched == m_chartArea && event->type() == QEvent::Resize) {
        // The views fill the chart area; the notice stays in its middle.
        const QRect area = m_chartArea->rect();
        m_imgChart->setGeometry(area);
        m_imgChartZoomToFit->setGeometry(area);
        m_pnlSkyplot->setGeometry(area);
        CenterLoadingPanel();
    }
    return QWidget::eventFilter(watched, event);
}

void TfrmMain_ChartManager::changeEvent(QEvent* event) {
    // Maximise and restore centre the notice first, as a size change does.
    if (event->type() == QEvent::WindowStateChange) {
        CenterLoadingPanel();
    }
    QWidget::changeEvent(event);
}

void TfrmMain_ChartManager::FormKeyDown(QKeyEvent* event) {
    // Esc resets the zoom, whichever view is shown.
    if (event->key() == Qt::Key_Escape) {
        btnZoomResetClick();
    }
    // The keypad keys zoom the map while it is shown; no memory trim follows.
    if (m_mapTest->mapViewShown() && event->modifiers().testFlag(Qt::KeypadModifier)) {
        if (event->key() == Qt::Key_Minus) {
            MapZoomOut();
        } else if (event->key() == Qt::Key_Plus) {
            MapZoomIn();
        }
    }
}

void TfrmMain_ChartManager::CenterLoadingPanel() {
    m_loading->move(m_chartArea->width() / 2 - m_loading->width() / 2,
                    m_chartArea->height() / 2 - m_loading->height() / 2);
}

void TfrmMain_ChartManager::showLoading() {
    m_loading->show();
    m_loading->raise();
    QCoreApplication::processEvents();
}

void TfrmMain_ChartManager::hideLoading() {
    m_loading->hide();
}

void TfrmMain_ChartManager::cbCalibChartsSelect() {
    m_viewPage->lstJPGFiles->setFolder(AppFolder + m_viewPage->cbCalibCharts->currentText());
}

void TfrmMain_ChartManager::setChartLabels(const QString& name, const QString& size) {
    m_coordsPage->lbChartName->setText(name);
    m_zoomPage->lbChartNameZoom->setText(name);
    m_coordsPage->lbImgSize->setText(size);
    m_zoomPage->lbImgSizeZoom->setText(size);
}

void TfrmMain_ChartManager::lstJPGFilesClick() {
    ChartFileList* list = m_viewPage->lstJPGFiles;
    if (list->currentRow() < 0) {
        setChartLabels({}, {});
        return;
    }
    const QString path = list->fileName();
    QString error;
    bool failed = false;
    m_pnlSkyplot->hide();
    m_imgChart->show();
    // Both views let go of the chart's pixels before the next one is decoded;
    // the fit view, which may stay on top, shows the same grey.
    m_imgChart->fillGrey();
    if (m_imgChart->isGrey()) {
        m_imgChartZoomToFit->setGrey();
    } else {
        m_imgChartZoomToFit->setBitmap({});
    }
    m_imgChart->setCentered(m_zoomTools->cbCenterImage->isChecked());
    m_zoom.reset();
    m_imgChart->setScale(m_zoom.scale());
    showLoading();
    platform::DecodedImage decoded = platform::decodeJpegFile(path);
    if (decoded.ok()) {
        m_imgChart->setBitmap(decoded.image);
        decoded.image = {};
        cbZoomToFitClick();
        if (!m_zoomTools->cbZoomToFit->isChecked()) {
            m_zoomTools->btnZoomIn->setEnabled(true);
            m_zoomTools->btnZoomOut->setEnabled(true);
        }
    } else {
        failed = true;
        error = decoded.error;
        qWarning().noquote() << path + QStringLiteral(": ") + error;
    }
    hideLoading();
    m_statBar->setPanelText(1, path);
    LoadChartCoordinates();
    LoadCustomZoom();
    const QSize size = m_imgChart->bitmapSize();
    setChartLabels(kChartNameHeading + QFileInfo(path).fileName(),
                   chartSizeText(size.width(), size.height(), GetChartFileSize(path)));
    if (failed) {
        platform::reportUncaughtError(error);
    }
}

void TfrmMain_ChartManager::LoadChartCoordinates() {
    m_coordsPage->loadCoordinates(m_viewPage->lstJPGFiles->fileName());
}

void TfrmMain_ChartManager::btnSaveMetaDataClick() {
    m_coordsPage->confirmAndSave(m_viewPage->lstJPGFiles->fileName());
}

void TfrmMain_ChartManager::SaveChartCoordinates() {
    m_coordsPage->saveCoordinates(m_viewPage->lstJPGFiles->fileName());
}

void TfrmMain_ChartManager::LoadCustomZoom() {
    m_zoomPage->loadCustomZoom(m_viewPage->lstJPGFiles->fileName());
}

void TfrmMain_ChartManager::btnSaveCustomZoomClick() {
    m_zoomPage->saveCustomZoom(m_viewPage->lstJPGFiles->fileName());
}

void TfrmMain_ChartManager::btnRemoveCustomZoomClick() {
    m_zoomPage->removeCustomZoom(m_viewPage->lstJPGFiles->fileName());
}

void TfrmMain_ChartManager::btnSaveCustomZoomBatchClick() {
    m_zoomPage->saveCustomZoomBatch(*m_viewPage->lstJPGFiles);
}

void TfrmMain_ChartManager::btnRemoveCustomZoomBatchClick() {
    m_zoomPage->removeCustomZoomBatch(*m_viewPage->lstJPGFiles);
}

int TfrmMain_ChartManager::CountCheckedFiles() const {
    return m_viewPage->lstJPGFiles->checkedCount();
}

void TfrmMain_ChartManager::showMapView() {
    m_imgChart->hide();
    m_imgChartZoomToFit->hide();
    m_pnlSkyplot->setGeometry(m_chartArea->rect());
    m_pnlSkyplot->show();
    m_pnlSkyplot->raise();
    m_zoomTools->raise();
}

void TfrmMain_ChartManager::btnOpenSkyplotClick() {
    m_mapTest->openSkyplot();
}

void TfrmMain_ChartManager::brwSkyplotDownloadBegin() {
    m_mapTest->downloadBegin();
}

void TfrmMain_ChartManager::brwSkyplotProgressChange(int progress, int progressMax) {
    m_mapTest->progressChange(progress, progressMax);
}

void TfrmMain_ChartManager::brwSkyplotDownloadComplete() {
    m_mapTest->downloadComplete();
}

void TfrmMain_ChartManager::btnTestClick() {
    m_mapTest->load();
}

void TfrmMain_ChartManager::btnClearClick() {
    m_mapTest->clear();
}

void TfrmMain_ChartManager::btnZoomInSkyplotClick() {
    m_mapTest->zoomInButton();
}

void TfrmMain_ChartManager::btnZoomOutSkyplotClick() {
    m_mapTest->zoomOutButton();
}

void TfrmMain_ChartManager::seZoomChange() {
    m_mapTest->sendZoom();
}

void TfrmMain_ChartManager::MapZoomIn() {
    m_mapTest->mapZoomIn();
}

void TfrmMain_ChartManager::MapZoomOut() {
    m_mapTest->mapZoomOut();
}

void TfrmMain_ChartManager::btnSelectAllClick() {
    m_viewPage->lstJPGFiles->setAllChecked(true);
}

void TfrmMain_ChartManager::btnDeSelectAllClick() {
    m_viewPage->lstJPGFiles->setAllChecked(false);
}

void TfrmMain_ChartManager::ZoomChartIn() {
    m_zoomTools->btnZoomReset->setEnabled(true);
    m_zoom.zoomIn();
    m_imgChart->setScale(m_zoom.scale());
}

void TfrmMain_ChartManager::ZoomChartOut() {
    m_zoomTools->btnZoomReset->setEnabled(true);
    m_zoom.zoomOut();
    m_imgChart->setScale(m_zoom.scale());
}

void TfrmMain_ChartManager::btnZoomResetClick() {
    m_zoomTools->btnZoomReset->setEnabled(false);
    m_zoom.reset();
    m_imgChart->setScale(m_zoom.scale());
}

void TfrmMain_ChartManager::cbCenterImageClick() {
    m_imgChart->setCentered(m_zoomTools->cbCenterImage->isChecked());
}

void TfrmMain_ChartManager::cbZoomToFitClick() {
    if (m_zoomTools->cbZoomToFit->isChecked()) {
        showLoading();
        m_zoomTools->btnZoomReset->setEnabled(false);
        m_zoomTools->btnZoomIn->setEnabled(false);
        m_zoomTools->btnZoomOut->setEnabled(false);
        m_imgChart->hide();
        if (m_imgChart->isGrey()) {
            m_imgChartZoomToFit->setGrey();
        } else {
            m_imgChartZoomToFit->setBitmap(m_imgChart->bitmap());
        }
        m_imgChartZoomToFit->show();
    } else {
        btnZoomResetClick();
        m_zoomTools->btnZoomIn->setEnabled(true);
        m_zoomTools->btnZoomOut->setEnabled(true);
        m_imgChartZoomToFit->hide();
        m_imgChart->show();
    }
    // The map view, once there, stays on top of both.
    m_pnlSkyplot->raise();
    m_zoomTools->raise();
    KeepZoomToolsInView();
    hideLoading();
}

void TfrmMain_ChartManager::imgChartMouseDown(Qt::MouseButton button, Qt::MouseButtons buttons,
                                              Qt::KeyboardModifiers modifiers, QPoint position) {
    const bool shift = modifiers.testFlag(Qt::ShiftModifier);
    if (shift && button == Qt::LeftButton) {
        ZoomChartIn();
    } else if (shift && button == Qt::RightButton) {
        ZoomChartOut();
    } else if (button == Qt::LeftButton && buttons == Qt::LeftButton &&
               (modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) == 0) {
        FLastMousePos = position;
        FPanning = true;
        m_imgChart->viewport()->setCursor(Qt::SizeAllCursor);
        return;
    }
    // Every other case lets the mouse go.
    if (QWidget* grabber = QWidget::mouseGrabber()) {
        grabber->releaseMouse();
    }
}

void TfrmMain_ChartManager::imgChartMouseMove(QPoint position) {
    if (!FPanning) {
        return;
    }
    m_imgChart->scrollBy(FLastMousePos.x() - position.x(), FLastMousePos.y() - position.y());
    FLastMousePos = position;
    m_imgChart->viewport()->repaint();
}

void TfrmMain_ChartManager::imgChartMouseUp(Qt::MouseButton button) {
    if (button != Qt::LeftButton) {
        return;
    }
    FPanning = false;
    m_imgChart->viewport()->unsetCursor();
}

void TfrmMain_ChartManager::imgChartKeyDown(int key, Qt::KeyboardModifiers modifiers) {
    if (!modifiers.testFlag(Qt::KeypadModifier)) {
        return;
    }
    if (key == Qt::Key_Minus) {
        ZoomChartOut();
    } else if (key == Qt::Key_Plus) {
        ZoomChartIn();
    }
}

void TfrmMain_ChartManager::KeepZoomToolsInView() {
    QWidget* panel = m_zoomTools;
    int top = panel->y();
    int left = panel->x();
    if (top < 0) {
        top = 5;
    }
    if (left < 0) {
        left = 5;
    }
    int margin = 5;
    if (!m_zoomTools->cbZoomToFit->isChecked() && m_imgChart->isVisible()) {
        margin = ChartView::kScrollBarSize + 5;
    }
    const int areaHeight = m_chartArea->height();
    const int areaWidth = m_chartArea->width();
    if (areaHeight - panel->height() < top) {
        top = areaHeight - panel->height() - margin;
    }
    if (areaWidth - panel->width() < left) {
        left = areaWidth - panel->width() - margin;
    }
    panel->move(left, top);
}

} // namespace vtl::chartmanager
