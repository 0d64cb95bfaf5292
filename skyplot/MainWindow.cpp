#include "skyplot/MainWindow.h"

#include "platform/Browser.h"
#include "platform/MessageBox.h"
#include "platform/PageAnswers.h"
#include "platform/Paths.h"
#include "platform/SingleInstance.h"
#include "platform/Ticks.h"
#include "platform/X11Input.h"
#include "shared/ChartOverlay.h"
#include "shared/Housekeeping.h"
#include "shared/MapPage.h"
#include "shared/MapZoom.h"
#include "skyplot/AircraftMarker.h"
#include "skyplot/ChartPanel.h"
#include "skyplot/ConnectionStatus.h"
#include "skyplot/FlightOnMap.h"
#include "skyplot/FlightPlanDrawing.h"
#include "skyplot/FlightPlanPanel.h"
#include "skyplot/MapMenuPanel.h"
#include "skyplot/MapPanel.h"
#include "skyplot/MapSharing.h"
#include "skyplot/MapToolBar.h"
#include "skyplot/MapTypes.h"
#include "skyplot/NativeWindowClass.h"
#include "skyplot/NoticePanel.h"
#include "skyplot/PageZoom.h"
#include "skyplot/Settings.h"
#include "skyplot/SharePanel.h"
#include "skyplot/ShellFileList.h"
#include "skyplot/SimulatorConnection.h"
#include "skyplot/SkinControls.h"
#include "skyplot/SkinGeometry.h"
#include "skyplot/SkinWidgets.h"
#include "skyplot/globals.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDebug>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <cmath>
#include <stdexcept>

