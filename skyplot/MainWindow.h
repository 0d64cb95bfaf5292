#pragma once

// The map program's one window: a borderless skin with the map menu, the map
// panel with its browser and tool bar, and the notice panel. Each panel is a
// class of its own; the window wires them to its handlers and keeps the state
// that spans them.

#include "platform/Registry.h"
#include "platform/WindowBus.h"
#include "shared/Housekeeping.h"
#include "skyplot/RecordPacing.h"
#include "skyplot/Settings.h"

#include <QByteArray>
#include <QPoint>
#include <QString>
#include <QWidget>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

class QLabel;
class QSpinBox;
class QTimer;

namespace vtl::platform {
class Browser;
class GlobalHotKey;
class NamedInstanceBlock;
} // namespace vtl::platform

namespace vtl::skyplot {

class AircraftMarker;
class FlightOnMap;
class FlightPlanDrawing;
class MapSharing;
class MapToolBar;
class PageZoom;
class SharePanel;
class NativeWindowClass;
class SkinControls;
class MapMenuPanel;
class MapPanel;
class NoticePanel;
class SimulatorConnection;

inline const QString kAppTitle = QStringLiteral("Vantrelle Skyplot");
inline const QString kMainWindowClass = QStringLiteral("TfrmMain_Skyplot");
inline const QString kPopupWindowClass = QStringLiteral("SkyplotX");
inline const QString kInstanceBlockName = QStringLiteral("VtlSkyplot");

class TfrmMain_Skyplot : public QWidget {
    Q_OBJECT
public:
    using BrowserFactory = std::function<platform::Browser*(QWidget* parent)>;
    struct Options {
        BrowserFactory createBrowser;
        QString executablePath; // where the program is installed
        QString registryFile;   // the per-user registry store
        QString instanceBlockName = kInstanceBlockName;
        // Every wait of the window (notices, pauses, the registration's answer)
        // lasts this many times its designed length; tests make it short.
        double timeScale = 1.0;
        // Where the flown track is kept; empty keeps it in memory only.
        QString trackFile;
    };

    explicit TfrmMain_Skyplot(Options options, QWidget* parent = nullptr);
    ~TfrmMain_Skyplot() override;

    // True when another copy already runs; start-up then ends this one.
    bool isSecondCopy() const { return m_secondCopy; }
    bool isPopupMode() const { return m_popupMode; }
    // The folder the flight plan list shows; empty when X-Plane's is missing.
    QString planListFolder() const;
    bool isClosing() const { return m_closing; }
    platform::WindowHandle windowHandle32() const;
    QString windowClassName() const;
    platform::Browser& browser() { return *brwSkyplot; }
    bool isTrackingOn() const;

    // Shows Text in the notice panel; with Seconds > 0 waits that long (handling
    // events) and hides the panel again.
    void ShowNotice(const QString& text, int seconds);
    // Brings a panel into the map area; nothing when it is already visible.
    void ShowMapPanel(QWidget* panel);
    // The simulator runs; its plug-in is installed under the X-Plane folder.
    bool IsXPlaneRunning() const;
    bool IsPluginInstalled() const;

    // What the window's parts own, for reading: the connection (IsConnected(),
    // XPlaneWindow(), ...), the aircraft marker (AircraftLat(), ...), the plan
    // on the map (PlanLoaded(), ...) and the tool bar (MapTypeIndex()).
    const SimulatorConnection& connection() const { return *m_connection; }
    const AircraftMarker& aircraft() const { return *m_aircraft; }
    const FlightPlanDrawing& planDrawing() const { return *m_planDrawing; }
    const MapToolBar& toolBar() const;
    // The flown track, looking around, progress and the zoom flown at.
    FlightOnMap& flight() const { return *m_flight; }
    // Sharing the map on the local network.
    MapSharing& sharing() const { return *m_sharing; }
    // The program's folder, ending in "/", and its settings file there.
    const QString& appFolder() const { return m_appFolder; }
    QString settingsFile() const;

public slots:
    // Shell.
    void imgCloseClick();
    void imgTopMostOnClick();
    void imgTopMostOffClick();
    void hkShowHidePress();
    void btnVectorMapClick();
    void btnToggleTGlobeClick();
    void timMemTrimTimer();

