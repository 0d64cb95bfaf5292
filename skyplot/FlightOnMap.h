#pragma once

// The flight as it goes, on the map: the flown track and its panel, looking
// around (a drag stops the map following the aircraft; the re-centre control
// brings it back), the progress line along a drawn plan, and the zoom the user
// flies at, kept across sessions and shown at the first record after a page
// load. The window hands it every record it draws and every plan change.

#include "flight/FlightProgress.h"
#include "shared/AircraftData.h"
#include "shared/FmsPlan.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <functional>

namespace vtl::platform {
class Browser;
class Registry;
} // namespace vtl::platform

namespace vtl::skyplot {

class AircraftMarker;
class FlightPlanDrawing;
class MapOverlay;
class MapPanel;
class SimulatorConnection;
class TrackDrawing;
class TrackPanel;

// The zoom the first flight is shown at: a few miles around the aircraft.
inline constexpr int kFirstFlightZoom = 10;

class FlightOnMap : public QObject {
    Q_OBJECT
public:
    struct Parts {
        platform::Browser& browser;
        MapPanel& panel;
        AircraftMarker& aircraft;
        FlightPlanDrawing& plan;
        const SimulatorConnection& connection;
        platform::Registry& registry;
    };
    struct Hooks {
        std::function<bool()> mapReady;
        // Sets the window's zoom counter and tells the page.
        std::function<void(int level)> setZoom;
        std::function<void(const QString& text, int seconds)> notice;
    };
    // Where the user saves an export; empty when they cancel.
    using FileChooser = std::function<QString(const QString& suggestedPath)>;
    // Milliseconds: UTC since the epoch for the track; any steady origin for speed.
    using Clock = std::function<qint64()>;

    // An empty trackFile keeps the track in memory only.
    FlightOnMap(Parts parts, Hooks hooks, const QString& trackFile, QObject* parent);
    ~FlightOnMap() override;

    // Every record the map draws.
    void recordDrawn(const TAircraftData& record);
    // The window's zoom counter moved: while tracking, it is the zoom flown at.
    void zoomChanged(int level);

    const TrackDrawing& track() const { return *m_track; }
    TrackDrawing& track() { return *m_track; }
    const MapOverlay& overlay() const { return *m_overlay; }
    TrackPanel& trackPanel() const { return *m_trackPanel; }
    // The zoom shown at the next first record: the last flown, or the first one.
    int flightZoom() const;

    void setExportFileChooser(FileChooser chooser) { m_chooseExportFile = std::move(chooser); }
    void setClocks(Clock utc, Clock steady);

public slots:
    void btnTrackClick();
    void btnTrackShowClick();
    void btnTrackClearClick();
    void btnTrackExportClick();
    void btnTrackCloseClick();
    void btnRecentreClick();

private:
    void pageLoaded();
    // A plan drawn or taken off: progress is along the plan on the map.
    void planChanged();
    void mapDragged();
    void connectionChanged();
    void showProgress();
    void showTrackSummary();

    Parts m_parts;
    Hooks m_hooks;
    TrackDrawing* m_track = nullptr;
    MapOverlay* m_overlay = nullptr;
    TrackPanel* m_trackPanel = nullptr;
    flight::FlightProgress m_progress;
    FileChooser m_chooseExportFile;
    Clock m_utcNow;
    Clock m_steadyNow;
    QElapsedTimer m_steady;
    qint64 m_progressShownMs = -1;
    bool m_zoomPending = true; // a new page: the first record sets the zoom flown at
};

} // namespace vtl::skyplot