namespace vtl::skyplot {

namespace {

constexpr std::uint16_t kKeyZ = 0x5A;
constexpr int kConnectingNoticeSeconds = 3;
constexpr std::uint32_t kPageSettleMs = 2000;
constexpr std::uint32_t kLoadingBarLingerMs = 1000;
constexpr std::uint32_t kPlanUnreadableMs = 2000;
const QString kPlanNotDrawnNotice = QStringLiteral("Unable to draw flight plan on the map!");
constexpr std::chrono::milliseconds kShortestAnswerTime{500};
constexpr std::uint32_t kChartLoadDelayMs = 500;
// The longest a report that changes nothing on the screen waits for the next:
// the map is never further behind than this. The page's own zoom is read this
// often, for a zoom the user made in the page.
constexpr std::chrono::milliseconds kUnseenReportWait{1000};
constexpr qint64 kPageZoomReadMs = 1000;
// A report that only turns the aircraft's picture waits at most this long for
// the next that moves it: at cruise the two are drawn as one frame, and the
// picture is never more than this behind the heading.
constexpr std::chrono::milliseconds kNewPictureWait{500};

std::chrono::milliseconds waitBeforeShowing(MapChange change) {
    switch (change) {
    case MapChange::Place:
        return std::chrono::milliseconds{0};
    case MapChange::Picture:
        return kNewPictureWait;
    case MapChange::Nothing:
        break;
    }
    return kUnseenReportWait;
}

QString messageBoxFolderText(const QString& folder) {
    return QStringLiteral(
               "Vantrelle Skyplot cannot find your \"FMS Plans\" folder here:\r\n\r\n%1"
               "\r\n\r\nMake sure you are running Skyplot from the [X-Plane]/Norvane folder!")
        .arg(folder);
}

} // namespace

TfrmMain_Skyplot::TfrmMain_Skyplot(Options options, QWidget* parent)
    : QWidget(parent), m_options(std::move(options)), m_registry(m_options.registryFile),
      m_appFolder(folderOf(m_options.executablePath)) {
    setWindowTitle(kAppTitle);
    setAccessibleName(kAppTitle);

    // The single-instance block comes first: a later copy must not take over the
    // window's place on the bus or its hot key.
    m_instanceBlock = std::make_unique<platform::NamedInstanceBlock>(m_options.instanceBlockName);
    switch (m_instanceBlock->state()) {
    case platform::NamedInstanceBlock::State::Failed:
        throw std::runtime_error("Failed to initialize ElOneInstance object");
    case platform::NamedInstanceBlock::State::AlreadyExists:
        // Start-up ends this copy as soon as the window is made.
        m_secondCopy = true;
        break;
    case platform::NamedInstanceBlock::State::Created:
        break;
    }

    buildComponents();
    wirePanels();
    CreateParams();
    if (!m_secondCopy) {
        hkShowHide = new platform::GlobalHotKey(
            kKeyZ, platform::Modifier::Ctrl | platform::Modifier::Shift, this);
        connect(hkShowHide, &platform::GlobalHotKey::pressed, this,
                &TfrmMain_Skyplot::hkShowHidePress);
    }
    FormCreate();
}

TfrmMain_Skyplot::~TfrmMain_Skyplot() = default;

platform::WindowHandle TfrmMain_Skyplot::windowHandle32() const {
    return m_connection->handle();
}

QString TfrmMain_Skyplot::windowClassName() const {
    return m_popupMode ? kPopupWindowClass : kMainWindowClass;
}

const MapToolBar& TfrmMain_Skyplot::toolBar() const {
    return pnlSkyplot->toolBar();
}

QString TfrmMain_Skyplot::settingsFile() const {
    return m_appFolder + kSettingsFileName;
}

bool TfrmMain_Skyplot::isTrackingOn() const {
    return m_connection->isTrackingOn();
}

std::chrono::milliseconds TfrmMain_Skyplot::scaledTime(std::chrono::milliseconds designed) const {
    return std::chrono::milliseconds(
        std::lround(static_cast<double>(designed.count()) * m_options.timeScale));
}

std::chrono::milliseconds TfrmMain_Skyplot::answerTime(std::chrono::milliseconds designed) const {
    // Scaled like every wait, but never so short that a working peer could miss
    // it on a busy machine.
    return std::max(scaledTime(designed), kShortestAnswerTime);
}

void TfrmMain_Skyplot::pause(std::uint32_t milliseconds) const {
    platform::Pause(static_cast<std::uint32_t>(std::lround(milliseconds * m_options.timeScale)));
}

// ---------------------------------------------------------------- creation

void TfrmMain_Skyplot::CreateParams() {
    // Only where the program starts beside a running simulator.
    const bool simulatorRunning = SimulatorConnection::findSimulator() != 0;

    Qt::WindowFlags flags = Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint;
    m_popupMode =
        simulatorRunning && ReadSettingInteger(settingsFile(), QStringLiteral("AppControl"),
                                               QStringLiteral("PopupWnd"), 0) == 1;
    if (m_popupMode) {
        // Kept above the simulator's window rather than beside it.
        flags |= Qt::Tool;
    }
    setWindowFlags(flags);
    platform::setWindowClass(this, windowClassName());
    m_nativeClass = new NativeWindowClass(this, windowClassName());
    m_connection = std::make_unique<SimulatorConnection>(
        windowClassName(), kAppTitle,
        SimulatorConnection::Folders{m_appFolder, xplaneFolderOf(m_options.executablePath)},
        !m_secondCopy, this);
    m_connection->setCopyDataHandler(
        [this](std::uint64_t dwData, const QByteArray& data) { return WMCopyData(dwData, data); });
    m_connection->setWatchInterval(scaledTime(SimulatorConnection::kWatchInterval));
    auto* status = new ConnectionStatus(*m_connection, *pnlSkyplot, this);
    m_sharing = new MapSharing(*pnlShare, settingsFile(),
                               {bundledPageFolder(m_appFolder), offlineMapFile(m_appFolder)}, this);
    connect(status, &ConnectionStatus::barChanged, &m_sharing->map(), &SharedMap::setLinkNotice);
    m_planDrawing->addChangeHandler([this] {
        m_sharing->map().setPlan(m_planDrawing->PlanLoaded() ? m_planDrawing->Waypoints()
                                                             : QList<TPlanWaypoint>());
    });
    m_flight = new FlightOnMap(
        {*brwSkyplot, *pnlSkyplot, *m_aircraft, *m_planDrawing, *m_connection, m_registry},
        {[this] { return isMapReady(); }, [this](int level) { setZoomLevel(level); },
         [this](const QString& text, int seconds) { ShowNotice(text, seconds); }},
        m_secondCopy ? QString() : m_options.trackFile, this); // a copy that ends keeps off it
}

void TfrmMain_Skyplot::FormCreate() {
    const QString ownName = QFileInfo(m_options.executablePath).fileName();
    for (const QString& name :
         {ownName, QStringLiteral("VantrelleSkyplot.exe"), QStringLiteral("Norvale.exe"),
          QStringLiteral("Norvick.exe"), QStringLiteral("Norvane.exe")}) {
        SetBrowserEmulation(m_registry, 3, name);
    }
    pnlMapMenu->show();

    setFixedSize(m_skin->surroundSize());
    // Only the rounded frame is the window: its corners show the desktop.
    setMask(skinShape());
    pnlMapMenu->move(skin::kMapArea.topLeft());
    pnlShare->move(skin::kMapArea.topLeft());
    if (!m_secondCopy) {
        m_sharing->startIfEnabled();
    }

    m_settings = readAppliedSettings(settingsFile(), m_appFolder);
    const AppliedSettings& settings = m_settings; // read once, at start
    timMemTrim->setInterval(settings.memTrimIntervalMs);
    // An interval of 0 means a timer that never fires.
    if (settings.memTrimEnabled && settings.memTrimIntervalMs > 0) {
        timMemTrim->start();
    } else {
        timMemTrim->stop();
    }
    pnlSkyplot->chartPanel().folderList().addItems(FillChartFolderList(settings.chartFolder));
    AssetBaseUrl = GetAssetBaseUrl(m_appFolder);

    const QString plansFolder = GetFmsPlansFolder();
    if (QFileInfo(plansFolder).isDir()) {
        pnlSkyplot->planPanel().fileList().setFolder(plansFolder);
    } else if (!m_secondCopy) {
        qWarning().noquote() << plansFolder +
                                    QStringLiteral(": no such folder, the plan list stays empty");
        // A copy that is about to end shows nothing: a box would hold it open.
        platform::showMessageBox({platform::MessageIcon::Information, platform::MessageButtons::Ok,
                                  kAppTitle, messageBoxFolderText(plansFolder), true});
    }
}

void TfrmMain_Skyplot::buildComponents() {
    dressSkinnedWindow(this);
    m_skin = new SkinControls(this);
    connect(m_skin, &SkinControls::closeClicked, this, &TfrmMain_Skyplot::imgCloseClick);
    connect(m_skin, &SkinControls::stayOnTopOnClicked, this, &TfrmMain_Skyplot::imgTopMostOnClick);
    connect(m_skin, &SkinControls::stayOnTopOffClicked, this,
            &TfrmMain_Skyplot::imgTopMostOffClick);

    pnlSkyplot = new MapPanel(this, m_options.createBrowser);
    brwSkyplot = &pnlSkyplot->browser();
    seZoom = &pnlSkyplot->zoom();
    pnlMapMenu = new MapMenuPanel(this);
    pnlShare = new SharePanel(this);
    pnlShare->hide();
    pnlNorvaneOnly = new NoticePanel(this);

    m_registry = platform::Registry(m_options.registryFile, brwSkyplot->cacheFolder());
    QElapsedTimer steady;
    steady.start();
    m_pageZoom = new PageZoom(
        *brwSkyplot, [this] { return seZoom->value(); }, [steady] { return steady.elapsed(); },
        kPageZoomReadMs, this);
    m_aircraft = std::make_unique<AircraftMarker>(*brwSkyplot, [this] { return isMapReady(); });
    m_planDrawing = std::make_unique<FlightPlanDrawing>(*brwSkyplot, *m_aircraft,
                                                        answerTime(platform::kPageAnswerLimit));

    timMemTrim = new QTimer(this);
    timMemTrim->setObjectName(QStringLiteral("timMemTrim"));
    timMemTrim->setInterval(5000);
    connect(timMemTrim, &QTimer::timeout, this, &TfrmMain_Skyplot::timMemTrimTimer);
}

void TfrmMain_Skyplot::wirePanels() {
    connect(pnlMapMenu->vectorButton(), &QPushButton::clicked, this,
            &TfrmMain_Skyplot::btnVectorMapClick);
    connect(pnlMapMenu->skyplotButton(), &QPushButton::clicked, this,
            &TfrmMain_Skyplot::btnSkyplotClick);
    connect(pnlMapMenu->shareButton(), &QPushButton::clicked, this,
            &TfrmMain_Skyplot::btnShareClick);
    connect(pnlShare->closeButton(), &QPushButton::clicked, this,
            &TfrmMain_Skyplot::btnShareCloseClick);

    const MapToolBar& tools = pnlSkyplot->toolBar();
    connect(&tools, &MapToolBar::mapTypeClicked, this, &TfrmMain_Skyplot::rgMapTypeClick);
    connect(tools.connectButton(), &QPushButton::clicked, this,
            &TfrmMain_Skyplot::btnConnectSkyplotClick);
    connect(tools.vectorButton(), &QPushButton::clicked, this,
            &TfrmMain_Skyplot::btnToggleTGlobeClick);
    connect(tools.zoomInButton(), &QPushButton::clicked, this,
            &TfrmMain_Skyplot::btnSkyplotZoomInClick);
    connect(tools.zoomOutButton(), &QPushButton::clicked, this,
            &TfrmMain_Skyplot::btnSkyplotZoomOutClick);

    connect(tools.planButton(), &QPushButton::clicked, this,
            &TfrmMain_Skyplot::btnPlanBoxSkyplotClick);
    const FlightPlanPanel& plans = pnlSkyplot->planPanel();
    connect(plans.loadButton(), &QPushButton::clicked, this,
            &TfrmMain_Skyplot::btnFPLoadSkyplotClick);
    connect(plans.clearButton(), &QPushButton::clicked, this,
            &TfrmMain_Skyplot::btnFPClearSkyplotClick);
    connect(plans.closeButton(), &QPushButton::clicked, this,
            &TfrmMain_Skyplot::btnFPHideSkyplotClick);
    connect(&plans, &FlightPlanPanel::listDoubleClicked, this,
            &TfrmMain_Skyplot::shlstFlightPlanSkyplotDblClick);

    connect(tools.chartButton(), &QPushButton::clicked, this, &TfrmMain_Skyplot::btnChartClick);
    const ChartPanel& charts = pnlSkyplot->chartPanel();
    connect(charts.loadButton(), &QPushButton::clicked, this, &TfrmMain_Skyplot::btnLoadChartClick);
    connect(charts.clearButton(), &QPushButton::clicked, this,
            &TfrmMain_Skyplot::btnClearChartClick);
    connect(charts.closeButton(), &QPushButton::clicked, this,
            &TfrmMain_Skyplot::btnCloseChrtLoaderClick);
    connect(&charts, &ChartPanel::folderChosen, this, &TfrmMain_Skyplot::cbCalibChartsSelect);
    connect(&charts, &ChartPanel::listDoubleClicked, this,
            &TfrmMain_Skyplot::shlstCalibChartsDblClick);

    connect(pnlSkyplot, &MapPanel::reloadYesClicked, this,
            &TfrmMain_Skyplot::imgReloadSkyplotYesClick);
    connect(pnlSkyplot, &MapPanel::reloadNoClicked, this,
            &TfrmMain_Skyplot::imgReloadSkyplotNoClick);
    connect(brwSkyplot, &platform::Browser::downloadBegin, this,
            &TfrmMain_Skyplot::brwSkyplotDownloadBegin);
    connect(brwSkyplot, &platform::Browser::downloadComplete, this,
            &TfrmMain_Skyplot::brwSkyplotDownloadComplete);
    // A new page shows no aircraft until the next report, at the counter's zoom.
    connect(brwSkyplot, &platform::Browser::downloadComplete, this, [this] {
        m_pacing.reset();
        m_pageZoom->reset();
    });
    connect(seZoom, &QSpinBox::valueChanged, m_pageZoom, &PageZoom::reset);
    connect(brwSkyplot, &platform::Browser::refreshRequest, this,
            &TfrmMain_Skyplot::brwSkyplotRefresh);
}

// ---------------------------------------------------------------- shell

void TfrmMain_Skyplot::ShowNotice(const QString& text, int seconds) {
    pnlNorvaneOnly->showText(text);
    if (seconds != 0) {
        pause(static_cast<std::uint32_t>(seconds) * 1000U);
        pnlNorvaneOnly->hide();
    }
}

void TfrmMain_Skyplot::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    if (event->isAccepted()) {
        m_closing = true;
        emit closed();
    }
}