    // Simulator link.
    void btnSkyplotClick();
    void btnConnectSkyplotClick();
    std::int64_t WMCopyData(std::uint64_t dwData, const QByteArray& data);

    // Map page.
    void brwSkyplotDownloadBegin();
    void brwSkyplotDownloadComplete();
    void brwSkyplotRefresh();
    void imgReloadSkyplotYesClick();
    void imgReloadSkyplotNoClick();

    // Map controls.
    void rgMapTypeClick(int index);
    void seZoomChange();
    void btnSkyplotZoomInClick();
    void btnSkyplotZoomOutClick();

    // Flight plans.
    void btnPlanBoxSkyplotClick();
    void btnFPLoadSkyplotClick();
    void btnFPHideSkyplotClick();
    void btnFPClearSkyplotClick();
    void shlstFlightPlanSkyplotDblClick();

    // Charts.
    void btnChartClick();
    void btnLoadChartClick();
    void btnClearChartClick();
    void btnCloseChrtLoaderClick();
    void cbCalibChartsSelect(const QString& folder);
    void shlstCalibChartsDblClick();

    // Sharing the map on the network.
    void btnShareClick();
    void btnShareCloseClick();

signals:
    // The window has closed: the program ends (also in popup mode, where the
    // window is a tool window that would not end it by itself).
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateParams();
    void FormCreate();
    void buildComponents();
    void wirePanels();
    void setStayOnTop(bool on);
    bool isMapReady() const;
    // The zoom counter to that level, and the page with it.
    void setZoomLevel(int level);
    // Lays the chart over the map, with the map program's notices.
    void loadChart(const QString& imagePath);
    // The connect sequence from the map page on; false when it failed.
    bool navigateAndRegister();
    // Waits for the designed time, scaled by the options.
    void pause(std::uint32_t milliseconds) const;
    // A designed wait at the window's time scale, and how long a peer (the
    // plug-in, the page) gets to answer: the same, but at least 0.5 s.
    std::chrono::milliseconds scaledTime(std::chrono::milliseconds designed) const;
    std::chrono::milliseconds answerTime(std::chrono::milliseconds designed) const;
    // X-Plane's flight plan folder, whether it exists or not.
    QString GetFmsPlansFolder() const;

    Options m_options;
    platform::Registry m_registry;
    CachedPageScriptSweep m_scriptSweep;
    std::unique_ptr<platform::NamedInstanceBlock> m_instanceBlock;
    const QString m_appFolder; // set once, from where the program is installed
    AppliedSettings m_settings;
    std::unique_ptr<SimulatorConnection> m_connection;
    bool m_secondCopy = false;
    bool m_popupMode = false;
    bool m_connecting = false;
    bool m_closing = false;
    NativeWindowClass* m_nativeClass = nullptr;

    SkinControls* m_skin = nullptr;
    MapPanel* pnlSkyplot = nullptr;
    MapMenuPanel* pnlMapMenu = nullptr;
    SharePanel* pnlShare = nullptr;
    NoticePanel* pnlNorvaneOnly = nullptr;
    platform::GlobalHotKey* hkShowHide = nullptr;
    QTimer* timMemTrim = nullptr;
    platform::Browser* brwSkyplot = nullptr;
    QSpinBox* seZoom = nullptr;

    std::unique_ptr<AircraftMarker> m_aircraft;
    RecordPacing m_pacing;
    PageZoom* m_pageZoom = nullptr;
    std::unique_ptr<FlightPlanDrawing> m_planDrawing;
    FlightOnMap* m_flight = nullptr;
    MapSharing* m_sharing = nullptr;
};

} // namespace vtl::skyplot
