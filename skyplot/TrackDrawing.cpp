#include "skyplot/TrackDrawing.h"

#include "flight/Geodesy.h"
#include "flight/GpxExport.h"
#include "platform/Browser.h"
#include "skyplot/TrackScripts.h"

#include <QDebug>
#include <cmath>
#include <numbers>

namespace vtl::skyplot {

namespace {

QString durationText(qint64 milliseconds) {
    const qint64 minutes = milliseconds / 60000;
    if (minutes < 60) {
        return QStringLiteral("%1 min").arg(minutes);
    }
    return QStringLiteral("%1 h %2 min").arg(minutes / 60).arg(minutes % 60);
}

} // namespace

TrackDrawing::TrackDrawing(platform::Browser& browser, const QString& storePath,
                           std::function<bool()> mapReady, QObject* parent)
    : QObject(parent), m_browser(browser), m_mapReady(std::move(mapReady)) {
    if (!storePath.isEmpty()) {
        m_store.emplace(storePath);
    }
    m_saveTimer.setInterval(kSaveInterval);
    connect(&m_saveTimer, &QTimer::timeout, this, &TrackDrawing::saveInBackground);
}

TrackDrawing::~TrackDrawing() {
    saveNow();
}

void TrackDrawing::ensureRestored() {
    if (m_restored) {
        return;
    }
    m_restored = true;
    if (!m_store) {
        return;
    }
    const flight::TrackLoad load = m_store->load();
    if (load.status == flight::TrackLoadStatus::Loaded) {
        m_track.restore(load.segments);
        m_pageStale = true;
        emit changed();
    } else if (load.status == flight::TrackLoadStatus::Damaged) {
        emit storeDamaged(load);
    }
}

void TrackDrawing::add(const flight::TrackPoint& point) {
    ensureRestored();
    const flight::AddResult result = m_track.add(point);
    if (result.change == flight::TrackChange::Refused) {
        return;
    }
    if (!m_dirty && m_store) {
        m_dirty = true;
        m_saveTimer.start();
    }
    if (result.change != flight::TrackChange::Nothing) {
        emit changed();
    }
    if (!m_shown || !m_mapReady()) {
        m_pageStale = m_pageStale || result.change != flight::TrackChange::Nothing;
        return;
    }
    if (m_pageStale || result.change == flight::TrackChange::NewSegment ||
        result.change == flight::TrackChange::Rebuilt) {
        drawAll();
    } else if (result.change == flight::TrackChange::Kept) {
        send(extendTrackScript(result.kept, false));
    }
    moveOpenEnd(point);
}

void TrackDrawing::moveOpenEnd(const flight::TrackPoint& point) {
    if (m_openEnd) {
        const qint64 sinceMs = point.timeMs - m_openEnd->timeMs;
        if (sinceMs >= 0 && sinceMs < kOpenEndIntervalMs) {
            return;
        }
        // Web Mercator's ground size of a pixel at the aircraft's latitude.
        constexpr double kEquatorMetresPerPixelAtZoom0 = 156543.03392;
        const double metresPerPixel = kEquatorMetresPerPixelAtZoom0 *
                                      std::cos(point.lat * std::numbers::pi / 180.0) /
                                      std::exp2(m_zoom);
        const double moved =
            flight::geodesicBetween({m_openEnd->lat, m_openEnd->lon}, {point.lat, point.lon})
                .metres;
        if (moved < kOpenEndPixels * metresPerPixel) {
            return;
        }
    }
    m_openEnd = point;
    send(moveTrackEndScript(point));
}

void TrackDrawing::pageLoaded() {
    ensureRestored();
    m_pageStale = true;
    m_openEnd.reset();
    if (m_shown && m_mapReady()) {
        drawAll();
    }
}

void TrackDrawing::drawAll() {
    m_pageStale = false;
    const flight::TrackSegments& segments = m_track.segments();
    m_browser.ExecScript(drawTrackScript(segments), [](const QVariant& drawn) {
        if (!drawn.toBool()) {
            qWarning().noquote() << QStringLiteral("the map page did not draw the flown track");
        }
    });
    m_openEnd.reset();
    if (const auto latest = m_track.latest()) {
        moveOpenEnd(*latest);
    }
}

void TrackDrawing::send(const QString& script) {
    m_browser.ExecScript(script);
}

void TrackDrawing::setShown(bool shown) {
    ensureRestored();
    if (shown == m_shown) {
        return;
    }
    m_shown = shown;
    if (!shown) {
        send(kClearTrackScript);
        m_pageStale = true;
        m_openEnd.reset();
    } else if (m_mapReady()) {
        drawAll();
    }
}

void TrackDrawing::clear() {
    m_restored = true; // what is stored goes too, read or not
    m_track.clear();
    send(kClearTrackScript);
    m_openEnd.reset();
    m_pageStale = false;
    m_dirty = m_store.has_value();
    saveNow();
    emit changed();
}

bool TrackDrawing::exportTo(const QString& path) {
    ensureRestored();
    return flight::exportGpx(path, m_track.snapshot());
}

QString TrackDrawing::summary() {
    ensureRestored();
    const flight::TrackSegments all = m_track.snapshot();
    if (all.isEmpty()) {
        return QStringLiteral("Nothing flown yet");
    }
    qsizetype points = 0;
    for (const flight::TrackSegment& segment : all) {
        points += segment.size();
    }
    const qint64 span = all.back().back().timeMs - all.front().front().timeMs;
    return QStringLiteral("%1 points over %2")
        .arg(points)
        .arg(durationText(std::max<qint64>(span, 0)));
}

void TrackDrawing::saveInBackground() {
    if (m_saving.valid() &&
        m_saving.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
        return; // the last one still writes: the next turn takes the newer track
    }
    waitForSave();
    if (!m_dirty || !m_store) {
        m_saveTimer.stop();
        return;
    }
    m_dirty = false;
    // The worker gets its own copies: the track goes on changing here.
    m_saving = std::async(std::launch::async, [store = *m_store, snapshot = m_track.snapshot()] {
        return store.save(snapshot);
    });
}

void TrackDrawing::waitForSave() {
    if (m_saving.valid() && !m_saving.get()) {
        m_dirty = true; // logged by the store; tried again next turn
    }
}

void TrackDrawing::saveNow() {
    waitForSave();
    m_saveTimer.stop();
    if (m_dirty && m_store) {
        m_dirty = !m_store->save(m_track.snapshot());
    }
}

} // namespace vtl::skyplot