void TfrmMain_Skyplot::imgCloseClick() {
    if (m_closing) {
        return; // already on its way out
    }
    m_closing = true;
    m_connection->close();
    ShowNotice(QStringLiteral("Shutting Down SKYPLOT..."), 2);
    close();
}

void TfrmMain_Skyplot::setStayOnTop(bool on) {
    const bool wasVisible = isVisible();
    // Changing the flags hides the window, and showing it again makes a new
    // native window without telling the widget: give that one our class too.
    setWindowFlag(Qt::WindowStaysOnTopHint, on);
    if (wasVisible) {
        show();
    }
    m_nativeClass->apply();
}

void TfrmMain_Skyplot::imgTopMostOnClick() {
    setStayOnTop(true);
    m_skin->showStayOnTop(true);
    ShowNotice(QStringLiteral("Stay On Top Enabled..."), 2);
}

void TfrmMain_Skyplot::imgTopMostOffClick() {
    setStayOnTop(false);
    m_skin->showStayOnTop(false);
    ShowNotice(QStringLiteral("Stay On Top Disabled..."), 2);
}

void TfrmMain_Skyplot::hkShowHidePress() {
    setVisible(!isVisible());
    m_nativeClass->apply(); // a stay-on-top change while hidden takes effect here
}

void TfrmMain_Skyplot::btnVectorMapClick() {
    ShowNotice(QStringLiteral("Only available within Norvane..."), 2);
    ShowNotice(QStringLiteral("Get Free Demo from Vantrelle..."), 2);
}

