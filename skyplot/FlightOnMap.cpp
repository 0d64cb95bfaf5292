#include "skyplot/FlightOnMap.h"

#include "flight/ProgressLine.h"
#include "platform/Browser.h"
#include "platform/MessageBox.h"
#include "platform/Registry.h"
#include "shared/MapZoom.h"
#include "skyplot/AircraftMarker.h"
#include "skyplot/FlightPlanDrawing.h"
#include "skyplot/MapDragWatch.h"
#include "skyplot/MapOverlay.h"
#include "skyplot/MapPanel.h"
#include "skyplot/SimulatorConnection.h"
#include "skyplot/TrackDrawing.h"
#include "skyplot/TrackPanel.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTimer>

namespace vtl::skyplot {

namespace {

const QString kFlightKey = QStringLiteral("Software\\Vantrelle\\Skyplot");
const QString kFlightZoomName = QStringLiteral("FlightZoom");
// The line changes a figure at most this often: easier to read, and cheap.
constexpr qint64 kProgressIntervalMs = 1000;

QString askExportFile(const QString& suggestedPath) {
    return QFileDialog::getSaveFileName(nullptr, QStringLiteral("Export Flown Track"),
                                        suggestedPath, QStringLiteral("GPX track (*.gpx)"));
}

} // namespace

FlightOnMap::FlightOnMap(Parts parts, Hooks hooks, const QString& trackFile, QObject* parent)
    : QObject(parent), m_parts(parts), m_hooks(std::move(hooks)), m_chooseExportFile(askExportFile),
      m_utcNow([] { return QDateTime::currentMSecsSinceEpoch(); }) {
    m_steady.start();
    m_steadyNow = [this] { return m_steady.elapsed(); };

    m_track = new TrackDrawing(m_parts.browser, trackFile, m_hooks.mapReady, this);
    m_track->setZoom(m_parts.panel.zoom().value());
    QWidget* view = m_parts.browser.widget();
    m_overlay = new MapOverlay(&m_parts.panel, view);
    m_trackPanel = new TrackPanel(&m_parts.panel);
    auto* drags = new MapDragWatch(view, this);

    connect(drags, &MapDragWatch::dragged, this, &FlightOnMap::mapDragged);
    connect(m_overlay->trackButton(), &QAbstractButton::clicked, this, &FlightOnMap::btnTrackClick);
    connect(m_overlay->recentreButton(), &QAbstractButton::clicked, this,
            &FlightOnMap::btnRecentreClick);
    connect(m_trackPanel->showButton(), &QPushButton::clicked, this,
            &FlightOnMap::btnTrackShowClick);
    connect(m_trackPanel->clearButton(), &QPushButton::clicked, this,
            &FlightOnMap::btnTrackClearClick);
    connect(m_trackPanel->exportButton(), &QPushButton::clicked, this,
            &FlightOnMap::btnTrackExportClick);
    connect(m_trackPanel->closeButton(), &QPushButton::clicked, this,
            &FlightOnMap::btnTrackCloseClick);
    connect(m_track, &TrackDrawing::changed, this, &FlightOnMap::showTrackSummary);
    connect(&m_parts.browser, &platform::Browser::downloadComplete, this, &FlightOnMap::pageLoaded);
    connect(&m_parts.connection, &SimulatorConnection::stateChanged, this,
            &FlightOnMap::connectionChanged);
    m_parts.plan.addChangeHandler([this] { planChanged(); });
    connect(&m_parts.panel.zoom(), &QSpinBox::valueChanged, this, &FlightOnMap::zoomChanged);

    // The cause is in the log; the notice waits for the handler that read the
    // store to end.
    connect(m_track, &TrackDrawing::storeDamaged, this, [this] {
        QTimer::singleShot(0, this, [this] {
            m_hooks.notice(QStringLiteral("Stored track unreadable, set aside!"), 3);
        });
    });
}

FlightOnMap::~FlightOnMap() = default;

void FlightOnMap::setClocks(Clock utc, Clock steady) {
    m_utcNow = std::move(utc);
    m_steadyNow = std::move(steady);
}

int FlightOnMap::flightZoom() const {
    const auto stored = m_parts.registry.readNumber(kFlightKey, kFlightZoomName);
    if (stored && *stored >= static_cast<std::uint32_t>(kZoomMin) &&
        *stored <= static_cast<std::uint32_t>(kZoomMax)) {
        return static_cast<int>(*stored);
    }
    return kFirstFlightZoom;
}

void FlightOnMap::zoomChanged(int level) {
    m_track->setZoom(level);
    if (m_parts.connection.IsConnected() && level >= kZoomMin && level <= kZoomMax &&
        level != flightZoom()) {
        m_parts.registry.createKey(kFlightKey);
        m_parts.registry.writeNumber(kFlightKey, kFlightZoomName,
                                     static_cast<std::uint32_t>(level));
    }
}

void FlightOnMap::recordDrawn(const TAircraftData& record) {
    if (m_zoomPending && m_hooks.mapReady()) {
        m_zoomPending = false;
        m_hooks.setZoom(flightZoom());
    }
    const double lat = record.Latitude();
    const double lon = record.Longitude();
    m_track->add({lat, lon, m_utcNow()});
    const qint64 steady = m_steadyNow();
    m_progress.update(lat, lon, steady);
    if (m_progressShownMs < 0 || steady - m_progressShownMs >= kProgressIntervalMs ||
        steady < m_progressShownMs) {
        m_progressShownMs = steady;
        showProgress();
    }
}

void FlightOnMap::planChanged() {
    if (m_parts.plan.PlanLoaded()) {
        m_progress.setPlan(m_parts.plan.Waypoints());
    } else {
        m_progress.clearPlan();
    }
    showProgress();
}

void FlightOnMap::showProgress() {
    const auto figures = m_progress.figures();
    if (!figures || !m_parts.connection.IsConnected()) {
        m_overlay->showProgress({});
        return;
    }
    m_overlay->showProgress(flight::progressLineText(*figures));
}

void FlightOnMap::pageLoaded() {
    // A new page starts on the whole world, following nothing.
    m_zoomPending = true;
    m_parts.aircraft.Recentre();
    m_overlay->showRecentre(false);
    m_track->pageLoaded();
}

void FlightOnMap::mapDragged() {
    if (!m_parts.connection.IsConnected() || !m_parts.aircraft.IsFollowing()) {
        return;
    }
    m_parts.aircraft.StopFollowing();
    m_overlay->showRecentre(true);
}

void FlightOnMap::btnRecentreClick() {
    m_overlay->showRecentre(false);
    m_parts.aircraft.Recentre();
}

void FlightOnMap::connectionChanged() {
    const bool tracking = m_parts.connection.IsConnected();
    m_overlay->showRecentre(tracking && !m_parts.aircraft.IsFollowing());
    if (!tracking) {
        m_overlay->showProgress({});
    }
}

// ---------------------------------------------------------------- the track's panel

void FlightOnMap::btnTrackClick() {
    MapPanel::showOnTop(m_trackPanel);
    showTrackSummary();
}

void FlightOnMap::btnTrackCloseClick() {
    m_trackPanel->hide();
}

void FlightOnMap::btnTrackShowClick() {
    m_track->setShown(!m_track->isShown());
    m_trackPanel->showTrackShown(m_track->isShown());
}

void FlightOnMap::btnTrackClearClick() {
    const auto answer = platform::showMessageBox(
        {platform::MessageIcon::Question, platform::MessageButtons::YesNo,
         QStringLiteral("Vantrelle Skyplot"),
         QStringLiteral("Clear the flown track? It cannot be brought back."), true});
    if (answer == platform::MessageResult::Yes) {
        m_track->clear();
    }
}

void FlightOnMap::btnTrackExportClick() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString suggested =
        QDir(folder.isEmpty() ? QDir::homePath() : folder)
            .filePath(QDateTime::fromMSecsSinceEpoch(m_utcNow())
                          .toString(QStringLiteral("'track-'yyyy-MM-dd-HHmm'.gpx'")));
    const QString path = m_chooseExportFile(suggested);
    if (path.isEmpty()) {
        return;
    }
    if (m_track->exportTo(path)) {
        m_hooks.notice(QStringLiteral("Track exported..."), 2);
    } else {
        m_hooks.notice(QStringLiteral("Unable to export the track!"), 3);
    }
}

void FlightOnMap::showTrackSummary() {
    if (m_trackPanel->isVisible()) {
        m_trackPanel->showSummary(m_track->summary());
    }
}

} // namespace vtl::skyplot