void TfrmMain_Skyplot::btnToggleTGlobeClick() {
    btnVectorMapClick();
}

void TfrmMain_Skyplot::timMemTrimTimer() {
    TrimWorkingSet(m_settings.memLimitMB);
}

// ---------------------------------------------------------------- map page

void TfrmMain_Skyplot::ShowMapPanel(QWidget* panel) {
    if (panel->isVisibleTo(this)) {
        return;
    }
    pnlMapMenu->hide();
    pnlSkyplot->hide();
    panel->setGeometry(skin::kMapArea);
    panel->show();
    pnlNorvaneOnly->raise();
}

void TfrmMain_Skyplot::brwSkyplotDownloadBegin() {
    MapPanel::showOnTop(pnlSkyplot->loadingBar());
}

void TfrmMain_Skyplot::brwSkyplotDownloadComplete() {
    m_scriptSweep.start(m_registry, brwSkyplot->cacheFolder());
    pause(kLoadingBarLingerMs);
    pnlSkyplot->loadingBar()->hide();
}

void TfrmMain_Skyplot::brwSkyplotRefresh() {
    MapPanel::showOnTop(pnlSkyplot->reloadQuestion());
}

void TfrmMain_Skyplot::imgReloadSkyplotYesClick() {
    pnlSkyplot->reloadQuestion()->hide();
    pnlSkyplot->toolBar().checkMapType(0);
    seZoom->setValue(kZoomStart);
    brwSkyplot->Navigate(GetMapPageUrl(m_appFolder));
}

void TfrmMain_Skyplot::imgReloadSkyplotNoClick() {
    pnlSkyplot->reloadQuestion()->hide();
}

// ---------------------------------------------------------------- map controls

void TfrmMain_Skyplot::rgMapTypeClick(int index) {
    if (brwSkyplot->Busy()) {
        pnlSkyplot->toolBar().checkMapType(pnlSkyplot->toolBar().MapTypeIndex());
        return;
    }
    if (index < 0 || index >= static_cast<int>(kMapTypes.size())) {
        return;
    }
    brwSkyplot->ExecScript(QString::fromLatin1(kMapTypes[static_cast<std::size_t>(index)].script));
    pnlSkyplot->toolBar().mapTypeShown(index);
}

void TfrmMain_Skyplot::seZoomChange() {
    brwSkyplot->ExecScript(setZoomScript(seZoom->value()));
}

void TfrmMain_Skyplot::setZoomLevel(int level) {
    seZoom->setValue(level);
    seZoomChange();
}

void TfrmMain_Skyplot::btnSkyplotZoomInClick() {
    if (brwSkyplot->Busy()) {
        return;
    }
    seZoom->setValue(seZoom->value() + 1);
    brwSkyplot->ExecScript(QStringLiteral("zoomIn()"));
}

void TfrmMain_Skyplot::btnSkyplotZoomOutClick() {
    if (brwSkyplot->Busy()) {
        return;
    }
    seZoom->setValue(seZoom->value() - 1);
    brwSkyplot->ExecScript(QStringLiteral("zoomOut()"));
}

// ---------------------------------------------------------------- flight plans

QString TfrmMain_Skyplot::planListFolder() const {
    return pnlSkyplot->planPanel().fileList().folder();
}

void TfrmMain_Skyplot::btnPlanBoxSkyplotClick() {
    FlightPlanPanel& panel = pnlSkyplot->planPanel();
    panel.SetupPlanListColumns();
    panel.fileList().refresh();
    MapPanel::showOnTop(&panel);
}

void TfrmMain_Skyplot::btnFPLoadSkyplotClick() {
    const auto result =
        m_planDrawing->Load(pnlSkyplot->planPanel().fileList().selectedPath(), isTrackingOn());
    if (result == FlightPlanDrawing::LoadResult::Unreadable) {
        MapPanel::showOnTop(pnlSkyplot->planUnreadable());
        pause(kPlanUnreadableMs);
        pnlSkyplot->planUnreadable()->hide();
    } else if (result == FlightPlanDrawing::LoadResult::NotDrawn) {
        ShowNotice(kPlanNotDrawnNotice, static_cast<int>(kPlanUnreadableMs / 1000));
    }
}

void TfrmMain_Skyplot::btnFPHideSkyplotClick() {
    pnlSkyplot->planPanel().hide();
}

void TfrmMain_Skyplot::btnFPClearSkyplotClick() {
    m_planDrawing->Clear();
}

void TfrmMain_Skyplot::shlstFlightPlanSkyplotDblClick() {
    if (!pnlSkyplot->planPanel().fileList().selectedPath().isEmpty()) {
        btnFPLoadSkyplotClick();
    }
}

// ---------------------------------------------------------------- charts

void TfrmMain_Skyplot::btnChartClick() {
    MapPanel::showOnTop(&pnlSkyplot->chartPanel());
}

void TfrmMain_Skyplot::btnCloseChrtLoaderClick() {
    pnlSkyplot->chartPanel().hide();
}

void TfrmMain_Skyplot::cbCalibChartsSelect(const QString& folder) {
    ChartPanel& panel = pnlSkyplot->chartPanel();
    panel.fileList().setFolder(m_settings.chartFolder + folder);
    panel.SetupChartListColumns();
}

void TfrmMain_Skyplot::btnLoadChartClick() {
    const QString path = pnlSkyplot->chartPanel().fileList().selectedPath();
    if (path.isEmpty()) {
        return;
    }
    ShowNotice(kLoadingChartNotice, 0);
    pause(kChartLoadDelayMs);
    loadChart(path);
}

void TfrmMain_Skyplot::loadChart(const QString& imagePath) {
    platform::BrowserPageLink page(*brwSkyplot, answerTime(platform::kPageAnswerLimit));
    ChartOverlayHost host;
    host.page = &page;
    host.setZoom = [this](int level) { setZoomLevel(level); };
    // While the map follows the aircraft it stays where the aircraft keeps it.
    host.panToChart = !isTrackingOn() || !m_aircraft->IsFollowing();
    host.shown = [this, &imagePath](const ChartCalibration& calibration) {
        m_sharing->map().setChart(imagePath, calibration.xMin.toDouble(),
                                  calibration.xMax.toDouble(), calibration.yMax.toDouble(),
                                  calibration.yMin.toDouble());
    };
    const ChartOverlayResult result = LoadChartOverlay(imagePath, host);
    if (result == ChartOverlayResult::NotDrawn) {
        m_sharing->map().clearChart(); // the page took the chart before off
    }
    ShowNotice(chartOverlayNotice(result), result == ChartOverlayResult::Shown
                                               ? kChartLoadedNoticeSeconds
                                               : kChartFailureNoticeSeconds);
}

void TfrmMain_Skyplot::btnClearChartClick() {
    brwSkyplot->ExecScript(kClearChartScript);
    m_sharing->map().clearChart();
}

// ---------------------------------------------------------------- sharing

void TfrmMain_Skyplot::btnShareClick() {
    pnlShare->show();
    pnlShare->raise();
}

void TfrmMain_Skyplot::btnShareCloseClick() {
    pnlShare->hide();
}

void TfrmMain_Skyplot::shlstCalibChartsDblClick() {
    if (!pnlSkyplot->chartPanel().fileList().selectedPath().isEmpty()) {
        btnLoadChartClick();
    }
}

// ---------------------------------------------------------------- simulator link

bool TfrmMain_Skyplot::IsXPlaneRunning() const {
    return SimulatorConnection::findSimulator() != 0;
}

bool TfrmMain_Skyplot::IsPluginInstalled() const {
    return SimulatorConnection::isPluginInstalled(xplaneFolderOf(m_options.executablePath));
}

QString TfrmMain_Skyplot::GetFmsPlansFolder() const {
    return findFmsPlansFolder(m_options.executablePath);
}

bool TfrmMain_Skyplot::isMapReady() const {
    return isVisible() && pnlSkyplot->isVisibleTo(this) && !brwSkyplot->Busy();
}

void TfrmMain_Skyplot::btnSkyplotClick() {
    if (m_connecting) {
        return; // the menu stays clickable during the connecting notice
    }
    switch (m_connection->check()) {
    case SimulatorConnection::CheckResult::NoSimulator:
        ShowNotice(QStringLiteral("Please start X-Plane first!"), 2);
        return;
    case SimulatorConnection::CheckResult::NoPlugin:
        ShowNotice(QStringLiteral("XPL file not found!"), 2);
        ShowNotice(QStringLiteral("Please install it first!"), 2);
        ShowNotice(QStringLiteral("See Skyplot PDF for details."), 2);
        return;
    case SimulatorConnection::CheckResult::Ready:
        break;
    }
    m_connecting = true;
    ShowNotice(QStringLiteral("Connecting to X-Plane..."), kConnectingNoticeSeconds);
    QCoreApplication::processEvents();
    // Closing inside a wait ends the sequence: nothing more is loaded or sent.
    if (!m_closing) {
        ShowMapPanel(pnlSkyplot);
        if (!navigateAndRegister() && !m_closing) {
            ShowNotice(QStringLiteral("Unable to connect!"), 3);
        }
    }
    m_connecting = false;
}

bool TfrmMain_Skyplot::navigateAndRegister() {
    const QString pageUrl = GetMapPageUrl(m_appFolder);
    brwSkyplot->Navigate(pageUrl);
    pause(kPageSettleMs);
    if (m_closing) {
        return false;
    }
    if (brwSkyplot->lastNavigationFailed()) {
        qWarning().noquote() << pageUrl + QStringLiteral(": the map page could not be loaded");
        m_connection->abandon();
        return false;
    }
    m_connection->mapShown();
    const bool registered = m_connection->registerWindow(answerTime(platform::kSendTimeout));
    if (m_closing) {
        m_connection->close(); // closed inside the registration's wait
        return false;
    }
    return registered;
}

void TfrmMain_Skyplot::btnConnectSkyplotClick() {
    if (brwSkyplot->Busy()) {
        return;
    }
    // ConnectionStatus shows the caption and the bar.
    m_connection->setTracking(!isTrackingOn());
    if (!isTrackingOn()) {
        m_aircraft->RemoveAircraftMarker();
    }
}

std::int64_t TfrmMain_Skyplot::WMCopyData(std::uint64_t dwData, const QByteArray& data) {
    if (const auto record = m_connection->recordFrom(dwData, data)) {
        // A report that moves nothing on the screen goes to the page with a later one.
        const MapChange change =
            m_pacing.changeOf(record->Latitude(), record->Longitude(),
                              m_aircraft->PictureFor(*record), m_pageZoom->zoom());
        const platform::ScriptsMayWait mayWait(*brwSkyplot, waitBeforeShowing(change));
        m_aircraft->UpdateAircraft(*record);
        m_flight->recordDrawn(*record);
        m_sharing->map().setAircraft(m_aircraft->AircraftLat(), m_aircraft->AircraftLon(),
                                     m_aircraft->AircraftHeading(),
                                     aircraftIconNumber(m_aircraft->AircraftHeading()));
    }
    return 0;
}

} // namespace vtl::skyplot
